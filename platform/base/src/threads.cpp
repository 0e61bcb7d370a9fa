// Threads: made suspended or running, resumed, waited for through their handles, with their
// exit codes and recorded priorities.
//
// The host thread behind a handle is detached: the thread object lives on in the handle table
// and in the running thread itself, so closing the handle of a running thread is harmless, as it
// is on the system.
#include <win/error.h>
#include <win/sync.h>
#include <plat/waitable.h>

#include <exception>
#include <pthread.h>
#include <time.h>
#include <memory>
#include <thread>

namespace {

struct Thread : plat::Waitable {
  int Kind() const override { return plat::kKindThread; }
  bool Signalled() const override { return ended; }
  // Guarded by the dispatcher lock.
  DWORD suspendCount = 0;
  bool ended = false;
  bool started = false;
  DWORD exitCode = STILL_ACTIVE;
  DWORD id = 0;
  int priority = THREAD_PRIORITY_NORMAL;
  clockid_t clock{};       // the host thread's processor clock while it runs
  uint64_t cpuAtEnd = 0;   // nanoseconds, taken by the thread as it ends
};

uint64_t Nanoseconds(clockid_t clock) {
  timespec ts{};
  if (clock_gettime(clock, &ts) != 0) return 0;
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

// The object of a thread made here, on that thread; a thread the layer did not make keeps its
// priority in `t_priority`.
thread_local std::shared_ptr<Thread> t_self;
thread_local int t_priority = THREAD_PRIORITY_NORMAL;

const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));

std::shared_ptr<Thread> ThreadOf(HANDLE handle) {
  if (handle == kCurrentThread) return t_self;
  return plat::Lookup<Thread>(handle, plat::kKindThread);
}

bool Known(HANDLE handle) { return handle == kCurrentThread || ThreadOf(handle) != nullptr; }

}  // namespace

extern "C" {

HANDLE WINAPI CreateThread(void*, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                           DWORD* threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto t = std::make_shared<Thread>();
  t->suspendCount = (flags & CREATE_SUSPENDED) ? 1 : 0;
  HANDLE handle = plat::RegisterHandle(t);
  try {
    std::thread([t, start, parameter] {
      t_self = t;
      clockid_t clock{};
      pthread_getcpuclockid(pthread_self(), &clock);
      plat::SignalWaiters([&] {
        t->id = GetCurrentThreadId();
        t->clock = clock;
        t->started = true;
      });
      // A suspended thread waits here for ResumeThread.
      plat::WaitForObjects(nullptr, 0, false, INFINITE, [&] { return t->suspendCount == 0; });
      DWORD code = start(parameter);
      const uint64_t used = Nanoseconds(CLOCK_THREAD_CPUTIME_ID);
      plat::SignalWaiters([&] {
        t->cpuAtEnd = used;
        t->exitCode = code;
        t->ended = true;
      });
      t_self.reset();
    }).detach();
  } catch (const std::exception&) {
    CloseHandle(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // The thread's id is known once the host thread runs.
  plat::WaitForObjects(nullptr, 0, false, INFINITE, [&] { return t->started; });
  if (threadId) *threadId = t->id;
  return handle;
}

DWORD WINAPI ResumeThread(HANDLE thread) {
  auto t = ThreadOf(thread);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  DWORD before = 0;
  plat::SignalWaiters([&] {
    before = t->suspendCount;
    if (t->suspendCount) --t->suspendCount;
  });
  return before;
}

HANDLE WINAPI GetCurrentThread() { return kCurrentThread; }

int WINAPI GetThreadPriority(HANDLE thread) {
  if (!Known(thread)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return THREAD_PRIORITY_ERROR_RETURN;
  }
  auto t = ThreadOf(thread);
  if (!t) return t_priority;
  int priority = 0;
  plat::SignalWaiters([&] { priority = t->priority; });
  return priority;
}

BOOL WINAPI SetThreadPriority(HANDLE thread, int priority) {
  if (!Known(thread)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const bool valid = (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST) ||
                     priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL;
  if (!valid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto t = ThreadOf(thread);
  if (!t) {
    t_priority = priority;
    return TRUE;
  }
  plat::SignalWaiters([&] { t->priority = priority; });
  return TRUE;
}

BOOL WINAPI GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
  auto t = thread == kCurrentThread ? t_self : plat::Lookup<Thread>(thread, plat::kKindThread);
  if (!exitCode || (!t && thread != kCurrentThread)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!t) {
    *exitCode = STILL_ACTIVE;
    return TRUE;
  }
  plat::SignalWaiters([&] { *exitCode = t->exitCode; });
  return TRUE;
}

BOOL WINAPI GetThreadTimes(HANDLE thread, FILETIME* creation, FILETIME* exit, FILETIME* kernel, FILETIME* user) {
  auto t = ThreadOf(thread);
  if (!t || !creation || !exit || !kernel || !user) {
    SetLastError(t ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  uint64_t used = 0;
  plat::SignalWaiters([&] {
    // The clock is read under the dispatcher lock, so the thread cannot end meanwhile.
    used = t->ended ? t->cpuAtEnd : Nanoseconds(t->clock);
  });
  const uint64_t ticks = used / 100;
  *creation = *exit = *kernel = FILETIME{0, 0};
  *user = FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  return TRUE;
}

}  // extern "C"
