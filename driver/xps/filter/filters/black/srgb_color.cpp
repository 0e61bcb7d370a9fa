// sRGB colour syntax.
#include "srgb_color.h"

#include "color_text.h"

#include <win/text.h>

namespace xpsblack {

// Converts between hex colour text and four integer channels. Parse collects the digits in a local
// array first, so a failed call leaves the channels as they were.
HRESULT SrgbColor::Parse(const std::u16string& text) {
  if (text.empty()) return E_INVALIDARG;
  if (text[0] != u'#' || (text.size() != 7 && text.size() != 9)) return E_FAIL;
  int values[4] = {255, 0, 0, 0};
  // Six digits start at slot 1 and keep alpha 255: "#1a2B3c" gives 255, 26, 43, 60.
  int first = text.size() == 9 ? 0 : 1;
  for (int i = first, at = 1; i < 4; ++i, at += 2)
    if (!ReadHexPair(text[at], text[at + 1], &values[i])) return E_FAIL;
  alpha = values[0];
  red = values[1];
  green = values[2];
  blue = values[3];
  return S_OK;
}

HRESULT SrgbColor::Format(std::u16string* text) const {
  if (!text) return E_POINTER;
  const int channels[4] = {alpha, red, green, blue};
  // A value outside 0 to 255 would index past kDigits, so it goes through %02X.
  for (int c : channels)
    if (c < 0 || c > 255) {
      *text = win::FormatString(u"#%02X%02X%02X%02X", alpha, red, green, blue);
      return S_OK;
    }
  // Two upper-case hex digits per channel, as %02X writes them.
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  text->assign(9, u'#');
  for (int i = 0; i < 4; ++i) {
    (*text)[1 + 2 * i] = kDigits[channels[i] >> 4];
    (*text)[2 + 2 * i] = kDigits[channels[i] & 15];
  }
  return S_OK;
}

}  // namespace xpsblack
