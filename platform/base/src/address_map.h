// A map from non-zero addresses (block pointers, handles) to small records, for the memory
// layer's tables that every allocation and free consults: open addressing with linear probing
// over a power-of-two array, erasure by shifting the following entries back (no tombstones), so
// neither an insertion nor an erasure allocates per entry. Not thread-safe; the caller locks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat_detail {

template <typename V>
class AddressMap {
 public:
  // The record of `key`, or null.
  V* Find(uintptr_t key) {
    if (slots_.empty() || key == 0) return nullptr;
    for (size_t i = Home(key);; i = Next(i)) {
      if (slots_[i].key == key) return &slots_[i].value;
      if (slots_[i].key == 0) return nullptr;
    }
  }

  // The record of `key`, added value-initialised when absent. `key` must not be 0.
  V& operator[](uintptr_t key) {
    if ((count_ + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 64 : 2 * slots_.size());
    size_t i = Home(key);
    for (; slots_[i].key != 0; i = Next(i))
      if (slots_[i].key == key) return slots_[i].value;
    slots_[i].key = key;
    slots_[i].value = V{};
    ++count_;
    return slots_[i].value;
  }

  // Removes `key`; false when it was not there.
  bool Erase(uintptr_t key) {
    if (slots_.empty() || key == 0) return false;
    size_t hole = Home(key);
    for (; slots_[hole].key != key; hole = Next(hole))
      if (slots_[hole].key == 0) return false;
    // Each following entry of the run moves into the hole unless the hole lies before its home
    // position (then it must stay where a search for it would still find it).
    for (size_t j = Next(hole); slots_[j].key != 0; j = Next(j)) {
      const size_t mask = slots_.size() - 1;
      if (((j - Home(slots_[j].key)) & mask) >= ((j - hole) & mask)) {
        slots_[hole] = slots_[j];
        hole = j;
      }
    }
    slots_[hole].key = 0;
    --count_;
    return true;
  }

  size_t Size() const { return count_; }

  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const Slot& s : slots_)
      if (s.key != 0) visit(s.key, s.value);
  }

 private:
  struct Slot {
    uintptr_t key = 0;  // 0: empty
    V value{};
  };

  size_t Home(uintptr_t key) const {
    const uint64_t k = key;
    const uint32_t mixed = static_cast<uint32_t>(k ^ (k >> 31)) * 0x9E3779B1u;
    return static_cast<size_t>(mixed >> shift_);
  }
  size_t Next(size_t i) const { return (i + 1) & (slots_.size() - 1); }

  void Rehash(size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(slots_);
    shift_ = 32;
    for (size_t c = capacity; c > 1; c >>= 1) --shift_;
    for (const Slot& s : old) {
      if (s.key == 0) continue;
      size_t i = Home(s.key);
      while (slots_[i].key != 0) i = Next(i);
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
  unsigned shift_ = 32;
};

}  // namespace plat_detail
