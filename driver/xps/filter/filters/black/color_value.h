// ColorValue: one colour as XPS markup writes it, behind one interface, so that the recolouring
// can test a colour for white, turn it black and write it back without knowing its syntax. One
// class per syntax: sRGB ("#" and hex digits), scRGB ("sc#" and numbers), and ContextColor with
// four channels or with three to eight. Alpha is never changed and is written back as it was read.
#pragma once

#include "profile_color_space.h"

#include <win/hresult.h>

#include <string>

namespace xpsblack {

enum class ColorKind : int { Srgb = 0, ScRgb = 1, ContextColor4 = 2, ContextColorN = 3, Unsupported = 4 };

class ColorValue {
 public:
  virtual ~ColorValue() = default;
  virtual bool IsWhite() const = 0;
  virtual bool IsTransparent() const = 0;
  virtual void SetBlack() = 0;
  // S_OK when the whole text is a colour of the class's syntax; E_INVALIDARG for an empty text,
  // E_FAIL for anything malformed (the colour then stays as it was).
  virtual HRESULT Parse(const std::u16string& text) = 0;
  virtual HRESULT Format(std::u16string* text) const = 0;
  // Whether white and black of this colour are known. The ContextColor classes learn it from
  // the colour space of their profile (SetProfileSpace); a colour whose white and black cannot
  // be known is left as written.
  virtual bool CanRecolor() const { return true; }
  // The profile reference of a ContextColor ("" for the other syntaxes).
  virtual std::u16string ProfileUri() const { return {}; }
  virtual void SetProfileSpace(ProfileColorSpace) {}
};

}  // namespace xpsblack
