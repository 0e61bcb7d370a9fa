// The block behind the framework's text buffers: a 32-bit capacity in units, then that many
// units, addressed through a pointer to the first unit. Blocks come from the task allocator,
// start at 128 units and double; growth stops at a bound with E_OUTOFMEMORY instead of letting
// the capacity or the byte size wrap. A failed growth leaves the block as it was.
#pragma once

#include "core/xd_exception.h"

#include <win/com.h>

#include <cstring>

namespace xpsfw::text_block {

constexpr uint32_t kFirstCapacity = 128;
constexpr uint32_t kMaxCapacity = 1u << 28;
static_assert(uint64_t{kMaxCapacity} * 2 + 4 < 0x7FFF0000u, "the largest block stays allocatable");

template <typename Unit>
uint32_t Capacity(const Unit* text) {
  uint32_t cap;
  std::memcpy(&cap, reinterpret_cast<const BYTE*>(text) - sizeof cap, sizeof cap);
  return cap;
}

// Makes the capacity of *text greater than n: allocates an empty block when *text is null,
// grows it (contents kept, the block may move) when n reaches the capacity.
template <typename Unit>
void Reserve(Unit** text, size_t n) {
  if (*text && n < Capacity(*text)) return;
  if (n >= kMaxCapacity) throw CXDException(E_OUTOFMEMORY);
  uint32_t cap = *text ? Capacity(*text) : kFirstCapacity;
  while (cap <= n) cap *= 2;
  const SIZE_T bytes = cap * static_cast<SIZE_T>(sizeof(Unit)) + sizeof(uint32_t);
  BYTE* header = *text ? reinterpret_cast<BYTE*>(*text) - sizeof(uint32_t) : nullptr;
  auto* block = static_cast<BYTE*>(header ? CoTaskMemRealloc(header, bytes) : CoTaskMemAlloc(bytes));
  if (!block) throw CXDException(E_OUTOFMEMORY);
  std::memcpy(block, &cap, sizeof cap);
  Unit* fresh = reinterpret_cast<Unit*>(block + sizeof(uint32_t));
  if (!header) fresh[0] = 0;
  *text = fresh;
}

template <typename Unit>
void Free(Unit** text) {
  if (!*text) return;
  CoTaskMemFree(reinterpret_cast<BYTE*>(*text) - sizeof(uint32_t));
  *text = nullptr;
}

// True when p points into the block of text (a text handed in that is part of the buffer's own).
template <typename Unit>
bool Contains(const Unit* text, const Unit* p) {
  if (!text || !p) return false;
  auto a = reinterpret_cast<uintptr_t>(text), x = reinterpret_cast<uintptr_t>(p);
  return x >= a && x < a + Capacity(text) * sizeof(Unit);
}

}  // namespace xpsfw::text_block
