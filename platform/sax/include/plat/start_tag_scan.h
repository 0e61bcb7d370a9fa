// A look at the markup ahead of the parser: counts the attributes of each start tag (namespace
// declarations among them) before the parser takes the tag in, so that an element with more
// attributes than the layer's XML readers admit is refused before the parser spends time on each
// of them against all the others. It knows only enough of XML to find start tags: comments,
// CDATA sections, processing instructions, declarations and quoted values are passed over. Both
// readers use it: the SAX reader as it reads, the DOM document over the whole text.
#pragma once

#include <win/types.h>

#include <cstddef>
#include <cstdint>

namespace plat {

// The most attributes (namespace declarations included) the layer's XML readers take on one
// element; a page or ticket element has a few dozen at most.
inline constexpr size_t kMaxXmlAttributes = 1024;

class PLATAPI StartTagScan {
 public:
  explicit StartTagScan(size_t maxAttributes) : max_(maxAttributes) {}
  // Scans the next bytes of the document. Returns count, or the offset of the byte at which a
  // start tag went past the limit (then Exceeded() is true and scanning is over).
  size_t Scan(const char* bytes, size_t count);
  bool Exceeded() const { return exceeded_; }
  // Line (from 1) and column (from 1, in bytes) of the byte last scanned.
  uint64_t Line() const { return line_; }
  uint64_t Column() const { return column_; }

 private:
  enum State : uint8_t { kText, kOpen, kBang, kBangDash, kStartTag, kQuoted, kEndTag, kComment, kCdata,
                         kInstruction, kDeclaration, kDeclarationQuoted };
  State state_ = kText;
  char quote_ = 0;
  unsigned run_ = 0;  // how many of the closing characters of the construct were just seen
  unsigned brackets_ = 0;
  size_t attributes_ = 0;
  size_t max_;
  bool exceeded_ = false;
  uint64_t line_ = 1, column_ = 0;
};

}  // namespace plat
