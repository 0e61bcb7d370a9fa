// WideStringBuffer: growth, assignment, formatting, comparison and editing of the framework's
// UTF-16 text. Every text handed in is measured (and its place in the block remembered) before
// the block can move, so a part of the buffer's own text can be appended or assigned.
#include "core/wide_string_buffer.h"

#include "core/text_block.h"

#include <win/text.h>

#include <cstring>
#include <new>
#include <string>

namespace xpsfw {

// Implements an owned, null-terminated UTF-16 text on top of text_block, which allocates and grows
// the storage. The buffer is either unallocated (text_ is null) or holds a terminated text whose
// length is below the capacity. Editing methods first make sure of the block and its size, then
// move units and restore the terminator. Any call that reserves space can move the block, so
// pointers from earlier Text calls may go stale. Failures are thrown as CXDException, except that
// Length turns a failed first allocation into 0.
static_assert(WideStringBuffer::kFirstCapacity == text_block::kFirstCapacity);
// The class's constants are what callers see, while growth uses those of text_block; a mismatch
// stops the build.
static_assert(WideStringBuffer::kMaxCapacity == text_block::kMaxCapacity);

namespace {
// The wide white-space class: the C0 separators, space, and the Unicode white-space characters.
bool IsWhiteSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}
}  // namespace

size_t WideLength(const char16_t* t) { return t ? win::StrLen(t) : 0; }

