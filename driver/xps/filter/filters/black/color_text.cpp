// Tokens and numbers of colour values.
#include "color_text.h"

#include "core/number_text.h"

#include <charconv>
#include <cmath>

namespace xpsblack {

// Cuts colour text into tokens, converts them to numbers and writes numbers back as text. The
// tokens are views into the caller's text, which must outlive them. The readers return false on
// bad input and leave the output value untouched.
std::vector<std::u16string_view> SplitTokens(std::u16string_view text, std::u16string_view separators) {
  std::vector<std::u16string_view> tokens;
  size_t i = 0;
  while (i < text.size()) {
    size_t start = text.find_first_not_of(separators, i);
    if (start == std::u16string_view::npos) break;
    size_t end = text.find_first_of(separators, start);
    if (end == std::u16string_view::npos) end = text.size();
    tokens.push_back(text.substr(start, end - start));
    i = end;
  }
  return tokens;
}

// The character check comes first: it makes the narrowing cast lossless and keeps out "inf" and
// "nan", which from_chars would accept.
bool ReadNumber(std::u16string_view token, double* value) {
  constexpr size_t kLongest = 64;
  if (token.empty() || token.size() > kLongest) return false;
  std::string narrow;
  for (char16_t c : token) {
    bool allowed = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E';
    if (!allowed) return false;
    narrow.push_back(static_cast<char>(c));
  }
  const char* begin = narrow.data();
  // from_chars takes no leading plus, so one is skipped here; the next check refuses "+" alone,
  // "++5" and "+-5".
  if (*begin == '+') ++begin;
  if (begin == narrow.data() + narrow.size() || *begin == '+' || (*begin == '-' && begin != narrow.data())) return false;
  double number = 0;
  auto [end, error] = std::from_chars(begin, narrow.data() + narrow.size(), number, std::chars_format::general);
  // Requiring the end of the token refuses "1.5e", where parsing stops after 1.5; "1e999" fails as
  // out of range.
  if (error != std::errc() || end != narrow.data() + narrow.size() || !std::isfinite(number)) return false;
  *value = number;
  return true;
}

bool ReadHexPair(char16_t high, char16_t low, int* value) {
  auto digit = [](char16_t c) -> int {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  };
  int h = digit(high), l = digit(low);
  if (h < 0 || l < 0) return false;
  *value = h * 16 + l;
  return true;
}

std::u16string LowerAscii(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return out;
}

std::u16string SixDecimals(double value) {
  xpsfw::NumberText text(value);
  return text.Text();
}

}  // namespace xpsblack
