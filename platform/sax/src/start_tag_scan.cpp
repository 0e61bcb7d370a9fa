// The attribute count of start tags ahead of the parser (see plat/start_tag_scan.h).
#include <plat/start_tag_scan.h>

#include <cstring>

namespace plat {

void StartTagScan::Pass(const char* from, const char* to) {
  while (from < to) {
    const void* newline = std::memchr(from, '\n', static_cast<size_t>(to - from));
    if (!newline) break;
    ++line_;
    column_ = 0;
    from = static_cast<const char*>(newline) + 1;
  }
  column_ += static_cast<uint64_t>(to - from);
}

size_t StartTagScan::Scan(const char* bytes, size_t count) {
  if (exceeded_) return 0;
  const char* const end = bytes + count;
  for (size_t i = 0; i < count; ++i) {
    // Text, quoted values and end tags are passed over up to the one byte that ends them.
    const char stop = state_ == kText ? '<' : state_ == kQuoted || state_ == kDeclarationQuoted ? quote_
                                                                       : state_ == kEndTag ? '>' : 0;
    if (stop) {
      const char* from = bytes + i;
      const void* found = std::memchr(from, stop, static_cast<size_t>(end - from));
      if (!found) {
        Pass(from, end);
        return count;
      }
      Pass(from, static_cast<const char*>(found));
      i = static_cast<size_t>(static_cast<const char*>(found) - bytes);
    }
    const char c = bytes[i];
    if (c == '\n') {
      ++line_;
      column_ = 0;
    } else {
      ++column_;
    }
    switch (state_) {
      case kText:
        if (c == '<') state_ = kOpen;
        break;
      case kOpen:
        if (c == '/') state_ = kEndTag;
        else if (c == '!') state_ = kBang;
        else if (c == '?') state_ = kInstruction, run_ = 0;
        else state_ = kStartTag, attributes_ = 0;
        break;
      case kBang:
        if (c == '-') state_ = kBangDash;
        else if (c == '[') state_ = kCdata, run_ = 0;
        else state_ = kDeclaration, brackets_ = 0;
        break;
      case kBangDash:
        state_ = c == '-' ? kComment : kDeclaration;
        run_ = 0;
        brackets_ = 0;
        break;
      case kStartTag:
        if (c == '"' || c == '\'') {
          quote_ = c;
          state_ = kQuoted;
        } else if (c == '=') {
          if (++attributes_ > max_) {
            exceeded_ = true;
            return i;
          }
        } else if (c == '>') {
          state_ = kText;
        }
        break;
      case kQuoted:
        if (c == quote_) state_ = kStartTag;
        break;
      case kEndTag:
        if (c == '>') state_ = kText;
        break;
      case kComment:  // ends at "-->"
        if (c == '>' && run_ >= 2) state_ = kText;
        run_ = c == '-' ? run_ + 1 : 0;
        break;
      case kCdata:  // ends at "]]>"
        if (c == '>' && run_ >= 2) state_ = kText;
        run_ = c == ']' ? run_ + 1 : 0;
        break;
      case kInstruction:  // ends at "?>"
        if (c == '>' && run_ >= 1) state_ = kText;
        run_ = c == '?' ? 1 : 0;
        break;
      case kDeclaration:  // ends at a '>' outside its brackets and quotes
        if (c == '"' || c == '\'') {
          quote_ = c;
          state_ = kDeclarationQuoted;
        } else if (c == '[') {
          ++brackets_;
        } else if (c == ']' && brackets_ > 0) {
          --brackets_;
        } else if (c == '>' && brackets_ == 0) {
          state_ = kText;
        }
        break;
      case kDeclarationQuoted:
        if (c == quote_) state_ = kDeclaration;
        break;
    }
  }
  return count;
}

}  // namespace plat
