// ScRgbColor: an scRGB colour, "sc#R,G,B" or "sc#A,R,G,B" with numbers. White is red, green and
// blue exactly 1.0. Black keeps the alpha as it was written; the channels are written with six
// decimals.
#pragma once

#include "color_value.h"

namespace xpsblack {

class ScRgbColor : public ColorValue {
 public:
  bool IsWhite() const override { return red == 1.0 && green == 1.0 && blue == 1.0; }
  bool IsTransparent() const override { return alpha == 0; }
  void SetBlack() override { red = green = blue = 0; }
  HRESULT Parse(const std::u16string& text) override;
  HRESULT Format(std::u16string* text) const override;

  double alpha = 1.0, red = 1.0, green = 1.0, blue = 1.0;
  std::u16string alphaText;  // the alpha as written; empty when the value gave none
};

}  // namespace xpsblack
