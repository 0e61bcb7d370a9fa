// A filter module for the pipeline's own tests, written straight on the pipeline interfaces:
// it passes every part on, as a filter without overrides would. The printer name selects a
// misbehaviour: "shutdown" asks the pipeline to shut the job down at the first page, "fail"
// returns a failure from StartOperation, "rewrite" replaces every page's markup with a copy of
// itself written through GetWriteStream, "font" draws a line of text on every page in an
// embedded font part it marks for obfuscation (the font file named by VLDR_TEST_FONT), "parse"
// loads every page's markup into a DOM document and fails on a page that does not load.
#include <win/com.h>
#include <win/comptr.h>
#include <win/module.h>
#include <win/msxml.h>
#include <win/print_pipeline.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Implements a print pipeline filter that forwards parts from a reader to a writer and can alter,
// check or refuse pages on the way. DllGetClassObject creates the filter for this CLSID,
// InitializeFilter stores the pipeline's interfaces, and StartOperation then runs the whole job
// inside Run before it returns. The printer name is read once per run, and the page modes act on a
// page before it is sent on. ShutdownOperation may come in while Run is working, so the two share
// atomic flags, which also keep FilterFinished to a single call.
constexpr CLSID kClsid = {0x5A1D3C40, 0x7E2B, 0x4F11, {0x8C, 0x6A, 0x21, 0x9F, 0x0B, 0x3D, 0x44, 0x17}};

