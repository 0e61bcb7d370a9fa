// The ISequentialStream view of a part's read stream.
#include "parts/sequential_stream_adapter.h"

#include <memory>
#include <new>

namespace xpsfw {

SequentialStreamAdapter::SequentialStreamAdapter(IPrintReadStream* stream) : stream_(stream) {
  stream_->AddRef();
}

SequentialStreamAdapter::~SequentialStreamAdapter() { stream_->Release(); }

HRESULT SequentialStreamAdapter::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_ISequentialStream)) {
    *out = static_cast<ISequentialStream*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

ULONG SequentialStreamAdapter::AddRef() { return static_cast<ULONG>(++refs_); }

ULONG SequentialStreamAdapter::Release() {
  LONG left = --refs_;
  // The destructor is private, so the object frees itself through a temporary unique_ptr whose
  // deleter is a friend. The count was copied to left beforehand because no member may be touched
  // after this statement.
  if (left == 0) std::unique_ptr<SequentialStreamAdapter>{this};
  return static_cast<ULONG>(left);
}

HRESULT SequentialStreamAdapter::Read(void* buffer, ULONG count, ULONG* read) {
  // Cleared first, so that a caller does not see a stale count if the stream fails without setting
  // one.
  if (read) *read = 0;
  BOOL endOfFile = FALSE;
  return stream_->ReadBytes(buffer, count, read, &endOfFile);
}

HRESULT SequentialStreamAdapter::Write(const void*, ULONG, ULONG*) { return E_NOTIMPL; }

HRESULT NewSequentialStreamAdapter(IPrintReadStream* stream, ISequentialStream** adapter) {
  if (!adapter) return E_POINTER;
  *adapter = nullptr;
  if (!stream) return E_POINTER;
  // make_unique gives an adapter whose count is already 1, and release() hands that one reference
  // to the caller without an AddRef.
  try {
    *adapter = std::make_unique<SequentialStreamAdapter>(stream).release();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT ParseSequentialStream(ISAXXMLReader* reader, ISequentialStream* stream) {
  if (!reader || !stream) return E_POINTER;
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_UNKNOWN;
  // The variant borrows the caller's reference. It is therefore not cleared afterwards, since
  // VariantClear would release a reference this function does not own.
  source.punkVal = stream;
  HRESULT hr = reader->parse(source);
  // Done after a failed parse too, so the reader does not hold on to the handler. The result of
  // this call is dropped, which keeps hr the parse's own.
  reader->putContentHandler(nullptr);
  return hr;
}

}  // namespace xpsfw
