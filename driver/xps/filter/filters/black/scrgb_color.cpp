// scRGB colour syntax.
#include "scrgb_color.h"

#include "color_text.h"

namespace xpsblack {

HRESULT ScRgbColor::Parse(const std::u16string& text) {
  if (text.empty()) return E_INVALIDARG;
  if (text.size() < 3 || LowerAscii(std::u16string_view(text).substr(0, 3)) != u"sc#") return E_FAIL;
  auto tokens = SplitTokens(std::u16string_view(text).substr(3), u" \t\r\n,");
  // The count check also keeps the loop below within the four entries of numbers.
  if (tokens.size() != 3 && tokens.size() != 4) return E_FAIL;
  double numbers[4];
  // The numbers are all read before a member is set, so a malformed text leaves the colour as it
  // was.
  for (size_t i = 0; i < tokens.size(); ++i)
    if (!ReadNumber(tokens[i], &numbers[i])) return E_FAIL;
  // "sc#0.5,1,0,0" has four numbers, so first is 1, alpha is 0.5 and red is 1. With three numbers
  // first is 0 and alpha defaults to 1.0.
  size_t first = tokens.size() == 4 ? 1 : 0;
  alpha = first ? numbers[0] : 1.0;
  alphaText = first ? std::u16string(tokens[0]) : std::u16string();
  red = numbers[first];
  green = numbers[first + 1];
  blue = numbers[first + 2];
  return S_OK;
}

// An alpha that was written in the source is repeated in its original spelling, so rounding cannot
// alter the opacity. The result has four numbers even when the source had three.
HRESULT ScRgbColor::Format(std::u16string* text) const {
  if (!text) return E_POINTER;
  *text = u"sc#" + (alphaText.empty() ? SixDecimals(alpha) : alphaText);
  for (double channel : {red, green, blue}) *text += u"," + SixDecimals(channel);
  return S_OK;
}

}  // namespace xpsblack
