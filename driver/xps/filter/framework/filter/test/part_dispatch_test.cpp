// Which hook a part reaches: the first of the four part kinds it answers, in the order XPS
// document, sequence, document, page; a part of none of them goes on as an unknown part. The
// neighbours here are recorders, so that every call the loop makes can be seen.
#include "filter/xps_filter_base.h"
#include "pipeline_objects.h"

#include <win/com.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// A part that answers the interfaces it is told to (all of them views of the one object).
class KindPart final : public IXpsDocument, public IFixedDocumentSequence, public IFixedDocument, public IFixedPage {
 public:
  // The names understood are xps, sequence, document and page. An empty set makes a part that
  // answers IUnknown alone.
  explicit KindPart(std::set<std::string> kinds) : kinds_(std::move(kinds)) {}

  // Each interface is a separate base subobject with its own method table, so the cast must pick
  // the matching base before the pointer becomes a void pointer. IUnknown is answered through
  // IXpsDocument each time, which keeps the object's identity the same whichever interface is
  // asked.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    if (IsEqualGUID(iid, IID_IUnknown)) *out = static_cast<IXpsDocument*>(this);
    else if (IsEqualGUID(iid, IID_IXpsDocument) && kinds_.count("xps")) *out = static_cast<IXpsDocument*>(this);
    else if (IsEqualGUID(iid, IID_IFixedDocumentSequence) && kinds_.count("sequence"))
      *out = static_cast<IFixedDocumentSequence*>(this);
    else if (IsEqualGUID(iid, IID_IFixedDocument) && kinds_.count("document")) *out = static_cast<IFixedDocument*>(this);
    else if (IsEqualGUID(iid, IID_IFixedPage) && kinds_.count("page")) *out = static_cast<IFixedPage*>(this);
    // A refusal leaves the out pointer null and takes no reference; only a served query adds one
    // for the caller.
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --refs_;
    // The temporary unique_ptr deletes the object at the end of this statement. The count was
    // copied to a local first because the members are gone by the return.
    if (left == 0) std::unique_ptr<KindPart>(this);
    return left;
  }
  // No part here carries a ticket; nothing else is asked of them.
  HRESULT STDMETHODCALLTYPE GetPrintTicket(IPartPrintTicket** ticket) override {
    *ticket = nullptr;
    // The failure must not stop the job: the tests expect parts that give this answer to reach the
    // consumer and no shutdown to be requested.
    return HRESULT_FROM_WIN32(1168);
  }
  HRESULT STDMETHODCALLTYPE GetUri(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetStream(IPrintReadStream**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPartCompression(EXpsCompressionOptions*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetPartCompression(EXpsCompressionOptions) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetThumbnail(IPartThumbnail**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetThumbnail(IPartThumbnail*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetPrintTicket(IPartPrintTicket*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPagePart(LPCWSTR, IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetWriteStream(IPrintWriteStream**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetPagePart(IUnknown*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DeleteResource(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetXpsPartIterator(IXpsPartIterator**) override { return E_NOTIMPL; }

 private:
  // With a private destructor a part can be neither a local variable nor deleted by its users;
  // Release is the way out, through the befriended default_delete.
  ~KindPart() = default;
  friend struct std::default_delete<KindPart>;
  std::set<std::string> kinds_;
  // The count starts at 1, the reference that GetXpsPart hands to its caller.
  std::atomic<ULONG> refs_{1};
};

// Plays the previous filter in the pipeline by making one KindPart per entry of the list, in list
// order.
class ListProvider final : public IXpsDocumentProvider {
 public:
  explicit ListProvider(std::vector<std::set<std::string>> parts) : parts_(std::move(parts)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IXpsDocumentProvider) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  // The provider lives on the test's stack, so reference counts do not control its lifetime. The
  // fixed answers never reach 0, and QueryInterface can hand out the object without counting.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // The end of the list is a null part together with S_OK, not an error. With two entries, the
  // third call gives null. The cast to IXpsDocument picks one of the four IUnknown bases, the same
  // one KindPart's QueryInterface returns for IUnknown.
  HRESULT STDMETHODCALLTYPE GetXpsPart(IUnknown** part) override {
    *part = next_ < parts_.size() ? static_cast<IXpsDocument*>(new KindPart(parts_[next_++])) : nullptr;
    return S_OK;
  }

 private:
  std::vector<std::set<std::string>> parts_;
  size_t next_ = 0;
};

// Plays the next filter in the pipeline. Like the provider it lives on the test's stack and gives
// fixed counts.
class RecordingConsumer final : public IXpsDocumentConsumer {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IXpsDocumentConsumer) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE SendXpsUnknown(IUnknown*) override { return Record("unknown"); }
  HRESULT STDMETHODCALLTYPE SendXpsDocument(IXpsDocument*) override { return Record("xps"); }
  HRESULT STDMETHODCALLTYPE SendFixedDocumentSequence(IFixedDocumentSequence*) override { return Record("sequence"); }
  HRESULT STDMETHODCALLTYPE SendFixedDocument(IFixedDocument*) override { return Record("document"); }
  HRESULT STDMETHODCALLTYPE SendFixedPage(IFixedPage*) override { return Record("page"); }
  HRESULT STDMETHODCALLTYPE CloseSender() override { return Record("close"); }
  HRESULT STDMETHODCALLTYPE GetNewEmptyPart(LPCWSTR, REFIID, void**, IPrintWriteStream**) override {
    return E_NOTIMPL;
  }
  Calls calls;

 private:
  // Success for each call keeps the part loop going, so the list shows the whole order, including
  // the final close.
  HRESULT Record(const char* call) {
    calls.push_back(call);
    return S_OK;
  }
};

// A neighbour handed out as a separate object that leads to the real one only through
// QueryInterface, as a pipeline may hand out any interface of its object: the filter must use
// the pointer the query returned.
class Shell final : public IUnknown {
 public:
  // The inner object is borrowed without a reference, so it must outlive the shell; the tests keep
  // it on their stack.
  explicit Shell(IUnknown* inner) : inner_(inner) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    // The shell answers for IUnknown itself and passes other queries to the inner object. The
    // pointer that comes back then belongs to the inner object, whose own AddRef and Release apply
    // to it.
    if (IsEqualGUID(iid, IID_IUnknown)) {
      *out = this;
      AddRef();
      return S_OK;
    }
    return inner_->QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --refs_;
    if (left == 0) std::unique_ptr<Shell>(this);
    return left;
  }

 private:
  ~Shell() = default;
  friend struct std::default_delete<Shell>;
  IUnknown* inner_;
  std::atomic<ULONG> refs_{1};
};

// Hands out shells in place of the neighbours themselves. The reader and writer are borrowed and
// have to outlive it.
class ShellCommunicator final : public IInterFilterCommunicator {
 public:
  ShellCommunicator(IUnknown* reader, IUnknown* writer) : reader_(reader), writer_(writer) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IInterFilterCommunicator) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // The void pointer leads to a Shell, which has just the three IUnknown methods. Calling it as a
  // provider without a query would go past the end of its method table. The new shell's first
  // reference belongs to the caller.
  HRESULT STDMETHODCALLTYPE RequestReader(void** reader) override {
    *reader = new Shell(reader_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RequestWriter(void** writer) override {
    *writer = new Shell(writer_);
    return S_OK;
  }

 private:
  IUnknown* reader_;
  IUnknown* writer_;
};

// Overrides nothing, so the tests see what the base class does with each part by default.
class DefaultFilter final : public xpsfw::XpsFilterBase {};

// A ticket with a root element and no features is enough as the user's level. As no part in these
// tests has a ticket, the lower levels can be derived from it as copies.
win::ComPtr<IPrintReadStreamFactory> EmptyUserTicket() {
  std::string ticket =
      "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
      "version=\"1\"/>";
  win::ComPtr<IPrintReadStreamFactory> factory;
  factory.Attach(xpspipe::NewTicketFactory(std::make_shared<const std::vector<uint8_t>>(ticket.begin(), ticket.end())));
  return factory;
}

// The parts answering several kinds carry the point of the test: document with page must arrive as
// a document, and all but xps as a sequence. The page after the unknown part shows that the loop
// goes on past it.
TEST(PartDispatch, EachPartGoesToTheFirstKindItAnswers) {
  ListProvider provider({{"xps"},
                         {"sequence"},
                         {"document"},
                         {"page"},
                         {"document", "page"},  // a document first
                         {"sequence", "document", "page"},
                         {},  // none of the four
                         {"page"}});
  RecordingConsumer consumer;
  xpspipe::Communicator communicator(&provider, &consumer);
  xpspipe::PropertyBag bag;
  bag.SetObject(u"PerUserPrintTicket", EmptyUserTicket().Get());
  // PrintTicketLevels refuses a user ticket with an empty printer name, so the bag needs some
  // name; its text is not checked.
  bag.SetText(u"PrinterName", u"TX-63");
  xpspipe::ManagerControl control;

  DefaultFilter* filter = xpsfw::NewComObject<DefaultFilter>();
  ASSERT_EQ(filter->InitializeFilter(&communicator, &bag, &control), S_OK);
  EXPECT_EQ(filter->StartOperation(), S_OK);
  // This drops the test's own reference before the results are read, so the single finished report
  // expected below covers the run and the release together.
  filter->Release();
  // Eight parts give eight calls in the order they were listed, followed by one close.
  EXPECT_EQ(consumer.calls,
            (Calls{"xps", "sequence", "document", "page", "document", "sequence", "unknown", "page", "close"}));
  EXPECT_TRUE(control.Report().shutdownRequests.empty());
  EXPECT_EQ(control.Report().filterFinished, 1);
}

// Reader and writer arrive as shells here, so the recorded calls can come about only if the filter
// queried both and used the returned pointers.
TEST(PartDispatch, NeighboursAreUsedThroughTheInterfacesTheirQueriesReturn) {
  ListProvider provider({{"sequence"}, {"page"}});
  RecordingConsumer consumer;
  ShellCommunicator communicator(&provider, &consumer);
  xpspipe::PropertyBag bag;
  bag.SetObject(u"PerUserPrintTicket", EmptyUserTicket().Get());
  bag.SetText(u"PrinterName", u"TX-63");
  xpspipe::ManagerControl control;
  DefaultFilter* filter = xpsfw::NewComObject<DefaultFilter>();
  ASSERT_EQ(filter->InitializeFilter(&communicator, &bag, &control), S_OK);
  EXPECT_EQ(filter->StartOperation(), S_OK);
  filter->Release();
  EXPECT_EQ(consumer.calls, (Calls{"sequence", "page", "close"}));
}

}  // namespace
