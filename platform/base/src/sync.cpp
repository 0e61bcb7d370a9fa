// Critical sections, events, clocks and the reported Windows version.
#include <win/error.h>
#include <win/sync.h>
#include <win/text.h>
#include <plat/handles.h>
#include <plat/waitable.h>
#include <plat/settings.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>
#include <sys/syscall.h>
#include <unistd.h>

// The mutex itself is on the heap and the structure carries just a pointer to it, so its size does
// not depend on the C++ library.
static_assert(sizeof(CRITICAL_SECTION) == 24, "CRITICAL_SECTION keeps its Win32 size");

extern "C" {

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION cs) {
  std::memset(cs, 0, sizeof *cs);
  // Recursive, because Win32 lets the owning thread enter again; each successful enter needs its
  // own leave by that thread.
  cs->impl = new std::recursive_mutex();
}

// No thread may hold the section or wait for it here. Afterwards it has no mutex, so it must be
// initialised again before it is entered.
void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION cs) {
  delete static_cast<std::recursive_mutex*>(cs->impl);
  cs->impl = nullptr;
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION cs) {
  static_cast<std::recursive_mutex*>(cs->impl)->lock();
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION cs) {
  static_cast<std::recursive_mutex*>(cs->impl)->unlock();
}

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
  return static_cast<std::recursive_mutex*>(cs->impl)->try_lock() ? TRUE : FALSE;
}

}  // extern "C"

namespace {

// Never destroyed: a module detached at the end of the process may still set an event.
std::mutex g_dispatcher;
// One condition variable serves all waiting threads, whatever they wait for; g_dispatcher is its
// mutex and guards the state of the objects.
std::condition_variable& g_waiters = *new std::condition_variable();

struct Event : plat::Waitable {
  int Kind() const override { return plat::kKindEvent; }
  bool Signalled() const override { return signalled; }
  // Runs when a wait is satisfied. An auto-reset event is consumed here, so one SetEvent lets one
  // waiter through; a manual one stays set until ResetEvent.
  void Acquire() override {
    if (!manual) signalled = false;
  }
  bool manual = false;
  bool signalled = false;
};

BOOL SetEventState(HANDLE event, bool state) {
  auto e = plat::Lookup<Event>(event, plat::kKindEvent);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The state is changed under the dispatcher lock, because waiting threads read it there.
  plat::SignalWaiters([&] { e->signalled = state; });
  return TRUE;
}

}  // namespace

