// Stand-ins of pipeline objects for the part services' tests: a read stream over a text that
// counts its calls (and can withhold its end flag), and a write stream that records each write
// and can fail or write short; a consumer that makes nothing and counts the parts asked of it.
#pragma once

#include <win/comptr.h>
#include <win/msxml_sax.h>
#include <win/print_streams.h>
#include <win/text.h>
#include <win/xps_parts.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace xpsfw::test {

class FakeReadStream final : public IPrintReadStream {
 public:
  explicit FakeReadStream(std::string data, bool reportsEnd = true) : data_(std::move(data)), reportsEnd_(reportsEnd) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IPrintReadStream)) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  HRESULT STDMETHODCALLTYPE Seek(LONGLONG offset, DWORD origin, ULONGLONG* position) override {
    ++seeks;
    LONGLONG base = origin == STREAM_SEEK_SET ? 0 : origin == STREAM_SEEK_CUR ? static_cast<LONGLONG>(pos)
                                                                               : static_cast<LONGLONG>(data_.size());
    pos = static_cast<size_t>(base + offset);
    if (position) *position = pos;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ReadBytes(void* buffer, ULONG count, ULONG* read, BOOL* end) override {
    ++reads;
    size_t n = std::min<size_t>(count, pos < data_.size() ? data_.size() - pos : 0);
    if (n) std::memcpy(buffer, data_.data() + pos, n);
    pos += n;
    *read = static_cast<ULONG>(n);
    *end = reportsEnd_ && pos >= data_.size();
    return S_OK;
  }
  ULONG refs = 1;
  int seeks = 0;
  int reads = 0;
  size_t pos = 0;

 private:
  std::string data_;
  bool reportsEnd_;
};

class FakeWriteStream final : public IPrintWriteStream {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IPrintWriteStream)) ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  HRESULT STDMETHODCALLTYPE WriteBytes(const void* buffer, ULONG count, ULONG* written) override {
    writes.push_back(count);
    if (FAILED(failure)) return failure;
    ULONG n = shortBy < count ? count - shortBy : 0;
    data.append(static_cast<const char*>(buffer), n);
    *written = n;
    return S_OK;
  }
  void STDMETHODCALLTYPE Close() override { ++closes; }
  ULONG refs = 1;
  std::vector<ULONG> writes;
  std::string data;
  HRESULT failure = S_OK;
  ULONG shortBy = 0;
  int closes = 0;
};

// Parses UTF-8 markup held in memory into the handler with a new SAX reader; the parse's result
// (E_FAIL when no reader can be made).
inline HRESULT ParseText(const std::string& markup, ISAXContentHandler* handler) {
  win::ComPtr<ISAXXMLReader> reader;
  if (FAILED(CoCreateInstance(CLSID_SAXXMLReader60, nullptr, CLSCTX_ALL, IID_ISAXXMLReader, reader.PutVoid())))
    return E_FAIL;
  reader->putContentHandler(handler);
  std::u16string wide = win::Utf8ToUtf16(markup);
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  HRESULT hr = reader->parse(v);
  VariantClear(&v);
  reader->putContentHandler(nullptr);
  return hr;
}

// A consumer that sends nothing and makes no part; it counts the parts asked of it.
class InertConsumer final : public IXpsDocumentConsumer {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override { return *out = nullptr, E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE SendXpsUnknown(IUnknown*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SendXpsDocument(IXpsDocument*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SendFixedDocumentSequence(IFixedDocumentSequence*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SendFixedDocument(IFixedDocument*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SendFixedPage(IFixedPage*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CloseSender() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetNewEmptyPart(LPCWSTR, REFIID, void**, IPrintWriteStream**) override {
    ++partsAsked;
    return E_NOTIMPL;
  }
  int partsAsked = 0;
};

}  // namespace xpsfw::test
