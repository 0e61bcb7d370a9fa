// The read-only IStream view of a part's read stream.
#include "parts/read_only_stream_adapter.h"

#include "core/xd_exception.h"

#include <cstring>

namespace xpsfw {
namespace {
constexpr char16_t kStreamName[] = u"PrintReadStream";
constexpr DWORD kModeRead = 0x20;  // STGM_SHARE_DENY_WRITE, read access
}  // namespace

ReadOnlyStreamAdapter::ReadOnlyStreamAdapter(IPrintReadStream* stream)
    : ComObject<IStream>(IID_IStream), stream_(stream) {
  if (!stream_) throw CXDException(E_POINTER);
  ThrowIfFailed(CoFileTimeNow(&modified_));
  ThrowIfFailed(CoFileTimeNow(&created_));
  ThrowIfFailed(CoFileTimeNow(&accessed_));
  stream_->AddRef();
}

ReadOnlyStreamAdapter::~ReadOnlyStreamAdapter() { stream_->Release(); }

HRESULT ReadOnlyStreamAdapter::Read(void* buffer, ULONG count, ULONG* read) {
  if (!buffer || !read) return E_POINTER;
  if (HRESULT hr = CoFileTimeNow(&accessed_); FAILED(hr)) return hr;
  *read = 0;
  if (count == 0) return S_OK;
  BOOL endOfFile = FALSE;
  return stream_->ReadBytes(buffer, count, read, &endOfFile);
}

HRESULT ReadOnlyStreamAdapter::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
  ULONGLONG position = 0;
  HRESULT hr = stream_->Seek(move.QuadPart, origin, &position);
  if (newPosition) newPosition->QuadPart = position;
  return hr;
}

HRESULT ReadOnlyStreamAdapter::MeasureSize(ULONGLONG* size) {
  if (size_ == 0) {
    ULONGLONG position = 0, end = 0, back = 0;
    HRESULT hr = stream_->Seek(0, STREAM_SEEK_CUR, &position);
    if (FAILED(hr)) return hr;
    hr = stream_->Seek(0, STREAM_SEEK_END, &end);
    if (FAILED(hr)) return hr;
    hr = stream_->Seek(static_cast<LONGLONG>(position), STREAM_SEEK_SET, &back);
    if (FAILED(hr)) return hr;
    size_ = end;
  }
  *size = size_;
  return S_OK;
}

HRESULT ReadOnlyStreamAdapter::Stat(STATSTG* stat, DWORD flags) {
  if (!stat) return E_POINTER;
  std::memset(stat, 0, sizeof *stat);
  ULONGLONG size = 0;
  if (HRESULT hr = MeasureSize(&size); FAILED(hr)) return hr;
  stat->cbSize.QuadPart = size;
  HRESULT result = S_OK;
  if (flags != STATFLAG_NONAME) {
    stat->pwcsName = static_cast<LPOLESTR>(CoTaskMemAlloc(sizeof kStreamName));
    if (stat->pwcsName) std::memcpy(stat->pwcsName, kStreamName, sizeof kStreamName);
    else result = E_OUTOFMEMORY;
  }
  stat->type = STGTY_STREAM;
  stat->mtime = modified_;
  stat->ctime = created_;
  stat->atime = accessed_;
  stat->grfMode = kModeRead;
  stat->grfLocksSupported = LOCK_WRITE;
  stat->grfStateBits = 0;
  return result;
}

HRESULT ReadOnlyStreamAdapter::Write(const void*, ULONG, ULONG*) { return E_NOTIMPL; }
HRESULT ReadOnlyStreamAdapter::SetSize(ULARGE_INTEGER) { return E_NOTIMPL; }
HRESULT ReadOnlyStreamAdapter::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) { return E_NOTIMPL; }
HRESULT ReadOnlyStreamAdapter::Commit(DWORD) { return E_NOTIMPL; }
HRESULT ReadOnlyStreamAdapter::Revert() { return E_NOTIMPL; }
HRESULT ReadOnlyStreamAdapter::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return E_NOTIMPL; }
HRESULT ReadOnlyStreamAdapter::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return E_NOTIMPL; }
HRESULT ReadOnlyStreamAdapter::Clone(IStream**) { return E_NOTIMPL; }

}  // namespace xpsfw
