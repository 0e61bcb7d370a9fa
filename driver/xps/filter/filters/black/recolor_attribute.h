// The colour decisions of the recolouring: which syntax a value is (ColorKind), the colour
// object for it (MakeColor), and the recolouring of one attribute (RecolorAttribute): a Fill,
// Stroke or Color whose value is a colour that is not white becomes the same colour in black.
// Values that are no colour (resource references and other syntaxes), white colours, malformed
// colours and colours whose white and black cannot be known are left as written.
#pragma once

#include "color_value.h"

#include <memory>
#include <string>

namespace xpsblack {

// Where a ContextColor's profile reference leads: the colour space of that profile (Unknown when
// the profile is not at hand).
class ProfileSpaceLookup {
 public:
  virtual ~ProfileSpaceLookup() = default;
  virtual ProfileColorSpace SpaceOf(const std::u16string& profileReference) = 0;
};

// E_POINTER for a null out; E_INVALIDARG for 3 characters or fewer; E_FAIL for a ContextColor
// text without a profile.
HRESULT GetColorKind(const std::u16string& value, ColorKind* kind);
// The colour object of the value's syntax with its initial values (none for Unsupported); the
// result of GetColorKind, E_INVALIDARG for an empty value, E_POINTER for a null out.
HRESULT MakeColor(const std::u16string& value, std::unique_ptr<ColorValue>* color);

// *changed 1 and *newValue the black colour when the attribute was recoloured, else *changed 0.
// A malformed colour value is not recoloured and gives S_OK, so that it is written as it stands.
// E_POINTER for null outs; E_INVALIDARG for an empty name, or an empty value of a colour
// attribute. profiles may be null (every profile is then unknown).
HRESULT RecolorAttribute(const std::u16string& name, const std::u16string& value, ProfileSpaceLookup* profiles,
                         std::u16string* newValue, int* changed);

}  // namespace xpsblack
