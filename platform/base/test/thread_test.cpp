// Threads and waits: a suspended thread runs only once resumed, its handle is signalled when it
// ends, waits name events and threads together, priorities are recorded.
#include <win/error.h>
#include <win/sync.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// These tests start threads on small entry functions and observe them from outside through waits,
// exit codes, priorities and processor times. The entry functions report back through their exit
// code, and one also through this shared counter, which is atomic because it is raised on the new
// thread and read on the test's thread. Closed handles and handle values that were never issued
// are also passed in, and must be refused.
std::atomic<int> g_runs{0};

DWORD WINAPI CountAndReturn(LPVOID parameter) {
  ++g_runs;
  return static_cast<DWORD>(reinterpret_cast<uintptr_t>(parameter));
}

// Exit code 7 proves that the wait ended because the event was set; any other outcome of the wait
// gives 0.
DWORD WINAPI WaitForEvent(LPVOID event) {
  return WaitForSingleObject(static_cast<HANDLE>(event), INFINITE) == WAIT_OBJECT_0 ? 7 : 0;
}

TEST(Threads, SuspendedThreadRunsOnlyAfterResumeAndSignalsItsEnd) {
  // The counter is shared by every thread that runs CountAndReturn, including the one in the
  // priority test, so it starts from zero here.
  g_runs = 0;
  DWORD id = 0;
  HANDLE t = CreateThread(nullptr, 0, &CountAndReturn, reinterpret_cast<LPVOID>(42), CREATE_SUSPENDED, &id);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());
  EXPECT_EQ(WaitForSingleObject(t, 50), WAIT_TIMEOUT);
  EXPECT_EQ(g_runs, 0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  // ResumeThread returns the suspend count from before the call: 1 for the thread created
  // suspended, and 0 further down once it has ended.
  EXPECT_EQ(ResumeThread(t), 1u);
  EXPECT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_OBJECT_0);  // an ended thread stays signalled
  EXPECT_EQ(g_runs, 1);
  ASSERT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(ResumeThread(t), 0u);
  EXPECT_TRUE(CloseHandle(t));
  EXPECT_EQ(ResumeThread(t), static_cast<DWORD>(-1));
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_FAILED);
}

TEST(Threads, WaitsNameEventsAndThreadsTogether) {
  // The second argument selects manual reset: go stays set once signalled, while idle is reset by
  // the wait that takes it.
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE idle = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE t = CreateThread(nullptr, 0, &WaitForEvent, go, 0, nullptr);
  ASSERT_NE(t, nullptr);
  HANDLE both[] = {idle, t};
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 30), WAIT_TIMEOUT);
  SetEvent(go);
  // The result names the position in the array: idle at 0 is still unset, so the ended thread at 1
  // satisfies the wait.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 5000), WAIT_OBJECT_0 + 1);
  // Wait-all takes an auto-reset event only together with the others.
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 20), WAIT_TIMEOUT);
  SetEvent(idle);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(idle, 0), WAIT_TIMEOUT);  // reset by the wait
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, 7u);
  // go is still set and could satisfy the wait alone, yet one bad handle fails the whole call.
  HANDLE bad[] = {go, reinterpret_cast<HANDLE>(0x7FFF0)};
  EXPECT_EQ(WaitForMultipleObjects(2, bad, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForMultipleObjects(0, nullptr, FALSE, 0), WAIT_FAILED);
  for (HANDLE h : {go, idle, t}) CloseHandle(h);
}

TEST(Threads, PrioritiesAreRecordedPerThread) {
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
  ASSERT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL));
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_ABOVE_NORMAL);
  // Created while the current thread is above normal, so a normal reading shows that the new
  // thread did not copy its creator.
  HANDLE t = CreateThread(nullptr, 0, &CountAndReturn, nullptr, CREATE_SUSPENDED, nullptr);
  EXPECT_EQ(GetThreadPriority(t), THREAD_PRIORITY_NORMAL);  // not inherited
  EXPECT_TRUE(SetThreadPriority(t, THREAD_PRIORITY_LOWEST));
  EXPECT_EQ(GetThreadPriority(t), THREAD_PRIORITY_LOWEST);
  EXPECT_FALSE(SetThreadPriority(t, 9));
  EXPECT_EQ(GetThreadPriority(reinterpret_cast<HANDLE>(0x7FFF0)), THREAD_PRIORITY_ERROR_RETURN);
  // The suspended thread must be let run to its end before its handle is closed, or it would stay
  // suspended with no handle left to resume it.
  ResumeThread(t);
  WaitForSingleObject(t, 5000);
  CloseHandle(t);
  // Later tests may run on this same thread, so its priority goes back to normal.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
}

// Joins the two halves of the user time into one count of 100-ns units, so 300000 is 30 ms. Kernel
// time is left out, and a failed query reads as 0.
uint64_t UsedBy(HANDLE thread) {
  FILETIME c, e, k, u;
  if (!GetThreadTimes(thread, &c, &e, &k, &u)) return 0;
  return (static_cast<uint64_t>(u.dwHighDateTime) << 32) | u.dwLowDateTime;
}

// Spins until it has used 30 ms of processor time by its own account (bounded by 10 s).
DWORD WINAPI Spin(LPVOID) {
  const DWORD until = GetTickCount() + 10000;
  // volatile keeps the compiler from dropping the counting as work without effect.
  volatile unsigned n = 0;
  while (UsedBy(GetCurrentThread()) < 300000u && GetTickCount() < until) n = n + 1;
  return 0;
}

TEST(Threads, ProcessorTimeIsReportedWhileRunningAndAfterTheEnd) {
  HANDLE t = CreateThread(nullptr, 0, &Spin, nullptr, 0, nullptr);
  // The wait is longer than the 10 s after which Spin gives up, so a thread that never sees its
  // time grow still ends first.
  ASSERT_EQ(WaitForSingleObject(t, 15000), WAIT_OBJECT_0);
  FILETIME c, e, k, u;
  ASSERT_TRUE(GetThreadTimes(t, &c, &e, &k, &u));
  const uint64_t used = (static_cast<uint64_t>(u.dwHighDateTime) << 32) | u.dwLowDateTime;
  EXPECT_GE(used, 300000u);   // what the thread saw of itself
  // The upper bound is 5 s in 100-ns units.
  EXPECT_LT(used, 50000000u);  // and not the process's time
  EXPECT_EQ(UsedBy(t), used);  // kept after the end
  EXPECT_FALSE(GetThreadTimes(t, &c, &e, &k, nullptr));
  CloseHandle(t);
  EXPECT_FALSE(GetThreadTimes(t, &c, &e, &k, &u));
}

}  // namespace
