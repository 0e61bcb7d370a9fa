// Critical sections, events, threads and waits, and the system clock and version.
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
#define MAXIMUM_WAIT_OBJECTS 64

// Threads.
#define CREATE_SUSPENDED 0x00000004u
#define STILL_ACTIVE 259u
#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF
using LPTHREAD_START_ROUTINE = DWORD(WINAPI*)(LPVOID);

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
// Events and threads can be waited for; a thread is signalled once it has ended.
PLATAPI DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
PLATAPI BOOL WINAPI CloseHandle(HANDLE handle);

// A thread runs `start(parameter)`; with CREATE_SUSPENDED it waits for ResumeThread first. The
// stack size is taken as a hint and the attributes are not used. A priority is recorded (the
// layer does not change the host's scheduling): a new thread starts at THREAD_PRIORITY_NORMAL.
PLATAPI HANDLE WINAPI CreateThread(void* attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                                   LPVOID parameter, DWORD flags, DWORD* threadId);
// Lowers the suspend count; returns the count before the call, or (DWORD)-1 for a bad handle.
PLATAPI DWORD WINAPI ResumeThread(HANDLE thread);
// The pseudo-handle of the calling thread (not closed, not waitable).
PLATAPI HANDLE WINAPI GetCurrentThread();
PLATAPI int WINAPI GetThreadPriority(HANDLE thread);
PLATAPI BOOL WINAPI SetThreadPriority(HANDLE thread, int priority);
// STILL_ACTIVE while the thread runs, then the value its start routine returned.
PLATAPI BOOL WINAPI GetExitCodeThread(HANDLE thread, DWORD* exitCode);
// The processor time a thread made by CreateThread has used so far (kernel and user time in
// 100 ns units; the host reports them together, so all of it is given as user time). Creation
// and exit times are not kept (zero).
PLATAPI BOOL WINAPI GetThreadTimes(HANDLE thread, FILETIME* creation, FILETIME* exit, FILETIME* kernel,
                                   FILETIME* user);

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
