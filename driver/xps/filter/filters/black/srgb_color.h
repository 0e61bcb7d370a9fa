// SrgbColor: an sRGB colour, "#RRGGBB" or "#AARRGGBB". White is red, green and blue at 255;
// black keeps the alpha, so an opaque colour written without alpha comes back as "#FF000000".
#pragma once

#include "color_value.h"

namespace xpsblack {

class SrgbColor : public ColorValue {
 public:
  bool IsWhite() const override { return red == 255 && green == 255 && blue == 255; }
  bool IsTransparent() const override { return alpha == 0; }
  void SetBlack() override { red = green = blue = 0; }
  HRESULT Parse(const std::u16string& text) override;
  HRESULT Format(std::u16string* text) const override;

  int alpha = 255, red = 255, green = 255, blue = 255;
};

}  // namespace xpsblack
