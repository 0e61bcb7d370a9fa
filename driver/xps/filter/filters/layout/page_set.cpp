// Page sets held as ranges, and the page-list parser (see page_set.h).
#include "page_set.h"

#include <iterator>
#include <limits>
#include <new>

namespace xpslayout {

bool PageSet::Contains(uint32_t page) const {
  auto after = ranges_.upper_bound(page);
  if (after == ranges_.begin()) return false;
  return std::prev(after)->second >= page;
}

void PageSet::InsertRange(uint32_t first, uint32_t last) {
  if (first > last) return;
  // Join every range that overlaps or touches [first, last].
  auto it = ranges_.upper_bound(first);
  if (it != ranges_.begin()) {
    auto before = std::prev(it);
    if (before->second >= first || before->second + 1ull == first) it = before;
  }
  while (it != ranges_.end() && it->first <= static_cast<uint64_t>(last) + 1) {
    if (it->first < first) first = it->first;
    if (it->second > last) last = it->second;
    it = ranges_.erase(it);
  }
  ranges_.emplace(first, last);
}

void PageSet::EraseRange(uint32_t first, uint32_t last) {
  if (first > last || ranges_.empty()) return;
  auto it = ranges_.upper_bound(first);
  if (it != ranges_.begin()) --it;
  while (it != ranges_.end() && it->first <= last) {
    const uint32_t a = it->first, b = it->second;
    if (b < first) {
      ++it;
      continue;
    }
    it = ranges_.erase(it);
    // The parts of [a, b] outside [first, last] stay.
    if (a < first) ranges_.emplace(a, first - 1);
    if (b > last) it = ranges_.emplace(last + 1, b).first;
  }
}

uint64_t PageSet::Count() const {
  uint64_t n = 0;
  for (const auto& [first, last] : ranges_) n += static_cast<uint64_t>(last) - first + 1;
  return n;
}

std::string PageSet::Text() const {
  std::string text;
  for (const auto& [first, last] : ranges_) {
    if (!text.empty()) text += ',';
    text += std::to_string(first);
    if (last != first) text += '-' + std::to_string(last);
  }
  return text;
}

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A run of digits at *p as a page number; false for no digit, zero or beyond 32 bits.
bool ReadNumber(const char16_t** p, uint32_t* value) {
  uint64_t n = 0;
  const char16_t* s = *p;
  if (!IsDigit(*s)) return false;
  for (; IsDigit(*s); ++s) {
    n = n * 10 + (*s - u'0');
    if (n > std::numeric_limits<uint32_t>::max()) return false;
  }
  *p = s;
  *value = static_cast<uint32_t>(n);
  return n != 0;
}

HRESULT Parse(const char16_t* s, PageSet* pages) {
  uint64_t last = 0;  // the last number accepted; 0 before the first
  while (true) {
    uint32_t a = 0, b = 0;
    if (!ReadNumber(&s, &a) || a <= last) return E_INVALIDARG;
    b = a;
    if (*s == u'-') {
      ++s;
      if (!ReadNumber(&s, &b) || b <= a) return E_INVALIDARG;
    }
    pages->InsertRange(a, b);
    last = b;
    if (*s == 0) return S_OK;
    if (*s != u',') return E_INVALIDARG;  // a second "-", or any other character
    ++s;  // a piece must follow: "1," and "1,,2" fail in ReadNumber
  }
}

}  // namespace

HRESULT ParsePageList(const char16_t* text, PageSet* pages) {
  if (!pages) return E_POINTER;
  pages->Clear();
  if (!text || !*text) return E_INVALIDARG;
  HRESULT hr;
  try {
    hr = Parse(text, pages);
  } catch (const std::bad_alloc&) {
    hr = E_OUTOFMEMORY;
  }
  if (FAILED(hr)) pages->Clear();
  return hr;
}

}  // namespace xpslayout
