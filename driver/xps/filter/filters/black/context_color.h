// The ContextColor syntax: "ContextColor <profile> <alpha>,<channel>,..." with the colour's
// channels in the colour space of the ICC profile that the reference names.
//
// ContextColor4 has four channels, read as CMYK: white is every channel 0, black is 0,0,0,1. When
// the profile is known to hold another space than CMYK or a four-colourant one, white and black
// are not known and the colour is left as written.
//
// ContextColorN has three or five to eight channels. What white and black are depends on the
// profile's space: RGB (three channels) is white at every channel 1.0 and black at 0; an
// n-colourant ink space with as many channels as colourants is white at every channel 0, and
// black is the fourth colourant alone (the colourants of such spaces begin with cyan, magenta,
// yellow and black). Any other space, a channel count that does not fit the space, or a profile
// whose space cannot be read leaves the colour as written.
#pragma once

#include "color_value.h"

#include <vector>

namespace xpsblack {

// The keyword, the profile reference and the numbers of a ContextColor text; false when the
// text is not of that syntax (the keyword in any case, a profile, numbers only after it).
struct ContextColorText {
  std::u16string profile;     // the keyword as written, a blank, the reference
  std::u16string profileUri;  // the reference alone
  std::u16string alphaText;
  double alpha = 0;
  std::vector<double> channels;
};
bool ReadContextColor(const std::u16string& text, ContextColorText* parsed);

// What both ContextColor classes hold besides their channels.
class ContextColorBase : public ColorValue {
 public:
  bool IsTransparent() const override { return alpha == 0; }
  std::u16string ProfileUri() const override { return profileUri; }
  void SetProfileSpace(ProfileColorSpace space) override { this->space = space; }

  double alpha = 0;
  std::u16string profile, profileUri, alphaText;
  ProfileColorSpace space;

 protected:
  // Reads the text with between fewest and most channels into the fields and *channels.
  HRESULT ParseChannels(const std::u16string& text, size_t fewest, size_t most, std::vector<double>* channels);
};

class ContextColor4 : public ContextColorBase {
 public:
  bool IsWhite() const override;
  void SetBlack() override;
  HRESULT Parse(const std::u16string& text) override;
  HRESULT Format(std::u16string* text) const override;
  bool CanRecolor() const override;

  double channels[4] = {0, 0, 0, 0};
};

class ContextColorN : public ContextColorBase {
 public:
  static constexpr size_t kFewestChannels = 3, kMostChannels = 8;

  bool IsWhite() const override;
  void SetBlack() override;
  HRESULT Parse(const std::u16string& text) override;
  HRESULT Format(std::u16string* text) const override;
  bool CanRecolor() const override;

  std::vector<double> channels;
};

}  // namespace xpsblack
