// A harness filter module for the part services: it passes the job on and copies every page,
// either by bytes into a new part (PartFactory::CopyPage, printer name "bytes") or through the
// SAX reader into the page's own write stream, re-serialising every element, attribute and text
// with a MarkupSaxHandler (printer name "sax"). The output must render as the input does.
#include "core/wide_string_buffer.h"
#include "parts/markup_sax_handler.h"
#include "parts/markup_text.h"
#include "parts/part_factory.h"
#include "parts/sequential_stream_adapter.h"

#include <win/com.h>
#include <win/comptr.h>
#include <win/msxml_sax.h>
#include <win/print_pipeline.h>
#include <win/text.h>

#include <atomic>
#include <memory>
#include <string>

namespace {

using win::ComPtr;
using xpsfw::WideStringBuffer;

constexpr CLSID kClsid = {0x7C2E4A91, 0x1D3B, 0x4E5F, {0x9A, 0x0B, 0x3C, 0x6D, 0x8E, 0x2F, 0x41, 0x53}};

// Writes back every element with its attributes and every text, escaped.
class FullCopyHandler final : public xpsfw::MarkupSaxHandler {
 public:
  // The stream is borrowed without an AddRef, so the creator must keep it alive for as long as the
  // parse runs.
  explicit FullCopyHandler(IPrintWriteStream* out) : out_(out) {}
  HRESULT STDMETHODCALLTYPE startDocument() override {
    WideStringBuffer text(u"<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    return WriteText(&text, out_);
  }
  // Builds the whole start tag in a local buffer before writing it. An empty element comes out as
  // a start and an end tag, so <a/> becomes <a></a>, because endElement writes its tag separately.
  HRESULT STDMETHODCALLTYPE startElement(const WCHAR*, int, const WCHAR*, int, const WCHAR* qName, int qLength,
                                         ISAXAttributes* attributes) override {
    WideStringBuffer text(u"<");
    text.Append(std::u16string(qName, static_cast<size_t>(qLength)).c_str());
    int count = 0;
    HRESULT hr = attributes->getLength(&count);
    for (int i = 0; SUCCEEDED(hr) && i < count; ++i) {
      const WCHAR *u, *l, *q, *v;
      int ul, ll, ql, vl;
      // SAX strings come as a pointer and a length and need not be terminated, hence the bounded
      // u16string copies. The qualified name is used so that prefixes survive.
      hr = attributes->getName(i, &u, &ul, &l, &ll, &q, &ql);
      if (SUCCEEDED(hr)) hr = attributes->getValue(i, &v, &vl);
      if (FAILED(hr)) break;
      text.Append(u" ");
      text.Append(std::u16string(q, static_cast<size_t>(ql)).c_str());
      text.Append(u"=\"");
      xpsfw::AppendAttributeValue(&text, v, vl);
      text.Append(u"\"");
    }
    // An attribute that cannot be read stops the parse, and nothing of the half-built tag has
    // reached the output.
    if (FAILED(hr)) return hr;
    text.Append(u">");
    return WriteText(&text, out_);
  }
  HRESULT STDMETHODCALLTYPE endElement(const WCHAR*, int, const WCHAR*, int, const WCHAR* qName, int qLength) override {
    WideStringBuffer text(u"</");
    text.Append(std::u16string(qName, static_cast<size_t>(qLength)).c_str());
    text.Append(u">");
    return WriteText(&text, out_);
  }
  HRESULT STDMETHODCALLTYPE characters(const WCHAR* chars, int length) override {
    // WriteText answers E_FAIL for an empty text, which would abort the parse, so an empty run is
    // accepted here without a write.
    if (length <= 0) return S_OK;
    std::u16string escaped;
    for (int i = 0; i < length; ++i) {
      // The parser has already resolved entities, so markup characters must be escaped again. The
      // source text a&lt;b arrives as a<b and leaves as a&lt;b; unescaped it would read as the
      // start of a tag.
      if (chars[i] == u'&') escaped += u"&amp;";
      else if (chars[i] == u'<') escaped += u"&lt;";
      else if (chars[i] == u'>') escaped += u"&gt;";
      else escaped.push_back(chars[i]);
    }
    WideStringBuffer text(escaped.c_str());
    return WriteText(&text, out_);
  }

 private:
  IPrintWriteStream* out_;
};

// Reads the page's current markup and writes the new markup to the same page, so the caller can
// send the original page object afterwards with its resources and ticket still attached.
HRESULT RewriteThroughSax(IFixedPage* page) {
  ComPtr<IPrintReadStream> in;
  ComPtr<IPrintWriteStream> out;
  HRESULT hr = page->GetStream(in.Put());
  if (SUCCEEDED(hr)) hr = page->GetWriteStream(out.Put());
  if (FAILED(hr)) return hr;
  ComPtr<ISAXXMLReader> reader;
  hr = CoCreateInstance(CLSID_SAXXMLReader60, nullptr, CLSCTX_ALL, IID_ISAXXMLReader, reader.PutVoid());
  ComPtr<ISAXContentHandler> handler;
  // NewComObject returns an object that already holds one reference. Attach takes that reference
  // over, where an assignment would add a second one and leak the handler.
  handler.Attach(xpsfw::NewComObject<FullCopyHandler>(out.Get()));
  ComPtr<ISequentialStream> adapter;
  if (SUCCEEDED(hr)) hr = xpsfw::NewSequentialStreamAdapter(in.Get(), adapter.Put());
  if (SUCCEEDED(hr)) hr = reader->putContentHandler(handler.Get());
  if (SUCCEEDED(hr)) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_UNKNOWN;
    v.punkVal = adapter.Get();
    hr = reader->parse(v);
  }
  // Must follow the parse: the handler buffers text, and the last of it is written when the parser
  // calls endDocument. The stream is closed after a failure as well, and hr still reports that
  // failure.
  out->Close();
  return hr;
}

class CopyHarness final : public IPrintPipelineFilter {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IPrintPipelineFilter)) ? this : nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --refs_;
    if (!left) std::unique_ptr<CopyHarness>{this};
    return left;
  }
  HRESULT STDMETHODCALLTYPE InitializeFilter(IInterFilterCommunicator* c, IPrintPipelinePropertyBag* b,
                                             IPrintPipelineManagerControl* m) override {
    if (!c || !b || !m) return E_POINTER;
    communicator_ = c;
    bag_ = b;
    control_ = m;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ShutdownOperation() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE StartOperation() override {
    // The apartment has to exist before Run, which creates the SAX reader on this thread. Run's
    // own smart pointers are gone by the time CoUninitialize is called.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HRESULT hr = Run();
    // Reported whether Run succeeded or failed; the failure itself travels in the return value.
    control_->FilterFinished();
    CoUninitialize();
    return hr;
  }

 private:
  HRESULT Run() {
    VARIANT printer;
    VariantInit(&printer);
    HRESULT hr = bag_->GetProperty(u"PrinterName", &printer);
    if (FAILED(hr)) return hr;
    // Anything other than the exact string "bytes", including a property that is not a string,
    // selects the SAX path. The comparison must come before VariantClear, which frees the string.
    bool bytes = printer.vt == VT_BSTR && std::u16string(printer.bstrVal) == u"bytes";
    VariantClear(&printer);
    ComPtr<IXpsDocumentProvider> provider;
    ComPtr<IXpsDocumentConsumer> consumer;
    if (FAILED(hr = communicator_->RequestReader(provider.PutVoid()))) return hr;
    if (FAILED(hr = communicator_->RequestWriter(consumer.PutVoid()))) return hr;
    xpsfw::PartFactory factory(consumer.Get());
    // n counts parts of every kind, not pages. If a document, a sequence and a fixed document come
    // first, the first page is part 4 and its copy is named /Copies/4.fpage. The names stay unique
    // within the job.
    for (int n = 1; SUCCEEDED(hr); ++n) {
      ComPtr<IUnknown> part;
      // A null part with a success code is the normal end of the job and leaves hr successful. A
      // failing call leaves the loop with its error.
      if (FAILED(hr = provider->GetXpsPart(part.Put())) || !part) break;
      ComPtr<IXpsDocument> xps;
      ComPtr<IFixedDocumentSequence> seq;
      ComPtr<IFixedDocument> doc;
      ComPtr<IFixedPage> page;
      // The kind of part is found by asking for one interface after another. A refused query is
      // not an error and does not touch hr; a part that answers none of them is passed on as
      // unknown.
      if (SUCCEEDED(part.As(&xps))) hr = consumer->SendXpsDocument(xps.Get());
      else if (SUCCEEDED(part.As(&seq))) hr = consumer->SendFixedDocumentSequence(seq.Get());
      else if (SUCCEEDED(part.As(&doc))) hr = consumer->SendFixedDocument(doc.Get());
      else if (SUCCEEDED(part.As(&page))) {
        if (bytes) {
          ComPtr<IFixedPage> copy;
          std::u16string name = u"/Copies/" + win::Widen(std::to_string(n)) + u".fpage";
          hr = factory.CopyPage(page.Get(), name.c_str(), copy.Put());
          ComPtr<IPartPrintTicket> ticket;
          // The ticket is copied separately from the page. A page that gives no ticket is still
          // sent, because the failure of GetPrintTicket is not stored in hr.
          if (SUCCEEDED(hr) && SUCCEEDED(page->GetPrintTicket(ticket.Put()))) hr = copy->SetPrintTicket(ticket.Get());
          if (SUCCEEDED(hr)) hr = consumer->SendFixedPage(copy.Get());
        } else {
          hr = RewriteThroughSax(page.Get());
          if (SUCCEEDED(hr)) hr = consumer->SendFixedPage(page.Get());
        }
      } else {
        hr = consumer->SendXpsUnknown(part.Get());
      }
    }
    // Reached after a failed loop too, so the consumer is told that no more parts will come. Its
    // result is ignored in favour of the loop's.
    consumer->CloseSender();
    return hr;
  }

  ~CopyHarness() = default;
  friend struct std::default_delete<CopyHarness>;
  std::atomic<ULONG> refs_{1};
  ComPtr<IInterFilterCommunicator> communicator_;
  ComPtr<IPrintPipelinePropertyBag> bag_;
  ComPtr<IPrintPipelineManagerControl> control_;
};

}  // namespace

extern "C" VLDR_EXPORT HRESULT STDMETHODCALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsEqualGUID(clsid, kClsid)) return CLASS_E_CLASSNOTAVAILABLE;
  auto filter = std::make_unique<CopyHarness>();
  HRESULT hr = filter->QueryInterface(iid, out);
  // Drops the creating reference. After a successful query the count goes from 2 to 1 and the
  // caller owns the filter; after a refused one it goes from 1 to 0 and the filter is deleted.
  filter.release()->Release();
  return hr;
}
