// Fuzz target: the SAX reader fed one document in reads of many sizes around its 64 KB buffer.
// The document is the input between a root's tags, repeated past two buffers, so that every
// buffer boundary falls somewhere inside the input's markup; the first byte picks the read size.
// Every read size must give the same events and the same result as the document read whole.
#include <win/comptr.h>
#include <win/msxml_sax.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Keeps a running digest of every event (names, values, texts), so two parses compare cheaply.
class Digest final : public ISAXContentHandler {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_ISAXContentHandler)) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE putDocumentLocator(ISAXLocator*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE startDocument() override { return Mix(1); }
  HRESULT STDMETHODCALLTYPE endDocument() override { return Mix(2); }
  HRESULT STDMETHODCALLTYPE startPrefixMapping(const WCHAR* p, int pl, const WCHAR* u, int ul) override {
    return Mix(3, p, pl), Mix(0, u, ul);
  }
  HRESULT STDMETHODCALLTYPE endPrefixMapping(const WCHAR* p, int pl) override { return Mix(4, p, pl); }
  HRESULT STDMETHODCALLTYPE startElement(const WCHAR* ns, int nl, const WCHAR* local, int ll, const WCHAR* q, int ql,
                                         ISAXAttributes* attributes) override {
    Mix(5, ns, nl), Mix(0, local, ll), Mix(0, q, ql);
    int count = 0;
    attributes->getLength(&count);
    for (int i = 0; i < count; ++i) {
      const WCHAR *u, *l, *qn, *v;
      int ul, lL, qL, vl;
      attributes->getName(i, &u, &ul, &l, &lL, &qn, &qL);
      attributes->getValue(i, &v, &vl);
      Mix(6, u, ul), Mix(0, l, lL), Mix(0, qn, qL), Mix(0, v, vl);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE endElement(const WCHAR*, int, const WCHAR*, int, const WCHAR* q, int ql) override {
    return Mix(7, q, ql);
  }
  // Text may arrive in pieces that depend on the reads; only its content counts.
  HRESULT STDMETHODCALLTYPE characters(const WCHAR* c, int l) override { return Mix(0, c, l); }
  HRESULT STDMETHODCALLTYPE ignorableWhitespace(const WCHAR* c, int l) override { return Mix(0, c, l); }
  HRESULT STDMETHODCALLTYPE processingInstruction(const WCHAR* t, int tl, const WCHAR* d, int dl) override {
    return Mix(8, t, tl), Mix(0, d, dl);
  }
  HRESULT STDMETHODCALLTYPE skippedEntity(const WCHAR* n, int l) override { return Mix(9, n, l); }

  uint64_t value = 1469598103934665603ull;

 private:
  HRESULT Mix(uint64_t tag, const WCHAR* text = nullptr, int length = 0) {
    if (tag) value = (value ^ (tag << 56)) * 1099511628211ull;
    for (int i = 0; i < length; ++i) value = (value ^ text[i]) * 1099511628211ull;
    return S_OK;
  }
};

// Hands out the document `step` bytes per read (the last read shorter).
class Chunks final : public ISequentialStream {
 public:
  Chunks(const std::string& data, ULONG step) : data_(data), step_(step) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_ISequentialStream)) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* read) override {
    ULONG n = static_cast<ULONG>(std::min<size_t>({count, step_, data_.size() - at_}));
    std::memcpy(buffer, data_.data() + at_, n);
    at_ += n;
    *read = n;
    return n < count ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }

 private:
  const std::string& data_;
  ULONG step_;
  size_t at_ = 0;
};

struct Outcome {
  HRESULT hr;
  uint64_t digest;
};

Outcome Parse(ISAXXMLReader* reader, const std::string& document, ULONG step) {
  Digest digest;
  Chunks stream(document, step);
  reader->putContentHandler(&digest);
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  v.punkVal = &stream;
  HRESULT hr = reader->parse(v);
  reader->putContentHandler(nullptr);
  return {hr, digest.value};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool apartment = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  static win::ComPtr<ISAXXMLReader> reader;
  if (!apartment) return 0;
  if (!reader && FAILED(CoCreateInstance(CLSID_SAXXMLReader60, nullptr, CLSCTX_ALL, IID_ISAXXMLReader,
                                         reader.PutVoid())))
    return 0;
  if (size < 2) return 0;
  // Read sizes: a few small ones, and the buffer's size give or take up to 127 bytes.
  const ULONG steps[] = {1, 7, 4096, 65536 - 1, 65536, 65536 + 1, 65536 * 2};
  ULONG step = data[0] < 128 ? 65536 - 64 + data[0] : steps[data[0] % std::size(steps)];
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string document = "<r>";
  while (document.size() < 2 * 65536 + 300) document += body;
  document += "</r>";
  if (step == 1 && document.size() > 200000) step = 7;  // keep one run short
  const Outcome whole = Parse(reader.Get(), document, 1u << 22);
  const Outcome pieces = Parse(reader.Get(), document, step);
  if (whole.hr != pieces.hr || (SUCCEEDED(whole.hr) && whole.digest != pieces.digest)) __builtin_trap();
  return 0;
}
