// Global, local and virtual memory. Every block is recorded in a table, so that a stale or forged
// handle is refused with ERROR_INVALID_HANDLE, and tests can make allocations fail.
#include <algorithm>
#include <win/error.h>
#include <win/memory.h>
#include <plat/testing.h>

#include "address_map.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// The global, local and virtual calls share one allocator and two tables, both guarded by g_lock:
// one keyed by data address, one leading from a moveable block's handle to that address. Allocate
// enters a block, Find resolves a handle or fixed pointer for the calls that use it, and Free
// takes it out. A moveable block has an entry in both tables, so both must change under one hold
// of the lock.
struct Block {
  void* data;
  SIZE_T size;
  bool moveable;
  unsigned locks;
  uintptr_t handle;  // a moveable block's handle; 0 for a fixed block
};

std::mutex g_lock;
// Keyed by data pointer; moveable blocks are also reachable through their handle.
plat_detail::AddressMap<Block>& Blocks() {
  // Never deleted, so static objects that free memory while the program ends still find the table.
  static plat_detail::AddressMap<Block>& m = *new plat_detail::AddressMap<Block>();
  return m;
}
plat_detail::AddressMap<uintptr_t>& Handles() {  // handle -> data pointer
  static plat_detail::AddressMap<uintptr_t>& m = *new plat_detail::AddressMap<uintptr_t>();
  return m;
}
// Handles go 0x10000004, 0x1000000C and so on, never a multiple of 8. Pointers from malloc are
// aligned to at least 8 on the usual platforms, so Find can try the handles first without
// mistaking a pointer for one.
uintptr_t g_nextHandle = 0x10000004;
std::atomic<unsigned> g_failNth{0};
std::atomic<uint32_t> g_failFrom{0};

// The size threshold is tested first and leaves the countdown alone. With g_failNth at 3, two
// calls pass (leaving 2, then 1), the third fails and resets it to 0, and later calls pass.
bool ShouldFail(SIZE_T bytes) {
  uint32_t from = g_failFrom.load();
  if (from && bytes >= from) return true;
  unsigned n = g_failNth.load();
  if (n == 0) return false;
  if (n == 1) {
    g_failNth.store(0);
    return true;
  }
  g_failNth.store(n - 1);
  return false;
}

void* RawAlloc(SIZE_T bytes, bool zero) {
  // A block of zero bytes is still a distinct block.
  size_t n = bytes ? bytes : 1;
  return zero ? std::calloc(1, n) : std::malloc(n);
}

// Finds the block of a handle or fixed pointer; caller holds the lock.
Block* Find(HGLOBAL mem, uintptr_t* key) {
  const uintptr_t* viaHandle = Handles().Find(reinterpret_cast<uintptr_t>(mem));
  const uintptr_t k = viaHandle ? *viaHandle : reinterpret_cast<uintptr_t>(mem);
  Block* block = Blocks().Find(k);
  if (!block) return nullptr;
  if (!viaHandle && block->moveable) return nullptr;  // a moveable block's pointer is not its handle
  if (key) *key = k;
  return block;
}

HGLOBAL Allocate(UINT flags, SIZE_T bytes) {
  if (bytes > 0x7FFF0000u || ShouldFail(bytes)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  void* data = RawAlloc(bytes, (flags & GMEM_ZEROINIT) != 0);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  bool moveable = (flags & GMEM_MOVEABLE) != 0;
  std::lock_guard<std::mutex> g(g_lock);
  if (!moveable) {
    Blocks()[reinterpret_cast<uintptr_t>(data)] = Block{data, bytes, false, 0, 0};
    return data;
  }
  // The caller gets this number, not the address; GlobalLock turns it into a pointer.
  uintptr_t h = g_nextHandle;
  g_nextHandle += 8;
  Blocks()[reinterpret_cast<uintptr_t>(data)] = Block{data, bytes, true, 0, h};
  Handles()[h] = reinterpret_cast<uintptr_t>(data);
  return reinterpret_cast<HGLOBAL>(h);
}

// Returns null on success and mem itself on failure; freeing null succeeds.
HGLOBAL Free(HGLOBAL mem) {
  if (!mem) return nullptr;
  void* data = nullptr;
  {
    std::lock_guard<std::mutex> g(g_lock);
    uintptr_t key = 0;
    Block* b = Find(mem, &key);
    if (!b) {
      SetLastError(ERROR_INVALID_HANDLE);
      return mem;
    }
    // b points into the table, so the address is read before the entry is erased.
    data = b->data;
    if (b->moveable) Handles().Erase(reinterpret_cast<uintptr_t>(mem));
    Blocks().Erase(key);
  }
  // The entry must be gone first: once freed, the address may be given to another thread, whose
  // new entry a late erase would remove.
  std::free(data);
  return nullptr;
}

}  // namespace

extern "C" {

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) { return Allocate(flags, bytes); }
HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) { return Allocate(flags, bytes); }
HGLOBAL WINAPI GlobalFree(HGLOBAL mem) { return Free(mem); }
HLOCAL WINAPI LocalFree(HLOCAL mem) { return Free(mem); }

