// Global memory blocks: handles, locks, refusal of stale handles, overflow checks, failure
// injection.
#include <win/error.h>
#include <win/memory.h>
#include <plat/testing.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GlobalMemory, MoveableBlockIsZeroedAndReachedThroughLock) {
  size_t before = win::LiveBlockCount();
  uint64_t bytesBefore = win::LiveBlockBytes();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 580000);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(win::LiveBlockBytes(), bytesBefore + 580000);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_NE(static_cast<void*>(p), h);
  EXPECT_EQ(GlobalSize(h), 580000u);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[579999], 0);
  EXPECT_FALSE(GlobalUnlock(h));  // the last unlock reports FALSE with NO_ERROR
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  EXPECT_EQ(GlobalFree(h), nullptr);
  EXPECT_EQ(win::LiveBlockCount(), before);
  EXPECT_EQ(win::LiveBlockBytes(), bytesBefore);
}

TEST(GlobalMemory, StaleAndForeignHandlesAreRefused) {
  HGLOBAL h = GlobalAlloc(GPTR, 16);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalLock(h), h);  // a fixed block is its own pointer
  EXPECT_EQ(GlobalFree(h), nullptr);
  EXPECT_EQ(GlobalFree(h), h);  // a second free is refused, not a double free
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  int local = 0;
  EXPECT_EQ(GlobalLock(&local), nullptr);
  HGLOBAL m = GlobalAlloc(GHND, 8);
  void* inner = GlobalLock(m);
  EXPECT_EQ(GlobalFree(inner), inner);  // a moveable block's pointer is not its handle
  GlobalUnlock(m);
  EXPECT_EQ(GlobalFree(m), nullptr);
}

// GlobalHandle leads from a block's pointer back to its handle, also after a moveable block
// moved, and refuses pointers it did not hand out.
TEST(GlobalMemory, HandleOfAPointer) {
  HGLOBAL fixed = GlobalAlloc(GPTR, 16);
  EXPECT_EQ(GlobalHandle(fixed), fixed);
  HGLOBAL m = GlobalAlloc(GHND, 8);
  EXPECT_EQ(GlobalHandle(GlobalLock(m)), m);
  GlobalUnlock(m);
  ASSERT_EQ(GlobalReAlloc(m, 1 << 20, GMEM_MOVEABLE), m);
  EXPECT_EQ(GlobalHandle(GlobalLock(m)), m);
  GlobalUnlock(m);
  int local = 0;
  EXPECT_EQ(GlobalHandle(&local), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GlobalFree(m), nullptr);
  EXPECT_EQ(GlobalFree(fixed), nullptr);
}

TEST(GlobalMemory, FailureInjectionAndOverflowChecks) {
  plat::testing::FailAllocation(2);
  HGLOBAL a = GlobalAlloc(GPTR, 4);
  HGLOBAL b = GlobalAlloc(GPTR, 4);
  HGLOBAL c = GlobalAlloc(GPTR, 4);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_NE(c, nullptr);
  GlobalFree(a);
  GlobalFree(c);
  EXPECT_EQ(GlobalAlloc(GPTR, 0xFFFFFFF0u), nullptr);

  uint32_t r = 0;
  EXPECT_TRUE(win::CheckedMulAdd(1000, 148, 148, &r));
  EXPECT_EQ(r, 148148u);
  EXPECT_FALSE(win::CheckedMul(0x10000, 0x10000, &r));
  EXPECT_FALSE(win::CheckedMulAdd(0xFFFFFFFFu, 1, 1, &r));
}

}  // namespace
