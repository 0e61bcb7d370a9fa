// Single substitutions (lookup type 1, formats 1 and 2, also behind an extension lookup, type
// 7) with coverage formats 1 and 2. Every read is checked against the table's size.
#include "single_substitution.h"

namespace plat::uniscribe {
namespace {

// Big-endian reads from a font table that it does not own. A read outside the table returns false
// and leaves the output alone.
class Table {
 public:
  Table(const unsigned char* data, size_t size) : data_(data), size_(size) {}
  bool U16(size_t at, unsigned* v) const {
    // Comparing at with the size first keeps the subtraction from wrapping around.
    if (at > size_ || size_ - at < 2) return false;
    *v = (unsigned{data_[at]} << 8) | data_[at + 1];
    return true;
  }
  bool U32(size_t at, size_t* v) const {
    unsigned hi, lo;
    if (!U16(at, &hi) || !U16(at + 2, &lo)) return false;
    *v = (static_cast<size_t>(hi) << 16) | lo;
    return true;
  }

 private:
  const unsigned char* data_;
  size_t size_;
};

// The coverage index of glyph, or false.
bool Covered(const Table& t, size_t coverage, unsigned glyph, unsigned* index) {
  unsigned format, count;
  if (!t.U16(coverage, &format) || !t.U16(coverage + 2, &count)) return false;
  for (unsigned i = 0; i < count; ++i) {
    if (format == 1) {
      unsigned g;
      if (!t.U16(coverage + 4 + 2 * i, &g)) return false;
      if (g == glyph) return *index = i, true;
    } else if (format == 2) {
      unsigned start, end, startIndex;
      size_t r = coverage + 4 + 6 * static_cast<size_t>(i);
      if (!t.U16(r, &start) || !t.U16(r + 2, &end) || !t.U16(r + 4, &startIndex)) return false;
      // Indexes run on through a range: with start 20, end 25 and startIndex 5, glyph 22 has index
      // 7.
      if (glyph >= start && glyph <= end) return *index = startIndex + (glyph - start), true;
    } else {
      return false;
    }
  }
  return false;
}

bool FromSubtable(const Table& t, size_t sub, unsigned glyph, unsigned* out) {
  unsigned format, coverageOffset, index;
  if (!t.U16(sub, &format) || !t.U16(sub + 2, &coverageOffset)) return false;
  // Offsets are relative to the subtable that holds them, not to the whole table.
  if (!Covered(t, sub + coverageOffset, glyph, &index)) return false;
  if (format == 1) {
    unsigned delta;
    // The delta is added modulo 65536, which makes large values negative steps: glyph 10 with
    // delta 0xFFFF becomes 9.
    if (!t.U16(sub + 4, &delta)) return false;
    *out = (glyph + delta) & 0xFFFF;
    return true;
  }
  unsigned count, substitute;
  // The coverage index selects the substitute, so an index beyond the array means no substitution.
  if (format != 2 || !t.U16(sub + 4, &count) || index >= count || !t.U16(sub + 6 + 2 * static_cast<size_t>(index), &substitute))
    return false;
  *out = substitute;
  return true;
}

}  // namespace

// Walks from the header to the lookup list, the lookup and its subtables; the first subtable that
// yields a substitute decides. An empty table fails at the first read, and out is written only on
// success.
bool SingleSubstitute(const unsigned char* gsub, size_t size, unsigned lookup, unsigned glyph, unsigned* out) {
  Table t(gsub, size);
  unsigned listOffset, count, lookupOffset, type, subtables;
  if (!t.U16(8, &listOffset) || !t.U16(listOffset, &count) || lookup >= count ||
      !t.U16(listOffset + 2 + 2 * static_cast<size_t>(lookup), &lookupOffset))
    return false;
  size_t at = size_t{listOffset} + lookupOffset;
  if (!t.U16(at, &type) || !t.U16(at + 4, &subtables)) return false;
  for (unsigned i = 0; i < subtables; ++i) {
    unsigned subOffset;
    if (!t.U16(at + 6 + 2 * static_cast<size_t>(i), &subOffset)) return false;
    size_t sub = at + subOffset;
    if (type == 7) {
      unsigned extType;
      size_t extOffset;
      // An extension subtable holds the real type and a 32-bit offset counted from itself. One
      // that wraps another type is skipped, and the search goes on.
      if (!t.U16(sub + 2, &extType) || !t.U32(sub + 4, &extOffset) || extType != 1) continue;
      sub += extOffset;
    } else if (type != 1) {
      // The type belongs to the whole lookup, so the remaining subtables needn't be tried.
      return false;
    }
    if (FromSubtable(t, sub, glyph, out)) return true;
  }
  return false;
}

}  // namespace plat::uniscribe
