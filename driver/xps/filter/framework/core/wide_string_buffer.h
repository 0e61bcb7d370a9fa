// WideStringBuffer: the framework's working UTF-16 text, in which markup, XPath expressions,
// part names and option names are assembled.
//
// The buffer is one pointer. Its block holds a 32-bit capacity in characters followed by that
// many UTF-16 units; the pointer addresses the first unit, so the text is always terminated and
// shorter than the capacity. The first block holds 128 characters and the capacity doubles as
// the text grows; it never shrinks. Failures throw CXDException. Texts handed in may point into
// the buffer itself (a part of its own text): they are read before the block can move.
#pragma once

#include "core/xd_exception.h"

#include <win/types.h>

#include <cstdarg>
#include <cstddef>

namespace xpsfw {

// Number of characters of t; 0 for a null text.
size_t WideLength(const char16_t* t);
// Index of the first occurrence of pattern in t at or after start; -1 when there is none, when t
// or pattern is null, or when start lies outside 0..WideLength(t).
int FindWide(const char16_t* t, const char16_t* pattern, int start);

class WideStringBuffer {
 public:
  static constexpr uint32_t kFirstCapacity = 128;
  // Largest capacity the buffer grows to (characters); asking for more throws E_OUTOFMEMORY.
  static constexpr uint32_t kMaxCapacity = 1u << 28;

  WideStringBuffer() = default;
  // Assign(t); a null text leaves the buffer unallocated.
  explicit WideStringBuffer(const char16_t* t);
  // A deep copy of the other buffer's content; always allocated, empty when the other is not.
  WideStringBuffer(const WideStringBuffer& other);
  WideStringBuffer(WideStringBuffer&& other) noexcept;
  WideStringBuffer& operator=(const WideStringBuffer& other);
  WideStringBuffer& operator=(WideStringBuffer&& other) noexcept;
  ~WideStringBuffer();

  // The text, or null while unallocated.
  const char16_t* Text() const { return text_; }
  char16_t* Text() { return text_; }

  // Makes the capacity greater than n; returns the text.
  char16_t* Reserve(size_t n);
  void EnsureAllocated();
  void Free();
  // E_PENDING while unallocated.
  uint32_t Capacity() const;
  // Allocates when needed; answers 0 when that fails.
  int Length();

  void Assign(const char16_t* t);
  // At most n characters of t, stopping at its terminator.
  void AssignN(const char16_t* t, size_t n);
  void Append(const char16_t* t);
  // Replaces the content with the formatted text (the layer's wide formatter: %s takes UTF-16,
  // %ld is 32-bit, numbers in the C locale); returns its length. E_INVALIDARG for a null format.
  int Format(const char16_t* format, ...);
  int FormatV(const char16_t* format, va_list args);

  // Ordinal comparison of UTF-16 units: -1, 0 or 1. E_FAIL for a null text.
  int Compare(const char16_t* t);
  bool Equals(const char16_t* t) { return Compare(t) == 0; }
  bool Differs(const char16_t* t) { return Compare(t) != 0; }
  void AssignIfDifferent(const char16_t* t);
  void AssignBuffer(WideStringBuffer& other);

  // Removes count characters at start (negative values read as 0); E_INVALIDARG when they reach
  // past the end. Returns the new length.
  int Delete(int start, int count);
  void Truncate(int index);
  void TrimRight();
  void TrimLeft();
  // Replaces every occurrence of a non-empty pattern, left to right, without searching inserted
  // text again; returns the number of replacements. An empty pattern replaces nothing.
  int ReplaceAll(const char16_t* pattern, const char16_t* replacement);
  // Inserts t at position (the tail moves right); returns the new length. E_INVALIDARG for a
  // negative position or a null text; a position beyond the length changes nothing.
  int Insert(int position, const char16_t* t);
  // A new buffer of count characters from start; E_INVALIDARG when either is negative or they
  // reach past the end.
  WideStringBuffer Mid(int start, int count);
  // A buffer of the first n characters of t (fewer when t ends first); E_INVALIDARG for a
  // negative n.
  static WideStringBuffer ConstructN(const char16_t* t, int n);
  // The character at i; i == Length() gives the terminator. E_INVALIDARG outside 0..Length().
  char16_t CharAt(int i);
  // A-Z to a-z; every other character stays.
  void ToLower();

 private:
  char16_t* text_ = nullptr;
};

}  // namespace xpsfw
