// ContextColor syntax and its white and black by the profile's colour space.
#include "context_color.h"

#include "color_text.h"

#include <algorithm>

namespace xpsblack {
namespace {

// Splits a ContextColor text into profile reference, alpha and channels, and decides from the
// profile's space whether the channels can be recoloured. A caller parses first, then passes the
// space through SetProfileSpace, and asks CanRecolor before relying on IsWhite or SetBlack. Format
// puts the stored pieces together again.
constexpr std::u16string_view kSeparators = u" \t\r\n,";

// Alpha goes out as the text that was read, while channels are rewritten with six decimals: an
// alpha of "0.50" stays so, and a channel of 1 becomes 1.000000.
std::u16string FormatContext(const std::u16string& profile, const std::u16string& alphaText,
                             const double* channels, size_t count) {
  std::u16string text = profile + u" " + alphaText;
  for (size_t i = 0; i < count; ++i) text += u"," + SixDecimals(channels[i]);
  return text;
}

// The lower bound of four guarantees that channels[3], which SetBlack writes, exists.
bool IsInkSpace(const ProfileColorSpace& space, size_t channels) {
  return (space.kind == ProfileColorSpace::Cmyk || space.kind == ProfileColorSpace::NColor) &&
         static_cast<size_t>(space.channels) == channels && channels >= 4;
}

}  // namespace

bool ReadContextColor(const std::u16string& text, ContextColorText* parsed) {
  auto tokens = SplitTokens(text, kSeparators);
  if (tokens.size() < 3 || LowerAscii(tokens[0]) != u"contextcolor") return false;
  // The keyword is followed by a blank, never by a comma.
  size_t keywordEnd = text.find(tokens[0]) + tokens[0].size();
  if (keywordEnd >= text.size() || text[keywordEnd] == u',') return false;
  ContextColorText out;
  out.profile = std::u16string(tokens[0]) + u" " + std::u16string(tokens[1]);
  out.profileUri = std::u16string(tokens[1]);
  out.alphaText = std::u16string(tokens[2]);
  if (!ReadNumber(tokens[2], &out.alpha)) return false;
  for (size_t i = 3; i < tokens.size(); ++i) {
    double channel;
    if (!ReadNumber(tokens[i], &channel)) return false;
    out.channels.push_back(channel);
  }
  *parsed = std::move(out);
  return true;
}

// The fields are assigned only after the syntax and the channel count have passed, so a failed
// parse keeps the earlier colour.
HRESULT ContextColorBase::ParseChannels(const std::u16string& text, size_t fewest, size_t most,
                                        std::vector<double>* channels) {
  if (text.empty()) return E_INVALIDARG;
  ContextColorText parsed;
  if (!ReadContextColor(text, &parsed) || parsed.channels.size() < fewest || parsed.channels.size() > most)
    return E_FAIL;
  alpha = parsed.alpha;
  *channels = std::move(parsed.channels);
  profile = std::move(parsed.profile);
  profileUri = std::move(parsed.profileUri);
  alphaText = std::move(parsed.alphaText);
  return S_OK;
}

bool ContextColor4::IsWhite() const {
  return std::all_of(std::begin(channels), std::end(channels), [](double c) { return c == 0; });
}

void ContextColor4::SetBlack() {
  channels[0] = channels[1] = channels[2] = 0;
  channels[3] = 1.0;
}

// An unknown space is accepted here and the channels are taken as CMYK; ContextColorN refuses an
// unknown space.
bool ContextColor4::CanRecolor() const { return space.kind == ProfileColorSpace::Unknown || IsInkSpace(space, 4); }

HRESULT ContextColor4::Parse(const std::u16string& text) {
  std::vector<double> read;
  // Reads into a local vector because the member is a fixed array of four; the copy relies on the
  // count being exactly 4.
  HRESULT hr = ParseChannels(text, 4, 4, &read);
  if (SUCCEEDED(hr)) std::copy(read.begin(), read.end(), channels);
  return hr;
}

HRESULT ContextColor4::Format(std::u16string* text) const {
  if (!text) return E_POINTER;
  *text = FormatContext(profile, alphaText, channels, 4);
  return S_OK;
}

bool ContextColorN::CanRecolor() const {
  if (space.kind == ProfileColorSpace::Rgb) return channels.size() == 3;
  return IsInkSpace(space, channels.size());
}

// Means white only while CanRecolor holds: zero channels in an unknown space also give true. The
// comparisons accept values beyond the range, such as 1.2 in RGB.
bool ContextColorN::IsWhite() const {
  if (space.kind == ProfileColorSpace::Rgb)
    return std::all_of(channels.begin(), channels.end(), [](double c) { return c >= 1.0; });
  return std::all_of(channels.begin(), channels.end(), [](double c) { return c <= 0; });
}

void ContextColorN::SetBlack() {
  if (!CanRecolor()) return;
  std::fill(channels.begin(), channels.end(), 0.0);
  // In a six-colourant space the result is 0,0,0,1,0,0; RGB black stays all zeros.
  if (space.kind != ProfileColorSpace::Rgb) channels[3] = 1.0;
}

HRESULT ContextColorN::Parse(const std::u16string& text) {
  return ParseChannels(text, kFewestChannels, kMostChannels, &channels);
}

HRESULT ContextColorN::Format(std::u16string* text) const {
  if (!text) return E_POINTER;
  *text = FormatContext(profile, alphaText, channels.data(), channels.size());
  return S_OK;
}

}  // namespace xpsblack