namespace plat {

// Making the change under the lock means a waiter cannot test the old state and then sleep through
// the notification. All waiters are woken, since any of them may be waiting for this object, and
// each tests its own condition again. The change must not call back into SignalWaiters or
// WaitForObjects: the mutex is not recursive.
void SignalWaiters(const std::function<void()>& change) {
  {
    std::lock_guard<std::mutex> g(g_dispatcher);
    if (change) change();
  }
  g_waiters.notify_all();
}

DWORD WaitForObjects(const HANDLE* handles, DWORD count, bool all, DWORD milliseconds,
                     const std::function<bool()>& extra) {
  // An empty handle list is accepted only with an extra condition, as otherwise nothing could end
  // the wait.
  if (count > MAXIMUM_WAIT_OBJECTS || (count == 0 && !extra) || (count && !handles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // Shared ownership keeps the objects alive for the whole wait, even if another thread closes a
  // handle meanwhile.
  std::vector<std::shared_ptr<Waitable>> objects;
  for (DWORD i = 0; i < count; ++i) {
    auto w = std::dynamic_pointer_cast<Waitable>(LookupAnyHandle(handles[i]));
    if (!w) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    objects.push_back(std::move(w));
  }
  DWORD result = WAIT_TIMEOUT;
  // Runs with g_dispatcher held, so testing the objects and acquiring them is one step to other
  // threads. The extra condition runs under the lock too and must not take it again.
  auto satisfied = [&] {
    if (all && count) {
      // Nothing is acquired until every object is signalled, so a wait for all that times out has
      // consumed no event.
      if (std::all_of(objects.begin(), objects.end(), [](const auto& o) { return o->Signalled(); })) {
        for (auto& o : objects) o->Acquire();
        result = WAIT_OBJECT_0;
        return true;
      }
    } else {
      // The lowest signalled index wins and only that object is acquired: with handles 1 and 2
      // both set, the result is WAIT_OBJECT_0 + 1 and handle 2 stays set.
      for (DWORD i = 0; i < count; ++i)
        if (objects[i]->Signalled()) {
          objects[i]->Acquire();
          result = WAIT_OBJECT_0 + i;
          return true;
        }
    }
    // Tested after the handles, and reported as the index just past them: with three handles that
    // is WAIT_OBJECT_0 + 3.
    if (extra && extra()) {
      result = WAIT_OBJECT_0 + count;
      return true;
    }
    return false;
  };
  std::unique_lock<std::mutex> g(g_dispatcher);
  // A timeout of 0 tests the condition once and returns without sleeping for a signal.
  if (milliseconds == INFINITE) {
    g_waiters.wait(g, satisfied);
  } else if (!g_waiters.wait_for(g, std::chrono::milliseconds(milliseconds), satisfied)) {
    return WAIT_TIMEOUT;
  }
  return result;
}

}  // namespace plat

extern "C" {

HANDLE WINAPI CreateEventW(void*, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  if (name) {
    SetLastError(ERROR_NOT_SUPPORTED);  // named events are not used by the system
    return nullptr;
  }
  auto e = std::make_shared<Event>();
  e->manual = manualReset != FALSE;
  e->signalled = initialState != FALSE;
  return plat::RegisterHandle(e);
}

BOOL WINAPI SetEvent(HANDLE event) { return SetEventState(event, true); }
BOOL WINAPI ResetEvent(HANDLE event) { return SetEventState(event, false); }

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  return plat::WaitForObjects(&handle, 1, false, milliseconds, nullptr);
}

DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  if (count == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  return plat::WaitForObjects(handles, count, waitAll != FALSE, milliseconds, nullptr);
}

BOOL WINAPI CloseHandle(HANDLE handle) {
  if (!plat::CloseKernelHandle(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

DWORD WINAPI GetTickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Counted in 64 bits and then cut to 32, so the result wraps to 0 after about 49.7 days.
  // Unsigned subtraction of two readings still gives the right interval across one wrap.
  uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<DWORD>(ms);
}

// Seconds and milliseconds come from the same clock reading, so they belong together. The C fields
// count years from 1900 and months from 0, hence the two corrections.
static void FillTime(SYSTEMTIME* t, bool local) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm parts{};
  time_t secs = ts.tv_sec;
  if (local) localtime_r(&secs, &parts); else gmtime_r(&secs, &parts);
  t->wYear = static_cast<WORD>(parts.tm_year + 1900);
  t->wMonth = static_cast<WORD>(parts.tm_mon + 1);
  t->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  t->wDay = static_cast<WORD>(parts.tm_mday);
  t->wHour = static_cast<WORD>(parts.tm_hour);
  t->wMinute = static_cast<WORD>(parts.tm_min);
  t->wSecond = static_cast<WORD>(parts.tm_sec);
  t->wMilliseconds = static_cast<WORD>(ts.tv_nsec / 1000000);
}

void WINAPI GetLocalTime(SYSTEMTIME* time) { if (time) FillTime(time, true); }
void WINAPI GetSystemTime(SYSTEMTIME* time) { if (time) FillTime(time, false); }

DWORD WINAPI GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }
DWORD WINAPI GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

BOOL WINAPI GetVersionExW(OSVERSIONINFOW* info) {
  // The caller states which structure it passed through the size field; no other size is accepted
  // and nothing is written on failure.
  if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) &&
                info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // "major.minor[.build][/servicepack][!9x]": the trailing "!9x" reports the Windows 9x platform
  // (VER_PLATFORM_WIN32_WINDOWS) instead of NT.
  std::string v = plat::SettingOr("WINVER", "6.1.7601/1");
  // The mark counts only at the very end: in "4.10.2222!9x" it is found at 9, and 9 + 3 is the
  // length 12. It is cut off before the numbers are read.
  const size_t platformMark = v.rfind("!9x");
  const bool windows9x = platformMark != std::string::npos && platformMark + 3 == v.size();
  if (windows9x) v.resize(platformMark);
  unsigned major = 6, minor = 1, build = 7601, sp = 1;
  // Scanning stops at the first part that does not fit: "5.1/3" yields two numbers, so the build
  // becomes 0 rather than keeping its default, and the service pack is 3.
  int n = std::sscanf(v.c_str(), "%u.%u.%u", &major, &minor, &build);
  if (n < 3) build = 0;
  auto slash = v.find('/');
  sp = slash == std::string::npos ? 0 : static_cast<unsigned>(std::strtoul(v.c_str() + slash + 1, nullptr, 10));
  // Saved first because the memset clears the size field along with the rest.
  DWORD size = info->dwOSVersionInfoSize;
  std::memset(info, 0, size);
  info->dwOSVersionInfoSize = size;
  info->dwMajorVersion = major;
  info->dwMinorVersion = minor;
  info->dwBuildNumber = build;
  info->dwPlatformId = windows9x ? VER_PLATFORM_WIN32_WINDOWS : VER_PLATFORM_WIN32_NT;
  if (sp) win::FormatW(info->szCSDVersion, 128, u"Service Pack %u", sp);
  if (size == sizeof(OSVERSIONINFOEXW)) {
    auto* ex = reinterpret_cast<OSVERSIONINFOEXW*>(info);
    ex->wServicePackMajor = static_cast<WORD>(sp);
  }
  return TRUE;
}

// Multiplies in 64 bits and rounds halves away from zero by working on magnitudes: 7 * 3 / 2 is
// (21 + 1) / 2 = 11, and -7 * 3 / 2 is -11.
int WINAPI MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t product = static_cast<int64_t>(a) * b;
  int64_t divisor = c;
  bool negative = (product < 0) != (divisor < 0);
  uint64_t magnitude = static_cast<uint64_t>(product < 0 ? -product : product);
  uint64_t d = static_cast<uint64_t>(divisor < 0 ? -divisor : divisor);
  uint64_t q = (magnitude + d / 2) / d;
  // The negative range reaches one further than the positive. A quotient outside it gives -1,
  // which can also be an ordinary result.
  if (q > (negative ? 2147483648ull : 2147483647ull)) return -1;
  return negative ? static_cast<int>(-static_cast<int64_t>(q)) : static_cast<int>(q);
}

}  // extern "C"
