// HRESULTs of the watermark's text services: the last error of a failed platform call.
#pragma once

#include <win/error.h>
#include <win/hresult.h>

namespace xpswmk {

// The last error as an HRESULT; E_FAIL when the call set none.
inline HRESULT LastErrorResult() {
  DWORD error = GetLastError();
  return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

}  // namespace xpswmk
