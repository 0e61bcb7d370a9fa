// SAXXMLReader60 over libxml2's push parser.
//
// The parser runs in its first (non-namespace) mode, which reports an element's attributes in
// the order they stand, the xmlns declarations among them; namespaces are then resolved here
// with a stack of prefix bindings, so an undeclared prefix is an error as it is in the system's
// reader. Input is read from the stream 64 KB at a time and pushed into the parser, which keeps
// no more of the document than the element it is in.
//
// The reader bounds what one document may ask of it: at most kMaxDepth nested elements and
// kMaxAttributes attributes (namespace declarations included) on one element, far above what a
// page holds. The attributes of each start tag are counted ahead of the parser (StartTagScan),
// so that an element past the limit costs no more than its bytes. Past a limit, or for a
// document that is not well-formed, the parse fails with E_FAIL and the thread's parse failure
// text (plat/parse_failure.h) says where and why.
#include "sax_attributes.h"

#include <plat/com.h>
#include <plat/parse_failure.h>
#include <plat/settings.h>
#include <plat/start_tag_scan.h>
#include <win/msxml_sax.h>
#include <win/text.h>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

extern "C" const CLSID CLSID_SAXXMLReader60 = {0x88D96A0C, 0xF192, 0x11D4,
                                               {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};

namespace sax {
namespace {

constexpr size_t kChunk = 65536;
constexpr size_t kMaxDepth = 4096;
constexpr size_t kMaxAttributes = plat::kMaxXmlAttributes;
const std::u16string kXmlNamespace = u"http://www.w3.org/XML/1998/namespace";

// The failure that tests ask putContentHandler to answer for every handler (setting
// SAX_CONTENT_HANDLER, an HRESULT such as 0x80004005); S_OK when unset or not a failure.
HRESULT ForcedHandlerFailure() {
  auto setting = plat::Setting("SAX_CONTENT_HANDLER");
  if (!setting || setting->empty()) return S_OK;
  return static_cast<HRESULT>(std::strtoul(setting->c_str(), nullptr, 0));
}

std::u16string Wide(const xmlChar* text) {
  return text ? win::Utf8ToUtf16(reinterpret_cast<const char*>(text)) : std::u16string();
}

// Puts the UTF-16 form of length bytes of UTF-8 into out, reusing its storage; ASCII (most
// markup) is widened unit by unit, anything else goes through the layer's decoder.
void AssignWide(const char* text, size_t length, std::u16string* out) {
  out->resize(length);
  char16_t* d = out->data();
  size_t i = 0;
  // Four bytes at a time while all four are ASCII.
  for (; i + 4 <= length; i += 4) {
    uint32_t four;
    std::memcpy(&four, text + i, sizeof four);
    if (four & 0x80808080u) break;
    d[i] = static_cast<unsigned char>(text[i]);
    d[i + 1] = static_cast<unsigned char>(text[i + 1]);
    d[i + 2] = static_cast<unsigned char>(text[i + 2]);
    d[i + 3] = static_cast<unsigned char>(text[i + 3]);
  }
  for (; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      *out = win::Utf8ToUtf16(std::string_view(text, length));
      return;
    }
    d[i] = static_cast<char16_t>(c);
  }
}

// The same for a terminated text; null gives an empty text.
void AssignWide(const xmlChar* text, std::u16string* out) {
  if (!text) return out->clear();
  const char* bytes = reinterpret_cast<const char*>(text);
  AssignWide(bytes, std::strlen(bytes), out);
}

// One parse: the handler, the namespace bindings in scope and the open elements.
class ParseRun {
 public:
  explicit ParseRun(ISAXContentHandler* handler) : handler_(handler), scan_(kMaxAttributes) {}

  HRESULT Run(ISequentialStream* stream, const std::string* text) {
    plat::ClearParseFailure();
    xmlSAXHandler callbacks;
    std::memset(&callbacks, 0, sizeof callbacks);
    callbacks.initialized = 1;  // the first mode: attributes in source order, xmlns included
    callbacks.startElement = &ParseRun::OnStart;
    callbacks.endElement = &ParseRun::OnEnd;
    callbacks.characters = &ParseRun::OnCharacters;
    callbacks.cdataBlock = &ParseRun::OnCharacters;
    callbacks.ignorableWhitespace = &ParseRun::OnCharacters;
    callbacks.processingInstruction = &ParseRun::OnInstruction;
    callbacks.internalSubset = &ParseRun::OnDoctype;
    callbacks.externalSubset = &ParseRun::OnDoctype;
    callbacks.error = &ParseRun::OnError;
    callbacks.fatalError = &ParseRun::OnError;

    HRESULT hr = handler_->startDocument();
    if (FAILED(hr)) return hr;
    ctxt_ = xmlCreatePushParserCtxt(&callbacks, this, nullptr, 0, nullptr);
    if (!ctxt_) return E_OUTOFMEMORY;
    // Entities are replaced in values; with document type declarations refused, only the
    // predefined ones and character references exist.
    xmlCtxtUseOptions(ctxt_, XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    hr = Feed(stream, text);
    bool wellFormed = ctxt_->wellFormed != 0;
    if (SUCCEEDED(failure_) && SUCCEEDED(hr) && (malformed_ || !wellFormed || depth_ != 0) && why_.empty()) {
      const xmlError* e = xmlCtxtGetLastError(ctxt_);
      if (e && e->message) {
        std::string message = e->message;
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        Why(static_cast<uint64_t>(e->line), static_cast<uint64_t>(e->int2), message);
      } else {
        Why(static_cast<uint64_t>(xmlSAX2GetLineNumber(ctxt_)), static_cast<uint64_t>(xmlSAX2GetColumnNumber(ctxt_)),
            depth_ != 0 ? "the document ends inside an element" : "the document is not well-formed XML");
      }
    }
    xmlFreeParserCtxt(ctxt_);
    ctxt_ = nullptr;
    if (!why_.empty()) plat::SetParseFailureText(why_);
    if (FAILED(failure_)) return failure_;
    if (FAILED(hr)) return hr;
    if (malformed_ || !wellFormed || depth_ != 0) return E_FAIL;
    return handler_->endDocument();
  }

 private:
  HRESULT Feed(ISequentialStream* stream, const std::string* text) {
    if (text) {
      Push(text->data(), text->size(), true);
      return S_OK;
    }
    auto buffer = std::make_unique<char[]>(kChunk);
    while (!Stopped()) {
      ULONG read = 0;
      HRESULT hr = stream->Read(buffer.get(), kChunk, &read);
      if (FAILED(hr)) return hr;
      if (read == 0) break;  // the end, whatever the result said
      Push(buffer.get(), read, false);
    }
    if (!Stopped()) Push(nullptr, 0, true);
    return S_OK;
  }

  void Push(const char* bytes, size_t count, bool last) {
    while (!Stopped()) {
      int n = static_cast<int>(count > kChunk ? kChunk : count);
      // The parser gets the bytes up to a start tag that has too many attributes, then the
      // parse stops there.
      size_t admitted = scan_.Scan(bytes, static_cast<size_t>(n));
      if (scan_.Exceeded()) {
        if (admitted > 0) xmlParseChunk(ctxt_, bytes, static_cast<int>(admitted), 0);
        if (Stopped()) return;
        Why(scan_.Line(), scan_.Column(),
            "an element has more than " + std::to_string(kMaxAttributes) + " attributes (the reader's limit)");
        return Stop(E_FAIL);
      }
      bool end = last && static_cast<size_t>(n) == count;
      if (xmlParseChunk(ctxt_, bytes, n, end ? 1 : 0) != 0) malformed_ = true;
      bytes += n;
      count -= static_cast<size_t>(n);
      if (count == 0) break;
    }
  }

  // Records where and why the parse failed (the first reason only).
  void Why(uint64_t line, uint64_t column, const std::string& what) {
    if (!why_.empty()) return;
    why_ = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
  }
  void WhyHere(const std::string& what) {
    Why(static_cast<uint64_t>(xmlSAX2GetLineNumber(ctxt_)), static_cast<uint64_t>(xmlSAX2GetColumnNumber(ctxt_)),
        what);
  }

  bool Stopped() const { return FAILED(failure_) || malformed_; }

  void Stop(HRESULT hr) {
    if (FAILED(hr) && SUCCEEDED(failure_)) failure_ = hr;
    if (ctxt_) xmlStopParser(ctxt_);
  }
  void Malformed() {
    malformed_ = true;
    if (ctxt_) xmlStopParser(ctxt_);
  }

  // The namespace bound to a prefix ("" for the default namespace); false when undeclared.
  bool Resolve(const std::u16string& prefix, std::u16string* uri) const {
    if (prefix.empty()) {
      // The default namespace, asked for by nearly every element.
      if (defaultScope_.empty()) uri->clear();
      else *uri = bindings_[defaultScope_.back()].second;
      return true;
    }
    if (prefix == u"xml") {
      *uri = kXmlNamespace;
      return true;
    }
    auto it = inScope_.find(prefix);
    if (it != inScope_.end() && !it->second.empty()) {
      *uri = bindings_[it->second.back()].second;
      return true;
    }
    uri->clear();
    return false;
  }

  // Declares a prefix for the element being started; the innermost declaration answers.
  void Bind(const std::u16string& prefix, const std::u16string& uri) {
    (prefix.empty() ? defaultScope_ : inScope_[prefix]).push_back(bindings_.size());
    bindings_.emplace_back(prefix, uri);
  }
  void Unbind() {
    if (bindings_.back().first.empty()) {
      if (!defaultScope_.empty()) defaultScope_.pop_back();
      bindings_.pop_back();
      return;
    }
    auto it = inScope_.find(bindings_.back().first);
    if (it != inScope_.end() && !it->second.empty()) it->second.pop_back();
    bindings_.pop_back();
  }

  static void Split(const std::u16string& qname, std::u16string* prefix, std::u16string* local) {
    size_t colon = qname.find(u':');
    if (colon == std::u16string::npos) {
      prefix->clear();
      *local = qname;
    } else {
      prefix->assign(qname, 0, colon);
      local->assign(qname, colon + 1);
    }
  }

  struct OpenElement {
    std::u16string uri, local, qname;
    size_t bindingsBefore;
  };

  void Start(const xmlChar* name, const xmlChar** atts) {
    if (Stopped()) return;
    if (depth_ >= kMaxDepth) {
      WhyHere("elements are nested more than " + std::to_string(kMaxDepth) + " deep (the reader's limit)");
      return Stop(E_FAIL);
    }
    // The open elements' entries are reused from element to element, like the attributes.
    if (depth_ == elements_.size()) elements_.emplace_back();
    OpenElement& open = elements_[depth_];
    AssignWide(name, &open.qname);
    open.bindingsBefore = bindings_.size();
    // The list's entries are refilled in place, so their texts keep their storage.
    auto& list = attributes_.Items();
    size_t count = 0;
    for (const xmlChar** a = atts; a && a[0]; a += 2) {
      if (count == list.size()) list.emplace_back();
      Attribute& attr = list[count++];
      attr.uri.clear();
      attr.localName.clear();
      AssignWide(a[0], &attr.qName);
      AssignWide(a[1], &attr.value);
      const std::u16string& q = attr.qName;
      if (q.size() >= 5 && q[0] == u'x' && q.compare(0, 5, u"xmlns") == 0 && (q.size() == 5 || q[5] == u':')) {
        std::u16string prefix = attr.qName.size() > 5 ? attr.qName.substr(6) : u"";
        attr.localName = prefix.empty() ? u"xmlns" : prefix;
        Bind(prefix, attr.value);
      }
    }
    list.resize(count);
    std::u16string prefix;
    Split(open.qname, &prefix, &open.local);
    if (!Resolve(prefix, &open.uri)) {
      WhyHere("the prefix '" + win::Utf16ToUtf8(prefix) + "' is not declared");
      return Malformed();
    }
    for (auto& attr : list) {
      if (!attr.localName.empty()) continue;  // a declaration, named above
      Split(attr.qName, &prefix_, &attr.localName);
      if (!prefix_.empty() && !Resolve(prefix_, &attr.uri)) {
        WhyHere("the prefix '" + win::Utf16ToUtf8(prefix_) + "' is not declared");
        return Malformed();
      }
    }
    for (size_t i = open.bindingsBefore; i < bindings_.size(); ++i) {
      const auto& [p, uri] = bindings_[i];
      HRESULT hr = handler_->startPrefixMapping(p.c_str(), static_cast<int>(p.size()), uri.c_str(),
                                                static_cast<int>(uri.size()));
      if (FAILED(hr)) return Stop(hr);
    }
    HRESULT hr = handler_->startElement(open.uri.c_str(), static_cast<int>(open.uri.size()), open.local.c_str(),
                                        static_cast<int>(open.local.size()), open.qname.c_str(),
                                        static_cast<int>(open.qname.size()), &attributes_);
    ++depth_;
    if (FAILED(hr)) Stop(hr);
  }

  void End() {
    if (Stopped() || depth_ == 0) return;
    const OpenElement& open = elements_[--depth_];
    HRESULT hr = handler_->endElement(open.uri.c_str(), static_cast<int>(open.uri.size()), open.local.c_str(),
                                      static_cast<int>(open.local.size()), open.qname.c_str(),
                                      static_cast<int>(open.qname.size()));
    if (FAILED(hr)) return Stop(hr);
    while (bindings_.size() > open.bindingsBefore) {
      std::u16string p = bindings_.back().first;
      Unbind();
      hr = handler_->endPrefixMapping(p.c_str(), static_cast<int>(p.size()));
      if (FAILED(hr)) return Stop(hr);
    }
  }

  static ParseRun* Self(void* ctx) { return static_cast<ParseRun*>(ctx); }
  static void OnStart(void* ctx, const xmlChar* name, const xmlChar** atts) { Self(ctx)->Start(name, atts); }
  static void OnEnd(void* ctx, const xmlChar*) { Self(ctx)->End(); }
  static void OnCharacters(void* ctx, const xmlChar* chars, int length) {
    ParseRun* s = Self(ctx);
    if (s->Stopped() || length <= 0) return;
    std::u16string& text = s->characters_;
    AssignWide(reinterpret_cast<const char*>(chars), static_cast<size_t>(length), &text);
    HRESULT hr = s->handler_->characters(text.c_str(), static_cast<int>(text.size()));
    if (FAILED(hr)) s->Stop(hr);
  }
  static void OnInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
    ParseRun* s = Self(ctx);
    if (s->Stopped()) return;
    std::u16string t = Wide(target), d = Wide(data);
    HRESULT hr = s->handler_->processingInstruction(t.c_str(), static_cast<int>(t.size()), d.c_str(),
                                                    static_cast<int>(d.size()));
    if (FAILED(hr)) s->Stop(hr);
  }
  static void OnDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    Self(ctx)->WhyHere("a document type declaration is not accepted");
    Self(ctx)->Malformed();
  }
  static void OnError(void* ctx, const char*, ...) { Self(ctx)->Malformed(); }

  ISAXContentHandler* handler_;
  xmlParserCtxtPtr ctxt_ = nullptr;
  HRESULT failure_ = S_OK;
  bool malformed_ = false;
  AttributeList attributes_;
  std::u16string prefix_;  // an attribute's prefix while it is resolved
  std::u16string characters_;  // the text of the last characters event
  std::vector<std::pair<std::u16string, std::u16string>> bindings_;  // in declaration order
  std::unordered_map<std::u16string, std::vector<size_t>> inScope_;  // prefix: its bindings_ entries
  std::vector<size_t> defaultScope_;  // the bindings_ entries of the default namespace
  plat::StartTagScan scan_;
  std::string why_;
  std::vector<OpenElement> elements_;  // the first depth_ entries are the open elements
  size_t depth_ = 0;
};

class Reader final : public ISAXXMLReader {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_ISAXXMLReader)) {
      *out = static_cast<ISAXXMLReader*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --refs_;
    if (left == 0) std::unique_ptr<Reader>{this};
    return left;
  }

  HRESULT STDMETHODCALLTYPE getContentHandler(ISAXContentHandler** handler) override {
    if (!handler) return E_POINTER;
    *handler = handler_;
    if (handler_) handler_->AddRef();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE putContentHandler(ISAXContentHandler* handler) override {
    if (HRESULT forced = ForcedHandlerFailure(); handler && FAILED(forced)) return forced;
    if (handler) handler->AddRef();
    if (handler_) handler_->Release();
    handler_ = handler;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE parse(VARIANT input) override {
    if (!handler_) return E_FAIL;
    ISAXContentHandler* handler = handler_;
    handler->AddRef();  // the handler outlives a putContentHandler made during the parse
    HRESULT hr = E_INVALIDARG;
    if (input.vt == VT_BSTR) {
      std::string text = win::Utf16ToUtf8(input.bstrVal ? std::u16string_view(input.bstrVal, SysStringLen(input.bstrVal))
                                                         : std::u16string_view());
      hr = ParseRun(handler).Run(nullptr, &text);
    } else if ((input.vt == VT_UNKNOWN || input.vt == VT_DISPATCH) && input.punkVal) {
      ISequentialStream* stream = nullptr;
      hr = input.punkVal->QueryInterface(IID_ISequentialStream, reinterpret_cast<void**>(&stream));
      if (FAILED(hr)) hr = input.punkVal->QueryInterface(IID_IStream, reinterpret_cast<void**>(&stream));
      if (SUCCEEDED(hr) && stream) {
        hr = ParseRun(handler).Run(stream, nullptr);
        stream->Release();
      } else {
        hr = E_INVALIDARG;
      }
    }
    handler->Release();
    return hr;
  }

 private:
  ~Reader() {
    if (handler_) handler_->Release();
  }
  friend struct std::default_delete<Reader>;

  std::atomic<ULONG> refs_{1};
  ISAXContentHandler* handler_ = nullptr;
};

HRESULT CreateReader(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  auto reader = std::make_unique<Reader>();
  HRESULT hr = reader->QueryInterface(iid, out);
  reader.release()->Release();
  return hr;
}

}  // namespace
}  // namespace sax

namespace plat {
void RegisterSaxClasses() { RegisterComClass(CLSID_SAXXMLReader60, sax::CreateReader); }
}  // namespace plat

__attribute__((constructor)) static void RegisterSaxAtLoad() { plat::RegisterSaxClasses(); }