int FindWide(const char16_t* t, const char16_t* pattern, int start) {
  if (!t || !pattern || start < 0) return -1;
  size_t length = WideLength(t);
  // A start equal to the length passes, so an empty pattern can match at the end.
  if (static_cast<size_t>(start) > length) return -1;
  size_t patternLength = WideLength(pattern);
  std::u16string_view text(t, length);
  size_t at = text.find(std::u16string_view(pattern, patternLength), static_cast<size_t>(start));
  return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

// Assign ignores null, so a null argument leaves the buffer unallocated.
WideStringBuffer::WideStringBuffer(const char16_t* t) { Assign(t); }

WideStringBuffer::WideStringBuffer(const WideStringBuffer& other) {
  Assign(other.text_ ? other.text_ : u"");
}

WideStringBuffer::WideStringBuffer(WideStringBuffer&& other) noexcept : text_(other.text_) {
  // The source must give up its pointer, or both destructors would free the same block.
  other.text_ = nullptr;
}

WideStringBuffer& WideStringBuffer::operator=(const WideStringBuffer& other) {
  // Assign(nullptr) would keep the old text, so an unallocated source is passed as an empty one.
  if (this != &other) Assign(other.text_ ? other.text_ : u"");
  return *this;
}

WideStringBuffer& WideStringBuffer::operator=(WideStringBuffer&& other) noexcept {
  // Without this check a self-move would free the block and then lose it.
  if (this != &other) {
    Free();
    text_ = other.text_;
    other.text_ = nullptr;
  }
  return *this;
}

WideStringBuffer::~WideStringBuffer() { Free(); }

// Guarantees a capacity above n, which is room for n units and the terminator. The returned
// pointer replaces any earlier one.
char16_t* WideStringBuffer::Reserve(size_t n) {
  text_block::Reserve(&text_, n);
  return text_;
}

void WideStringBuffer::EnsureAllocated() {
  // A request of 1 creates the smallest block, holding an empty text.
  if (!text_) Reserve(1);
}

void WideStringBuffer::Free() { text_block::Free(&text_); }

uint32_t WideStringBuffer::Capacity() const {
  if (!text_) throw CXDException(E_PENDING);
  return text_block::Capacity(text_);
}

int WideStringBuffer::Length() {
  try {
    EnsureAllocated();
  } catch (const CXDException&) {
    // The block can still be null after this, so code that goes on to use text_ has to check or
    // allocate it itself.
    return 0;
  }
  return static_cast<int>(win::StrLen(text_));
}

void WideStringBuffer::Assign(const char16_t* t) {
  if (!t) return;
  AssignN(t, WideLength(t));
}

void WideStringBuffer::AssignN(const char16_t* t, size_t n) {
  if (!t) return;
  // Measured before Reserve, since t may point into the block that Reserve moves. The same holds
  // for the offset taken below.
  size_t length = win::StrLenBounded(t, n);
  bool own = text_block::Contains(text_, t);
  size_t offset = own ? static_cast<size_t>(t - text_) : 0;
  // Reserves for n even if the text is shorter: "xy" with 10 copies two units but makes room for
  // ten.
  Reserve(n);
  const char16_t* source = own ? text_ + offset : t;
  // The source may overlap the start of the block, as in AssignN(Text() + 2, 5), so memcpy would
  // not do.
  std::memmove(text_, source, length * sizeof(char16_t));
  text_[length] = 0;
}

void WideStringBuffer::Append(const char16_t* t) {
  EnsureAllocated();
  if (!t) return;
  size_t old = win::StrLen(text_);
  size_t length = WideLength(t);
  bool own = text_block::Contains(text_, t);
  size_t offset = own ? static_cast<size_t>(t - text_) : 0;
  // Keeps the sum below from wrapping a 32-bit size_t: both parts are at most 2^28. Reserve then
  // applies the real bound.
  if (length > text_block::kMaxCapacity) throw CXDException(E_OUTOFMEMORY);
  Reserve(old + length);
  const char16_t* source = own ? text_ + offset : t;
  // Appending the buffer to itself overwrites its old terminator, so the length has to be the one
  // measured earlier and the new terminator is written last.
  std::memmove(text_ + old, source, length * sizeof(char16_t));
  text_[old + length] = 0;
}

int WideStringBuffer::Format(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  try {
    int n = FormatV(format, args);
    va_end(args);
    return n;
  } catch (...) {
    // The argument list must be closed on the exception path too, before the exception leaves the
    // function.
    va_end(args);
    throw;
  }
}

int WideStringBuffer::FormatV(const char16_t* format, va_list args) {
  if (!format) throw CXDException(E_INVALIDARG);
  // The whole text is formatted before the buffer changes, so arguments that point into the
  // buffer are read intact.
  std::u16string formatted;
  try {
    formatted = win::FormatStringV(format, args);
  } catch (const std::bad_alloc&) {
    throw CXDException(E_OUTOFMEMORY);
  }
  Reserve(formatted.size());
  std::memcpy(text_, formatted.data(), formatted.size() * sizeof(char16_t));
  text_[formatted.size()] = 0;
  return static_cast<int>(formatted.size());
}

int WideStringBuffer::Compare(const char16_t* t) {
  EnsureAllocated();
  if (!t) throw CXDException(E_FAIL);
  const char16_t* a = text_;
  for (;; ++a, ++t) {
    // Compares unit by unit without locale rules. A shorter text meets its terminator first, so
    // "ab" against "abc" gives -1. Surrogates sort below U+E000 to U+FFFF, so this is not code
    // point order.
    if (*a != *t) return static_cast<uint16_t>(*a) < static_cast<uint16_t>(*t) ? -1 : 1;
    if (*a == 0) return 0;
  }
}

// An equal text is not copied, so the block and pointers into it stay as they are.
void WideStringBuffer::AssignIfDifferent(const char16_t* t) {
  if (!Differs(t)) return;
  text_[0] = 0;
  Assign(t);
}

void WideStringBuffer::AssignBuffer(WideStringBuffer& other) {
  // An unallocated source then counts as an empty text, and Assign does not see a null it would
  // ignore.
  other.EnsureAllocated();
  AssignIfDifferent(other.text_);
}

int WideStringBuffer::Delete(int start, int count) {
  if (start < 0) start = 0;
  if (count < 0) count = 0;
  // Length hides a failed allocation, so the block is requested here first, where the failure is
  // thrown.
  EnsureAllocated();
  int length = Length();
  // start + count may not fit in an int; compare without forming it.
  if (start > length || count > length - start) throw CXDException(E_INVALIDARG);
  // Moves the rest together with its terminator. Deleting 2 at index 1 of "abcd" moves 4 - 1 - 2 +
  // 1 = 2 units and leaves "ad".
  std::memmove(text_ + start, text_ + start + count,
               (static_cast<size_t>(length - start - count) + 1) * sizeof(char16_t));
  return Length();
}

int WideStringBuffer::Insert(int position, const char16_t* t) {
  if (position < 0 || !t) throw CXDException(E_INVALIDARG);
  int length = Length();
  if (position > length) return length;
  // t may point into this buffer: copy it before the block can move.
  size_t n = WideLength(t);
  WideStringBuffer copy;
  copy.AssignN(t, n);
  Reserve(static_cast<size_t>(length) + n);
  // The tail has to move before the new text is written over its old place. For "XY" at 2 in
  // "abcd", three units ("cd" and the terminator) go from index 2 to 4.
  std::memmove(text_ + position + n, text_ + position, (static_cast<size_t>(length - position) + 1) * sizeof(char16_t));
  std::memcpy(text_ + position, copy.Text(), n * sizeof(char16_t));
  return Length();
}

WideStringBuffer WideStringBuffer::Mid(int start, int count) {
  int length = Length();
  if (start < 0 || count < 0 || start > length || count > length - start) throw CXDException(E_INVALIDARG);
  WideStringBuffer part;
  part.EnsureAllocated();
  part.AssignN(text_ + start, static_cast<size_t>(count));
  return part;
}

WideStringBuffer WideStringBuffer::ConstructN(const char16_t* t, int n) {
  if (n < 0) throw CXDException(E_INVALIDARG);
  WideStringBuffer made;
  // AssignN returns at once for a null t, so this makes the result an allocated empty text in that
  // case.
  made.EnsureAllocated();
  made.AssignN(t, static_cast<size_t>(n));
  return made;
}

void WideStringBuffer::Truncate(int index) {
  if (index < 0) index = 0;
  // Shortening just writes a terminator; the capacity stays.
  if (index < Length()) text_[index] = 0;
}

void WideStringBuffer::TrimRight() {
  int length = Length();
  while (length > 0 && IsWhiteSpace(text_[length - 1])) --length;
  // Length returns 0 when the first allocation fails, and text_ is then still null.
  if (text_) text_[length] = 0;
}

void WideStringBuffer::TrimLeft() {
  int length = Length();
  int n = 0;
  while (n < length && IsWhiteSpace(text_[n])) ++n;
  // The leading characters are counted first and removed in one move.
  if (n > 0) Delete(0, n);
}

int WideStringBuffer::ReplaceAll(const char16_t* pattern, const char16_t* replacement) {
  // An empty pattern would match without moving the search forward, and the counting loop below
  // would not end.
  if (!pattern || !*pattern) return 0;
  // Own copies: either text may be a part of this buffer, which the replacements rewrite.
  std::u16string pat, rep;
  try {
    pat = pattern;
    rep = replacement ? replacement : u"";
  } catch (const std::bad_alloc&) {
    throw CXDException(E_OUTOFMEMORY);
  }
  EnsureAllocated();
  size_t length = win::StrLen(text_);
  int count = 0;
  for (size_t at = std::u16string_view(text_, length).find(pat); at != std::u16string_view::npos;
       at = std::u16string_view(text_, length).find(pat, at + pat.size()))
    ++count;
  if (count == 0) return 0;
  if (rep.size() > pat.size()) {
    // Computed in 64 bits so the product cannot wrap before the check. "a&b&" with "&" to "&amp;"
    // gives 4 + 4 * 2 = 12.
    uint64_t grown = length + uint64_t{rep.size() - pat.size()} * static_cast<uint64_t>(count);
    if (grown >= text_block::kMaxCapacity) throw CXDException(E_OUTOFMEMORY);
    // Space for the final text is reserved once, so the block does not move during the loop and a
    // failed growth happens before the text changes.
    Reserve(static_cast<size_t>(grown));
  }
  // Each replacement moves the rest of the text once; the search goes on behind what was
  // inserted, so a replacement is never searched again.
  for (size_t at = std::u16string_view(text_, length).find(pat); at != std::u16string_view::npos;
       at = std::u16string_view(text_, length).find(pat, at + rep.size())) {
    // For the first "&" in "a&b&" this is 4 - 1 - 1 + 1 = 3 units. With "&amp;" the length then
    // becomes 8 and the search goes on at index 6.
    size_t tail = length - at - pat.size() + 1;  // with the terminator
    std::memmove(text_ + at + rep.size(), text_ + at + pat.size(), tail * sizeof(char16_t));
    std::memcpy(text_ + at, rep.data(), rep.size() * sizeof(char16_t));
    length = length - pat.size() + rep.size();
  }
  return count;
}

char16_t WideStringBuffer::CharAt(int i) {
  EnsureAllocated();
  int length = Length();
  // An index equal to the length is allowed and returns the terminator.
  if (i < 0 || i > length) throw CXDException(E_INVALIDARG);
  return text_[i];
}

void WideStringBuffer::ToLower() {
  if (text_) win::LowerAscii(text_);
}

}  // namespace xpsfw
