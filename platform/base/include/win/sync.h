// Critical sections, events, and the system clock and version.
#pragma once

#include <win/types.h>

// A critical section is recursive, as on Windows. The storage is opaque to the system's code.
struct CRITICAL_SECTION {
  void* impl;
  DWORD reserved[5];
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};
struct OSVERSIONINFOEXW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};
static_assert(sizeof(OSVERSIONINFOW) == 276 && sizeof(OSVERSIONINFOEXW) == 284);
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

#define WAIT_OBJECT_0 0u
#define WAIT_TIMEOUT 258u
#define WAIT_FAILED 0xFFFFFFFFu

extern "C" {
PLATAPI void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION cs);
PLATAPI void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION cs);
PLATAPI void WINAPI EnterCriticalSection(LPCRITICAL_SECTION cs);
PLATAPI void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION cs);
PLATAPI BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION cs);

PLATAPI HANDLE WINAPI CreateEventW(void* attributes, BOOL manualReset, BOOL initialState,
                                   LPCWSTR name);
PLATAPI BOOL WINAPI SetEvent(HANDLE event);
PLATAPI BOOL WINAPI ResetEvent(HANDLE event);
PLATAPI DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds);
PLATAPI BOOL WINAPI CloseHandle(HANDLE handle);

PLATAPI DWORD WINAPI GetTickCount();
PLATAPI DWORD WINAPI timeGetTime();
PLATAPI void WINAPI Sleep(DWORD milliseconds);
PLATAPI void WINAPI GetLocalTime(SYSTEMTIME* time);
PLATAPI void WINAPI GetSystemTime(SYSTEMTIME* time);
PLATAPI DWORD WINAPI GetCurrentThreadId();
PLATAPI DWORD WINAPI GetCurrentProcessId();
// The Windows version the layer reports (setting VLDR_WINVER, "major.minor[.build][/sp][!9x]",
// default 6.1.7601/1; "!9x" reports the Windows 9x platform instead of NT). Either record form is accepted, chosen by dwOSVersionInfoSize.
PLATAPI BOOL WINAPI GetVersionExW(OSVERSIONINFOW* info);
// a * b / c in 64-bit precision, rounded half away from zero; -1 when c is 0 or the result does
// not fit in 32 bits.
PLATAPI int WINAPI MulDiv(int a, int b, int c);
}

namespace win {
// Holds a critical section for a scope.
class ScopedLock {
 public:
  explicit ScopedLock(CRITICAL_SECTION* cs) : cs_(cs) { EnterCriticalSection(cs_); }
  ~ScopedLock() { LeaveCriticalSection(cs_); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  CRITICAL_SECTION* cs_;
};
}  // namespace win
