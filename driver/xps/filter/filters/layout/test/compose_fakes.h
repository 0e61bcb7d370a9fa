// Stand-ins for the composers' tests: a page over a markup text that records what is written
// to it and the ticket set on it, and a consumer that makes such pages and ticket parts and
// records what is sent.
#pragma once

#include "core/com_object.h"
#include "parts/test/fakes.h"

#include <win/comptr.h>
#include <win/error.h>
#include <win/print_pipeline.h>
#include <win/text.h>

#include <memory>
#include <string>
#include <vector>

namespace xpslayout::testing {

// A part whose content is a text; written parts keep what their write stream received.
template <typename Part>
class FakePart : public xpsfw::ComObject<Part> {
 public:
  FakePart(REFIID iid, std::u16string uri, std::string content)
      : xpsfw::ComObject<Part>(iid), uri_(std::move(uri)), content_(std::move(content)) {}
  HRESULT STDMETHODCALLTYPE GetUri(BSTR* uri) override {
    *uri = SysAllocString(uri_.c_str());
    return *uri ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE GetStream(IPrintReadStream** stream) override {
    // What was written takes precedence over the constructor's text, so a page rewritten in place
    // reads back as its new content. The part keeps every stream it hands out, and the caller gets
    // a reference besides.
    reads_.push_back(std::make_unique<xpsfw::test::FakeReadStream>(written.data.empty() ? content_ : written.data));
    *stream = reads_.back().get();
    (*stream)->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPartCompression(EXpsCompressionOptions*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetPartCompression(EXpsCompressionOptions) override { return E_NOTIMPL; }
  // Empty written data counts as nothing written: a write stream that was opened but never filled
  // shows the original text again.
  std::string Content() const { return written.data.empty() ? content_ : written.data; }
  xpsfw::test::FakeWriteStream written;
  std::u16string uri_;

 protected:
  std::string content_;
  std::vector<std::unique_ptr<xpsfw::test::FakeReadStream>> reads_;
};

using FakeTicket = FakePart<IPartPrintTicket>;

class FakePage final : public FakePart<IFixedPage> {
 public:
  FakePage(std::u16string uri, std::string markup, std::string ticket = {})
      : FakePart(IID_IFixedPage, std::move(uri), std::move(markup)) {
    // An empty ticket text means a page without a ticket part, not a part with empty content.
    if (!ticket.empty()) ticket_.Attach(new FakeTicket(IID_IPartPrintTicket, u"/Documents/1/Pages/1.xml", ticket));
  }
  HRESULT STDMETHODCALLTYPE GetPrintTicket(IPartPrintTicket** ticket) override {
    // This is how a page says that it has no ticket; the output pointer stays untouched.
    if (!ticket_) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    ticket_->AddRef();
    *ticket = ticket_.Get();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPagePart(LPCWSTR, IUnknown**) override { return E_NOTIMPL; }
  // A new write stream replaces the part's content, as the pipeline's parts do.
  HRESULT STDMETHODCALLTYPE GetWriteStream(IPrintWriteStream** stream) override {
    // The write stream is a member and is handed out again on each call, so without clearing it a
    // second rewrite would be appended to the first.
    written.data.clear();
    // The reference balances the caller's Release. The stream is part of the page and must not be
    // used after the page is gone.
    written.AddRef();
    *stream = &written;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetPrintTicket(IPartPrintTicket* ticket) override {
    // Attach takes over a reference without adding one, so the page adds its own. Doing that first
    // also keeps the ticket alive when the one already held is set again.
    ticket->AddRef();
    ticket_.Attach(ticket);
    // Counts calls only; a ticket given to the constructor is not included.
    ++ticketsSet;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetPagePart(IUnknown* part) override {
    part->AddRef();
    parts.emplace_back();
    parts.back().Attach(part);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DeleteResource(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetXpsPartIterator(IXpsPartIterator**) override { return E_NOTIMPL; }

  // The ticket part's text; "" without one.
  std::string TicketText() {
    if (!ticket_) return {};
    // The cast holds because the constructor and FakeConsumer make nothing but FakeTicket objects;
    // a ticket of another class must not be set on this page.
    auto* fake = static_cast<FakeTicket*>(ticket_.Get());
    return fake->Content();
  }
  bool HasTicket() const { return static_cast<bool>(ticket_); }
  int ticketsSet = 0;
  std::vector<win::ComPtr<IUnknown>> parts;

 private:
  win::ComPtr<IPartPrintTicket> ticket_;
};

// A new page held by its one reference.
inline win::ComPtr<FakePage> NewPage(std::u16string uri, std::string markup, std::string ticket = {}) {
  win::ComPtr<FakePage> page;
  page.Attach(new FakePage(std::move(uri), std::move(markup), std::move(ticket)));
  return page;
}

// Lives on the test's stack, so AddRef and Release return constants and never delete it.
class FakeConsumer final : public IXpsDocumentConsumer {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override { return *out = nullptr, E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE SendXpsUnknown(IUnknown*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SendXpsDocument(IXpsDocument*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SendFixedDocumentSequence(IFixedDocumentSequence*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SendFixedDocument(IFixedDocument*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SendFixedPage(IFixedPage* page) override {
    // The page is recorded before the result is returned, so a refused page counts as sent too.
    // The pointers are borrowed: the page must be held elsewhere, by pages or by the fixture,
    // while a test looks at it.
    sent.push_back(static_cast<FakePage*>(page));
    return sendResult;
  }
  HRESULT STDMETHODCALLTYPE CloseSender() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetNewEmptyPart(LPCWSTR uri, REFIID iid, void** part, IPrintWriteStream** stream) override {
    // The name is noted before the interface is checked, so a refused request leaves its name here
    // as well.
    names.push_back(uri);
    if (IsEqualGUID(iid, IID_IFixedPage)) {
      // Two references exist in the end: the one taken over by pages, which keeps the part
      // readable after the composer has released it, and the one added for the caller.
      auto* page = new FakePage(uri, "");
      pages.emplace_back();
      pages.back().Attach(page);
      page->AddRef();
      *part = static_cast<IFixedPage*>(page);
      page->written.AddRef();
      *stream = &page->written;
      return S_OK;
    }
    if (IsEqualGUID(iid, IID_IPartPrintTicket)) {
      auto* ticket = new FakeTicket(IID_IPartPrintTicket, uri, "");
      tickets.emplace_back();
      tickets.back().Attach(ticket);
      ticket->AddRef();
      *part = static_cast<IPartPrintTicket*>(ticket);
      ticket->written.AddRef();
      *stream = &ticket->written;
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  std::vector<std::u16string> names;
  std::vector<win::ComPtr<FakePage>> pages;
  std::vector<win::ComPtr<FakeTicket>> tickets;
  std::vector<FakePage*> sent;
  // A test sets this to a failure to see how a composer passes on a refused page.
  HRESULT sendResult = S_OK;
};

}  // namespace xpslayout::testing
