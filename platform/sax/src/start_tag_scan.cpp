// The attribute count of start tags ahead of the parser (see plat/start_tag_scan.h).
#include <plat/start_tag_scan.h>

namespace plat {

size_t StartTagScan::Scan(const char* bytes, size_t count) {
  if (exceeded_) return 0;
  for (size_t i = 0; i < count; ++i) {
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
