// A table of names under ASCII case folding (A-Z equal a-z, nothing else folded), the comparison
// the model data uses for section names, keys and list names. It is built once and then read
// many times: open addressing over a power-of-two array, each name kept folded in its slot (at
// most 32 bytes, the longest name a section entry or an option key field holds), so neither an
// insertion nor a look-up allocates per name or makes a folded copy of the name looked up.
#pragma once

#include <win/text.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

template <typename T>
class FoldedNameTable {
 public:
  static constexpr size_t kMaxName = 32;

  // Adds `name` unless it is already there (the first value of a name is kept) or longer than
  // kMaxName; true when it was added.
  bool Insert(std::string_view name, T value) {
    if (name.size() > kMaxName) return false;
    if ((count_ + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 64 : slots_.size() * 2);
    const uint32_t hash = Hash(name);
    Slot& slot = slots_[Probe(name, hash)];
    if (slot.used) return false;
    slot.used = true;
    slot.hash = hash;
    slot.length = static_cast<uint8_t>(name.size());
    size_t i = 0;
    for (; i + 4 <= name.size(); i += 4) {
      const uint32_t folded = Fold4(Load4(name.data() + i));
      std::memcpy(slot.name + i, &folded, 4);
    }
    for (; i < name.size(); ++i) slot.name[i] = Fold(name[i]);
    slot.value = value;
    ++count_;
    return true;
  }

  // Makes room for `names` names at once, so that filling the table does not grow it step by step.
  void Reserve(size_t names) {
    size_t capacity = 64;
    while (capacity < 2 * names) capacity *= 2;
    if (capacity > slots_.size()) Rehash(capacity);
  }

  // The value of `name`, or null.
  const T* Find(std::string_view name) const {
    if (slots_.empty() || name.size() > kMaxName) return nullptr;
    const Slot& slot = slots_[Probe(name, Hash(name))];
    return slot.used ? &slot.value : nullptr;
  }

  // Visits every value in no particular order, for adjustments after building.
  template <typename Visit>
  void ForEachValue(Visit visit) {
    for (Slot& slot : slots_)
      if (slot.used) visit(slot.value);
  }

  size_t size() const { return count_; }

 private:
  struct Slot {
    bool used = false;
    uint8_t length = 0;
    uint32_t hash = 0;
    char name[kMaxName] = {};
    T value{};
  };

  static char Fold(char c) { return win::ToLowerAscii(c); }

  // Four bytes at once: loaded as a little-endian word, and folded by adding to the low seven bits
  // of each byte so that bit 7 tells ">= 'A'" and "> 'Z'" apart (no carry crosses a byte), then
  // setting bit 5 of the bytes between that are below 0x80 - the same as Fold on each byte.
  static uint32_t Load4(const char* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
  }
  static uint32_t Fold4(uint32_t w) {
    const uint32_t low = w & 0x7F7F7F7Fu;
    const uint32_t upper = ((low + 0x3F3F3F3Fu) ^ (low + 0x25252525u)) & ~w & 0x80808080u;
    return w | upper >> 2;
  }

  // The length and the first, middle and last four bytes with bit 5 set in each, mixed. Names
  // equal under folding differ at most in bit 5 of their letters, so they hash alike; the hash
  // costs the same for every name, and a full comparison settles every match anyway.
  static uint32_t Hash(std::string_view name) {
    const size_t n = name.size();
    uint32_t h = static_cast<uint32_t>(n) * 0x27D4EB2Fu;
    if (n >= 4) {
      constexpr uint32_t kBit5 = 0x20202020u;
      h ^= (Load4(name.data()) | kBit5) * 0x9E3779B1u;
      h ^= (Load4(name.data() + n / 2 - 2) | kBit5) * 0x85EBCA77u;
      h ^= (Load4(name.data() + n - 4) | kBit5) * 0xC2B2AE3Du;
    } else {
      uint32_t w = 0;
      for (size_t i = 0; i < n; ++i) w = w << 8 | static_cast<unsigned char>(name[i] | 0x20);
      h ^= w * 0x9E3779B1u;
    }
    return h ^ (h >> 16);
  }

  bool Matches(const Slot& slot, std::string_view name, uint32_t hash) const {
    if (slot.hash != hash || slot.length != name.size()) return false;
    size_t i = 0;
    for (; i + 4 <= name.size(); i += 4)
      if (Load4(slot.name + i) != Fold4(Load4(name.data() + i))) return false;
    for (; i < name.size(); ++i)
      if (slot.name[i] != Fold(name[i])) return false;
    return true;
  }

  // The index of the slot that holds `name`, or of the empty slot where it would go (the table
  // is never more than half full).
  size_t Probe(std::string_view name, uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask)
      if (!slots_[i].used || Matches(slots_[i], name, hash)) return i;
  }

  // Moves the names into `capacity` slots (a power of two).
  void Rehash(size_t capacity) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.resize(capacity);
    for (Slot& slot : old) {
      if (!slot.used) continue;
      const size_t mask = slots_.size() - 1;
      size_t i = slot.hash & mask;
      while (slots_[i].used) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
};
