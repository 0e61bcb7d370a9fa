// PageSet: an ordered set of page numbers (1 .. 2^32 - 1) held as disjoint, non-adjacent ranges,
// so that a range of a page list costs what one number costs. ParsePageList reads the page-list
// texts of the job ticket ("1-3,5") into one.
#pragma once

#include <win/hresult.h>

#include <cstdint>
#include <map>
#include <string>

namespace xpslayout {

class PageSet {
 public:
  struct Range {
    uint32_t first, last;  // inclusive
  };

  bool Empty() const { return ranges_.empty(); }
  void Clear() { ranges_.clear(); }
  bool Contains(uint32_t page) const;
  // Insert and erase throw std::bad_alloc when a range cannot be stored.
  void Insert(uint32_t page) { InsertRange(page, page); }
  void InsertRange(uint32_t first, uint32_t last);  // nothing when first > last
  void Erase(uint32_t page) { EraseRange(page, page); }
  void EraseRange(uint32_t first, uint32_t last);
  // The number of pages (up to 2^32 - 1 fits).
  uint64_t Count() const;

  // The ranges in ascending order.
  const std::map<uint32_t, uint32_t>& Ranges() const { return ranges_; }

  // "1-3,5", "" for the empty set.
  std::string Text() const;

  bool operator==(const PageSet& other) const = default;

 private:
  std::map<uint32_t, uint32_t> ranges_;  // first -> last
};

// Reads a page list: numbers and ranges "a-b" joined by commas, each number and range start
// greater than everything before it, ranges with a < b. The set is cleared first and stays empty
// after any error: E_INVALIDARG for an empty text, a leading or doubled comma, a trailing comma,
// a character other than digits, "-" and ",", a zero, a number beyond 32 bits, an open or
// doubled range, or numbers out of order; E_OUTOFMEMORY when the set cannot grow.
HRESULT ParsePageList(const char16_t* text, PageSet* pages);

}  // namespace xpslayout