LPVOID WINAPI GlobalLock(HGLOBAL mem) {
  std::lock_guard<std::mutex> g(g_lock);
  Block* b = Find(mem, nullptr);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Only moveable blocks count locks; a fixed block just gets its own pointer back.
  if (b->moveable) ++b->locks;
  return b->data;
}

BOOL WINAPI GlobalUnlock(HGLOBAL mem) {
  std::lock_guard<std::mutex> g(g_lock);
  Block* b = Find(mem, nullptr);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!b->moveable || b->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  --b->locks;
  // FALSE also means the last lock is gone, so the last error tells the cases apart. After two
  // locks, the first unlock gives TRUE, the second FALSE with NO_ERROR, the third FALSE with
  // ERROR_NOT_LOCKED.
  if (b->locks == 0) {
    SetLastError(NO_ERROR);
    return FALSE;
  }
  return TRUE;
}

SIZE_T WINAPI GlobalSize(HGLOBAL mem) {
  std::lock_guard<std::mutex> g(g_lock);
  Block* b = Find(mem, nullptr);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // The size asked for, so a block of zero bytes gives 0 too, but leaves the last error alone.
  return b->size;
}

HGLOBAL WINAPI GlobalHandle(LPCVOID mem) {
  std::lock_guard<std::mutex> g(g_lock);
  // Looks up by data address, so only a pointer to the start of a block is found.
  const Block* block = Blocks().Find(reinterpret_cast<uintptr_t>(mem));
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return block->moveable ? reinterpret_cast<HGLOBAL>(block->handle) : const_cast<LPVOID>(mem);
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
  if (bytes > 0x7FFF0000u || ShouldFail(bytes)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard<std::mutex> g(g_lock);
  uintptr_t key = 0;
  Block* b = Find(mem, &key);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Growing may move the data, and a fixed block's pointer is its identity, so the caller must
  // permit that with GMEM_MOVEABLE. The block stays fixed even then.
  if (!b->moveable && bytes > b->size && !(flags & GMEM_MOVEABLE)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Runs under the lock: another thread may be given the old address at once, but cannot record it
  // until the old entry is erased. On failure the old block stays valid.
  void* data = std::realloc(b->data, bytes ? bytes : 1);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // b still holds the old size here: growing from 100 to 150 clears bytes 100 to 149.
  if ((flags & GMEM_ZEROINIT) && bytes > b->size)
    std::memset(static_cast<char*>(data) + b->size, 0, bytes - b->size);
  Block nb{data, bytes, b->moveable, b->locks, b->handle};
  // Erase comes before insert because realloc may return the same address; the other way round
  // would delete the new entry.
  Blocks().Erase(key);
  Blocks()[reinterpret_cast<uintptr_t>(data)] = nb;
  if (nb.moveable) {
    Handles()[reinterpret_cast<uintptr_t>(mem)] = reinterpret_cast<uintptr_t>(data);
    return mem;
  }
  return data;
}

LPVOID WINAPI VirtualAlloc(LPVOID address, SIZE_T bytes, DWORD type, DWORD protect) {
  if (address || bytes == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Allocate(GMEM_FIXED | GMEM_ZEROINIT, bytes);
}

BOOL WINAPI VirtualFree(LPVOID address, SIZE_T bytes, DWORD type) {
  // Null has to be stopped here, since Free returns null for it and that would read as success.
  if (!address || (type == MEM_RELEASE && bytes != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Free(address) == nullptr ? TRUE : FALSE;
}

}  // extern "C"

namespace win {

size_t LiveBlockCount() {
  std::lock_guard<std::mutex> g(g_lock);
  return Blocks().Size();
}

uint64_t LiveBlockBytes() {
  std::lock_guard<std::mutex> g(g_lock);
  uint64_t total = 0;
  Blocks().ForEach([&](uintptr_t, const Block& block) { total += block.size; });
  return total;
}

uint64_t LargestLiveBlockBytes() {
  std::lock_guard<std::mutex> g(g_lock);
  uint64_t largest = 0;
  Blocks().ForEach([&](uintptr_t, const Block& block) { largest = std::max<uint64_t>(largest, block.size); });
  return largest;
}

bool CheckedMul(uint32_t a, uint32_t b, uint32_t* out) {
  // Widened before multiplying: 65535 * 65537 just fits, 65536 * 65536 is refused. On refusal out
  // is left untouched.
  uint64_t r = static_cast<uint64_t>(a) * b;
  if (r > 0xFFFFFFFFu) return false;
  if (out) *out = static_cast<uint32_t>(r);
  return true;
}

bool CheckedMulAdd(uint32_t a, uint32_t b, uint32_t c, uint32_t* out) {
  // Even the largest three inputs stay below 2^64, so the sum cannot wrap before the test.
  uint64_t r = static_cast<uint64_t>(a) * b + c;
  if (r > 0xFFFFFFFFu) return false;
  if (out) *out = static_cast<uint32_t>(r);
  return true;
}

}  // namespace win

namespace plat::testing {
// Counts from the next allocation, resizes included; 0 switches it off.
void FailAllocation(unsigned nth) { g_failNth.store(nth); }
void FailAllocationsFrom(uint32_t bytes) { g_failFrom.store(bytes); }
}  // namespace plat::testing
