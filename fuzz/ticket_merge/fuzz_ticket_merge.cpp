// Fuzz target: MergePrintTicket over a base and a delta ticket. Input: one byte of scope, then the
// base ticket, a NUL byte, and the delta ticket. A merge that succeeds must give a ticket that
// loads again, as the next level's merge loads it.
#include "ticket/merge_print_ticket.h"

#include <win/comptr.h>
#include <win/msxml.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

win::ComPtr<IStream> StreamOf(const uint8_t* data, size_t size) {
  win::ComPtr<IStream> s;
  CreateStreamOnHGlobal(nullptr, TRUE, s.Put());
  ULONG written = 0;
  if (s && size) s->Write(data, static_cast<ULONG>(size), &written);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  if (!initialised || size < 1 || size > (1u << 16)) return 0;
  int scope = static_cast<int8_t>(data[0]) % 4;
  const uint8_t* rest = data + 1;
  size_t restSize = size - 1;
  const void* nul = std::memchr(rest, 0, restSize);
  size_t baseSize = nul ? static_cast<const uint8_t*>(nul) - rest : restSize;
  size_t deltaStart = nul ? baseSize + 1 : restSize;
  auto base = StreamOf(rest, baseSize);
  auto delta = StreamOf(rest + deltaStart, restSize - deltaStart);
  win::ComPtr<IStream> result;
  CreateStreamOnHGlobal(nullptr, TRUE, result.Put());
  BSTR error = nullptr;
  HRESULT hr = xpsfw::MergePrintTicket(base.Get(), delta.Get(), scope, result.Get(), &error);
  SysFreeString(error);
  if (hr != xpsfw::kMergeSucceeded) return 0;

  win::ComPtr<IXMLDOMDocument2> again;
  if (FAILED(CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                              again.PutVoid())))
    return 0;
  LARGE_INTEGER zero{};
  result->Seek(zero, STREAM_SEEK_SET, nullptr);
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_UNKNOWN;
  source.punkVal = result.Get();
  VARIANT_BOOL loaded = VARIANT_FALSE;
  again->load(source, &loaded);
  if (loaded != VARIANT_TRUE) __builtin_trap();  // a merged ticket that no longer parses
  return 0;
}