class TestFilter final : public IPrintPipelineFilter {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IPrintPipelineFilter)) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --refs_;
    // The temporary unique_ptr deletes the object at the end of this statement. The count was
    // copied to left beforehand because refs_ is gone by the time the method returns.
    if (!left) std::unique_ptr<TestFilter>{this};
    return left;
  }
  HRESULT STDMETHODCALLTYPE InitializeFilter(IInterFilterCommunicator* c, IPrintPipelinePropertyBag* b,
                                             IPrintPipelineManagerControl* m) override {
    // All three are checked before any is stored, because StartOperation and ShutdownOperation use
    // them without a check and so need this call to have succeeded first.
    if (!c || !b || !m) return E_POINTER;
    communicator_ = c;
    bag_ = b;
    control_ = m;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ShutdownOperation() override {
    // Run looks at this flag only between parts, so a part already being handled is completed
    // first.
    shutdown_ = true;
    // exchange returns the old value, so whichever of this method and StartOperation arrives first
    // makes the call and the other skips it.
    if (!finished_.exchange(true)) control_->FilterFinished();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE StartOperation() override {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Run is a method of its own so that its local COM pointers are released before
    // CoUninitialize. Its failure does not skip the finish report below.
    HRESULT hr = Run();
    if (!finished_.exchange(true)) control_->FilterFinished();
    CoUninitialize();
    return hr;
  }

 private:
  // With a private destructor, and default_delete as a friend, the object cannot be put on the
  // stack or deleted directly by outside code.
  ~TestFilter() = default;
  friend struct std::default_delete<TestFilter>;

  HRESULT Run() {
    VARIANT printer;
    VariantInit(&printer);
    HRESULT hr = bag_->GetProperty(u"PrinterName", &printer);
    if (FAILED(hr)) return hr;
    // A property that is not a string, or a null string, gives an empty mode, which passes
    // everything on. The text is copied because VariantClear frees the BSTR.
    std::u16string mode = printer.vt == VT_BSTR && printer.bstrVal ? printer.bstrVal : u"";
    VariantClear(&printer);
    if (mode == u"fail") return E_FAIL;
    win::ComPtr<IXpsDocumentProvider> provider;
    win::ComPtr<IXpsDocumentConsumer> consumer;
    if (FAILED(hr = communicator_->RequestReader(provider.PutVoid()))) return hr;
    if (FAILED(hr = communicator_->RequestWriter(consumer.PutVoid()))) return hr;
    while (!shutdown_) {
      win::ComPtr<IUnknown> part;
      if (FAILED(hr = provider->GetXpsPart(part.Put()))) break;
      // A successful call with a null part marks the end of the job, so hr stays a success.
      if (!part) break;
      win::ComPtr<IXpsDocument> xps;
      win::ComPtr<IFixedDocumentSequence> seq;
      win::ComPtr<IFixedDocument> doc;
      win::ComPtr<IFixedPage> page;
      // The part's kind is found by asking for one interface after another; what matches none of
      // them is still forwarded, as unknown.
      if (SUCCEEDED(part.As(&xps))) hr = consumer->SendXpsDocument(xps.Get());
      else if (SUCCEEDED(part.As(&seq))) hr = consumer->SendFixedDocumentSequence(seq.Get());
      else if (SUCCEEDED(part.As(&doc))) hr = consumer->SendFixedDocument(doc.Get());
      else if (SUCCEEDED(part.As(&page))) {
        if (mode == u"shutdown") {
          control_->RequestShutdown(E_FAIL, nullptr);
          // The failure ends the loop, so the page that triggered the shutdown is never sent.
          hr = E_FAIL;
        } else {
          if (mode == u"rewrite") hr = Rewrite(page.Get());
          if (mode == u"font") hr = DrawInEmbeddedFont(page.Get(), consumer.Get());
          if (mode == u"parse") hr = Load(page.Get());
          // At most one mode above has run, and its failure keeps the page from being sent; in
          // other modes hr is still the success of GetXpsPart.
          if (SUCCEEDED(hr)) hr = consumer->SendFixedPage(page.Get());
        }
      } else {
        hr = consumer->SendXpsUnknown(part.Get());
      }
      if (FAILED(hr)) break;
    }
    // This is reached after a failure too, and its result is ignored so that the loop's hr is what
    // the caller gets.
    consumer->CloseSender();
    return hr;
  }

  // The font part, made once per job: "/" + a new GUID + ".odttf", marked for obfuscation.
  HRESULT DrawInEmbeddedFont(IFixedPage* page, IXpsDocumentConsumer* consumer) {
    HRESULT hr = S_OK;
    // Only the first page builds the font. A failure after font_ is set ends the job, so no later
    // page picks up a half-written part.
    if (!font_) {
      const char* path = std::getenv("VLDR_TEST_FONT");
      std::ifstream in(path ? path : "", std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // An unset variable, a file that cannot be opened and an empty file all end up here.
      if (bytes.empty()) return HRESULT_FROM_WIN32(2);
      GUID guid;
      LPOLESTR text = nullptr;
      if (FAILED(hr = CoCreateGuid(&guid)) || FAILED(hr = StringFromCLSID(guid, &text))) return hr;
      // The text has the form {8-4-4-4-12}: 32 digits and 4 hyphens make 36 characters, and
      // starting at 1 skips the opening brace.
      fontName_ = u"/" + std::u16string(text + 1, 36) + u".odttf";
      CoTaskMemFree(text);
      win::ComPtr<IPrintWriteStream> out;
      hr = consumer->GetNewEmptyPart(fontName_.c_str(), IID_IPartFont, font_.PutVoid(), out.Put());
      if (FAILED(hr)) return hr;
      if (FAILED(hr = font_->SetFontOptions(Font_Obfusticate))) return hr;
      ULONG written = 0;
      hr = out->WriteBytes(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
      // The stream is closed before hr is checked, so a failed write closes it as well.
      out->Close();
      if (FAILED(hr)) return hr;
    }
    // The part is made once, but it has to be attached to each page that refers to it.
    if (FAILED(hr = page->SetPagePart(font_.Get()))) return hr;
    std::string markup;
    {
      win::ComPtr<IPrintReadStream> in;
      if (FAILED(hr = page->GetStream(in.Put()))) return hr;
      char buffer[4096];
      for (BOOL end = FALSE; !end;) {
        ULONG read = 0;
        if (FAILED(hr = in->ReadBytes(buffer, sizeof buffer, &read, &end))) return hr;
        if (!read) break;
        // Bytes are kept even when the same call sets end: 5000 bytes may arrive as 4096 and then
        // 904.
        markup.append(buffer, read);
      }
    }
    // Inserting before the last end tag paints the text over the page's other content. A
    // self-closed FixedPage element has no such tag and fails.
    size_t close = markup.rfind("</FixedPage>");
    if (close == std::string::npos) return E_FAIL;
    std::string name;
    // Narrowing loses nothing, as the name holds only a slash, hexadecimal digits, hyphens and the
    // extension.
    for (char16_t c : fontName_) name.push_back(static_cast<char>(c));
    markup.insert(close, "<Glyphs Fill=\"#FF0000C0\" FontUri=\"" + name +
                             "\" FontRenderingEmSize=\"40\" OriginX=\"60\" OriginY=\"90\" UnicodeString=\"Obfuscated font\"/>");
    win::ComPtr<IPrintWriteStream> out;
    if (FAILED(hr = page->GetWriteStream(out.Put()))) return hr;
    ULONG written = 0;
    hr = out->WriteBytes(markup.data(), static_cast<ULONG>(markup.size()), &written);
    out->Close();
    return hr;
  }

  static HRESULT Load(IFixedPage* page) {
    win::ComPtr<IPrintReadStream> in;
    HRESULT hr = page->GetStream(in.Put());
    if (FAILED(hr)) return hr;
    std::string markup;
    char buffer[4096];
    for (BOOL end = FALSE; !end;) {
      ULONG read = 0;
      if (FAILED(hr = in->ReadBytes(buffer, sizeof buffer, &read, &end))) return hr;
      if (!read) break;
      markup.append(buffer, read);
    }
    win::ComPtr<IXMLDOMDocument2> dom;
    if (FAILED(hr = CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_ALL, IID_IXMLDOMDocument2, dom.PutVoid())))
      return hr;
    std::u16string text(markup.begin(), markup.end());  // the test pages are ASCII
    BSTR xml = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    VARIANT_BOOL loaded = VARIANT_FALSE;
    hr = dom->loadXML(xml, &loaded);
    SysFreeString(xml);
    // loadXML can report malformed markup with a success code, so the loaded flag has to be
    // checked too.
    return FAILED(hr) || loaded != VARIANT_TRUE ? E_FAIL : S_OK;
  }

  static HRESULT Rewrite(IFixedPage* page) {
    win::ComPtr<IPrintReadStream> in;
    win::ComPtr<IPrintWriteStream> out;
    HRESULT hr = page->GetStream(in.Put());
    if (SUCCEEDED(hr)) hr = page->GetWriteStream(out.Put());
    if (FAILED(hr)) return hr;
    char buffer[4096];
    BOOL end = FALSE;
    while (SUCCEEDED(hr) && !end) {
      ULONG read = 0, written = 0;
      hr = in->ReadBytes(buffer, sizeof buffer, &read, &end);
      if (SUCCEEDED(hr) && read) hr = out->WriteBytes(buffer, read, &written);
      // read starts at zero in every round, so this stops an empty read that never sets end.
      if (read == 0) break;
    }
    out->Close();
    return hr;
  }

  // The count starts at 1 for the creator, which DllGetClassObject gives up once QueryInterface
  // has added the caller's own.
  std::atomic<ULONG> refs_{1};
  win::ComPtr<IPartFont> font_;
  std::u16string fontName_;
  win::ComPtr<IInterFilterCommunicator> communicator_;
  win::ComPtr<IPrintPipelinePropertyBag> bag_;
  win::ComPtr<IPrintPipelineManagerControl> control_;
  std::atomic<bool> shutdown_{false};
  std::atomic<bool> finished_{false};
};

}  // namespace

extern "C" VLDR_EXPORT HRESULT STDMETHODCALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!IsEqualGUID(clsid, kClsid)) return CLASS_E_CLASSNOTAVAILABLE;
  auto filter = std::make_unique<TestFilter>();
  // The filter itself is handed out, with no class factory between, so a request for IClassFactory
  // gets E_NOINTERFACE.
  HRESULT hr = filter->QueryInterface(iid, out);
  // After a successful query this takes the count from 2 to 1; after a refused one it goes from 1
  // to 0 and destroys the filter.
  filter.release()->Release();
  return hr;
}
