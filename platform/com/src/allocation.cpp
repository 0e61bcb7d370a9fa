// Task memory (CoTaskMemAlloc and friends) and the shared allocator of the COM stand-in: one
// bound on block sizes and one failure-injection counter for BSTRs and task memory alike.
#include "allocation.h"

#include <win/com.h>
#include <plat/com_testing.h>

#include <atomic>
#include <cstdlib>

namespace com_impl {
namespace {
std::atomic<unsigned> g_failNth{0};

bool ShouldFail(size_t bytes) {
  if (bytes > kMaxBlock) return true;
  unsigned n = g_failNth.load();
  while (n != 0) {
    if (g_failNth.compare_exchange_weak(n, n - 1)) return n == 1;
  }
  return false;
}
}  // namespace

void* AllocateBlock(size_t bytes) {
  if (ShouldFail(bytes)) return nullptr;
  return std::malloc(bytes ? bytes : 1);
}

void* ReallocateBlock(void* block, size_t bytes) {
  if (ShouldFail(bytes)) return nullptr;
  return std::realloc(block, bytes ? bytes : 1);
}

void FreeBlock(void* block) { std::free(block); }
}  // namespace com_impl

namespace plat::testing {
void FailComAllocation(unsigned nth) { com_impl::g_failNth.store(nth); }
}  // namespace plat::testing

extern "C" {
LPVOID WINAPI CoTaskMemAlloc(SIZE_T bytes) { return com_impl::AllocateBlock(bytes); }

LPVOID WINAPI CoTaskMemRealloc(LPVOID block, SIZE_T bytes) {
  if (!block) return com_impl::AllocateBlock(bytes);
  if (bytes == 0) {
    com_impl::FreeBlock(block);
    return nullptr;
  }
  return com_impl::ReallocateBlock(block, bytes);
}

void WINAPI CoTaskMemFree(LPVOID block) { com_impl::FreeBlock(block); }
}
