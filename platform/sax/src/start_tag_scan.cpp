// The attribute count of start tags ahead of the parser (see plat/start_tag_scan.h).
#include <plat/start_tag_scan.h>

#include <initializer_list>

namespace plat {
namespace {

// The bytes that can end a run in the states the scanner spends its time in, besides the line
// feed that every state counts: text runs to '<', an end tag to '>', a start tag to a quote, '='
// or '>'. A quoted value runs to its own quote, which is looked for apart.
struct StopTable {
  bool text[256] = {}, endTag[256] = {}, startTag[256] = {};
  constexpr StopTable() {
    for (bool* table : {text, endTag, startTag}) Set(table, '\n');
    Set(text, '<');
    Set(endTag, '>');
    for (char c : {'"', '\'', '=', '>'}) Set(startTag, c);
  }
  static constexpr void Set(bool* table, char c) { table[static_cast<unsigned char>(c)] = true; }
};
constexpr StopTable kStops;

}  // namespace

size_t StartTagScan::Scan(const char* bytes, size_t count) {
  if (exceeded_) return 0;
  const unsigned char* const data = reinterpret_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < count; ++i) {
    // Runs in the common states are passed over to the byte that ends them; only that byte goes
    // through the steps below.
    const bool* stops = state_ == kText ? kStops.text : state_ == kEndTag ? kStops.endTag
                      : state_ == kStartTag ? kStops.startTag : nullptr;
    if (stops || state_ == kQuoted) {
      const size_t from = i;
      if (!stops) {
        const unsigned char quote = static_cast<unsigned char>(quote_);
        while (i < count && data[i] != quote && data[i] != '\n') ++i;
      } else {
        while (i < count && !stops[data[i]]) ++i;
      }
      column_ += i - from;
      if (i == count) return count;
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
