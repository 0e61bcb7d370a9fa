// The COM file-time clock.
#include <win/com.h>

#include <chrono>

extern "C" {
HRESULT WINAPI CoFileTimeNow(FILETIME* time) {
  if (!time) return E_INVALIDARG;
  // 100-ns intervals between 1601-01-01 and 1970-01-01.
  constexpr uint64_t kEpochDelta = 116444736000000000ull;
  auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // The count is in nanoseconds, so dividing by 100 gives file-time ticks: one second past 1970
  // adds 10,000,000 to the delta. The sum is then split into two 32-bit halves.
  uint64_t ticks = kEpochDelta + static_cast<uint64_t>(since1970.count() / 100);
  time->dwLowDateTime = static_cast<DWORD>(ticks);
  time->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return S_OK;
}
}
