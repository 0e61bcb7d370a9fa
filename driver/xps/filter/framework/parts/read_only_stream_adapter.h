// ReadOnlyStreamAdapter: the IStream view of a part's IPrintReadStream, for readers that need
// to seek and to ask a stream its size. Reading and seeking go to the part's stream; everything
// that would change the stream is refused (E_NOTIMPL). The size is measured once, on the first
// Stat, by seeking to the end and back.
#pragma once

#include "core/com_object.h"

#include <win/print_streams.h>

namespace xpsfw {

class ReadOnlyStreamAdapter final : public ComObject<IStream> {
 public:
  // Throws CXDException: E_POINTER for a null stream, or the failure of CoFileTimeNow.
  explicit ReadOnlyStreamAdapter(IPrintReadStream* stream);

  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* read) override;
  HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG count, ULONG* written) override;
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER newSize) override;
  HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                                  ULARGE_INTEGER* written) override;
  HRESULT STDMETHODCALLTYPE Commit(DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Revert() override;
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override;

 private:
  ~ReadOnlyStreamAdapter() override;
  HRESULT MeasureSize(ULONGLONG* size);

  IPrintReadStream* stream_;
  ULONGLONG size_ = 0;  // 0: not measured yet
  FILETIME modified_{};
  FILETIME created_{};
  FILETIME accessed_{};
};

}  // namespace xpsfw
