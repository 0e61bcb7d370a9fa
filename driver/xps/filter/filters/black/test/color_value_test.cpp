// The colour decisions of the recolouring as a table: attribute, value, profile space, result.
#include "profile_color_space.h"
#include "recolor_attribute.h"

#include <gtest/gtest.h>
#include <win/text.h>

#include <cstring>
#include <map>

namespace xpsblack {
namespace {

// Runs RecolorAttribute over a table of attribute names and colour texts, then checks its argument
// errors, the sorting of texts by GetColorKind and MakeColor, and the reading of ICC headers.
// FixedProfiles answers profile lookups from a map, so the table needs no real profiles. The
// header test does not use it and builds its own bytes.
class FixedProfiles : public ProfileSpaceLookup {
 public:
  ProfileColorSpace SpaceOf(const std::u16string& reference) override {
    auto it = spaces.find(reference);
    // A reference outside the map, such as /Resources/p.icc, gets a default ProfileColorSpace,
    // which stands for a profile that could not be found.
    return it == spaces.end() ? ProfileColorSpace{} : it->second;
  }
  std::map<std::u16string, ProfileColorSpace> spaces = {
      {u"/rgb.icc", {ProfileColorSpace::Rgb, 3}},
      {u"/cmyk.icc", {ProfileColorSpace::Cmyk, 4}},
      {u"/six.icc", {ProfileColorSpace::NColor, 6}},
      {u"/lab.icc", {ProfileColorSpace::Unknown, 0}},
  };
};

struct RecolorCase {
  const char* name;
  const char* value;
  const char* expected;  // nullptr: unchanged
};

// Black in CMYK is a full fourth channel, and six.icc follows the same pattern: 0,0,0,1,0,0 after
// the alpha. White is 1,1,1 for RGB but 0,0,0,0 for CMYK, so a row's numbers mean nothing without
// its space. A row whose channel count disagrees with its profile expects no change.
const RecolorCase kCases[] = {
    // sRGB
    {"Fill", "#FF0000", "#FF000000"},
    {"Fill", "#80FFFFFF", nullptr},  // half-transparent white
    {"Fill", "#80FF0000", "#80000000"},
    {"Fill", "#ffffff", nullptr},
    {"Stroke", "#00FF00", "#FF000000"},
    {"Color", "#1a2B3c", "#FF000000"},
    {"OpacityMask", "#FF0000", nullptr},
    {"Opacity", "#FF0000", nullptr},
    // malformed values stay as written
    {"Fill", "#FF00", nullptr},
    {"Fill", "#GG0000", nullptr},
    {"Fill", "#F", nullptr},
    {"Fill", "sc#1,0", nullptr},
    {"Fill", "sc#1,0,0,0,0", nullptr},
    {"Fill", "sc#1,x,0", nullptr},
    {"Fill", "ContextColor /cmyk.icc 1,0.2,0.3,x,0", nullptr},
    // scRGB: alpha as written, channels with six decimals
    {"Color", "sc#1,0,0", "sc#1.000000,0.000000,0.000000,0.000000"},
    {"Color", "sc#0.5,1,1,1", nullptr},
    {"Color", "SC#0.5,1,0,1", "sc#0.5,0.000000,0.000000,0.000000"},
    {"Color", "sc#0.004,1,0,0", "sc#0.004,0.000000,0.000000,0.000000"},
    {"Fill", "sc# 0.25, 0.5, 0.5, 0.5", "sc#0.25,0.000000,0.000000,0.000000"},
    // ContextColor with four channels, read as CMYK when the profile is not at hand
    {"Fill", "ContextColor /Resources/p.icc 1,0.2,0.3,0.4,0", "ContextColor /Resources/p.icc 1,0.000000,0.000000,0.000000,1.000000"},
    {"Fill", "ContextColor /Resources/p.icc 0.004,0,0,0,0.5", "ContextColor /Resources/p.icc 0.004,0.000000,0.000000,0.000000,1.000000"},
    {"Fill", "ContextColor /cmyk.icc 1,0,0,0,0", nullptr},
    {"Fill", "ContextColor /rgb.icc 1,0.2,0.3,0.4,0", nullptr},  // four channels cannot be RGB
    // ContextColor with three or five to eight channels: by the profile's space
    {"Fill", "ContextColor /rgb.icc 1,0.5,0.5,0.5", "ContextColor /rgb.icc 1,0.000000,0.000000,0.000000"},
    {"Fill", "ContextColor /rgb.icc 1,1,1,1", nullptr},  // RGB white stays white
    {"Fill", "ContextColor /rgb.icc 0.5,1.0,1.0,1.0", nullptr},
    {"Fill", "ContextColor /Resources/p.icc 1,0.5,0.5,0.5", nullptr},  // space not known
    {"Fill", "ContextColor /lab.icc 1,0.5,0.5,0.5", nullptr},
    {"Fill", "ContextColor /six.icc 1,0.1,0.2,0.3,0,0.5,0.6",
     "ContextColor /six.icc 1,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000"},
    {"Fill", "ContextColor /six.icc 1,0,0,0,0,0,0", nullptr},
    {"Fill", "ContextColor /six.icc 1,0.1,0.2,0.3,0,0.5", nullptr},  // five channels, six colourants
    {"Fill", "ContextColor /cmyk.icc 1,0.1,0.2,0.3,0,0.5", nullptr},
    // no colour syntax
    {"Fill", "{StaticResource Brush1}", nullptr},
    {"Fill", "red", nullptr},
    {"Fill", "ContextColor 1", nullptr},
};

TEST(RecolorAttribute, Table) {
  FixedProfiles profiles;
  for (const auto& c : kCases) {
    std::u16string result = u"untouched";
    // Neither 0 nor 1, so a call that leaves the flag unset fails the check in both branches.
    int changed = -1;
    EXPECT_EQ(RecolorAttribute(win::Widen(c.name), win::Widen(c.value), &profiles, &result, &changed), S_OK)
        << c.name << "=" << c.value;
    if (c.expected) {
      EXPECT_EQ(changed, 1) << c.value;
      EXPECT_EQ(win::Utf16ToUtf8(result), c.expected) << c.value;
    } else {
      EXPECT_EQ(changed, 0) << c.value << " became " << win::Utf16ToUtf8(result);
    }
  }
}

// The profile lookup is null throughout, so the codes come from the other arguments.
TEST(RecolorAttribute, ArgumentErrors) {
  std::u16string out;
  int changed;
  EXPECT_EQ(RecolorAttribute(u"Fill", u"#FF0000", nullptr, nullptr, &changed), E_POINTER);
  EXPECT_EQ(RecolorAttribute(u"Fill", u"#FF0000", nullptr, &out, nullptr), E_POINTER);
  EXPECT_EQ(RecolorAttribute(u"", u"#FF0000", nullptr, &out, &changed), E_INVALIDARG);
  EXPECT_EQ(RecolorAttribute(u"Fill", u"", nullptr, &out, &changed), E_INVALIDARG);
  // The same empty value that fails for Fill succeeds for Width: an attribute that holds no colour
  // is passed over before its value is judged.
  EXPECT_EQ(RecolorAttribute(u"Width", u"", nullptr, &out, &changed), S_OK);
}

// The first number after the reference is the alpha, so 1,0,0,0,0 counts as four channels and
// 1,0,0,0 as three. Eight channels still give ContextColorN; nine, or a single one, give
// Unsupported with S_OK. Unsupported syntax is thus a success, while a broken "#FF" is an error.
TEST(ColorKind, BySyntax) {
  struct {
    const char16_t* value;
    HRESULT hr;
    ColorKind kind;
  } cases[] = {
      {u"#FF0000", S_OK, ColorKind::Srgb},
      {u"sC#1,0,0", S_OK, ColorKind::ScRgb},
      {u"ContextColor /p.icc 1,0,0,0,0", S_OK, ColorKind::ContextColor4},
      {u"ContextColor /p.icc 1,0,0,0", S_OK, ColorKind::ContextColorN},
      {u"ContextColor /p.icc 1,0,0,0,0,0,0,0,0", S_OK, ColorKind::ContextColorN},
      {u"ContextColor /p.icc 1,0,0,0,0,0,0,0,0,0", S_OK, ColorKind::Unsupported},
      {u"ContextColor /p.icc 1,0", S_OK, ColorKind::Unsupported},
      {u"{StaticResource b}", S_OK, ColorKind::Unsupported},
      {u"#FF", E_INVALIDARG, ColorKind::Unsupported},
      {u"contextcolor ", E_FAIL, ColorKind::Unsupported},
  };
  for (const auto& c : cases) {
    ColorKind kind = ColorKind::Unsupported;
    EXPECT_EQ(GetColorKind(c.value, &kind), c.hr) << win::Utf16ToUtf8(c.value);
    // The kind in a failing row is a filler and is not compared.
    if (c.hr == S_OK) {
      EXPECT_EQ(kind, c.kind) << win::Utf16ToUtf8(c.value);
    }
  }
  std::unique_ptr<ColorValue> color;
  EXPECT_EQ(MakeColor(u"{StaticResource b}", &color), S_OK);
  // Success with an empty pointer is how MakeColor reports a text it makes no colour for, so a
  // caller must test the pointer as well as the code.
  EXPECT_FALSE(color);
  EXPECT_EQ(MakeColor(u"#FF0000", &color), S_OK);
  ASSERT_TRUE(color);
  EXPECT_TRUE(color->IsWhite());  // the initial value before Parse
}

// ICC headers made here: the profile signature at 36 and the space at 16.
std::vector<BYTE> Header(const char* space, bool signed_ = true, size_t size = kIccHeaderBytes) {
  std::vector<BYTE> bytes(size, 0);
  // The space takes bytes 16 to 19 and the signature 36 to 39, so the size checks keep both copies
  // inside a short buffer.
  if (size >= 20) std::memcpy(bytes.data() + 16, space, 4);
  if (signed_ && size >= 40) std::memcpy(bytes.data() + 36, "acsp", 4);
  return bytes;
}

// The digit before CLR is hexadecimal: 6CLR gives 6 channels and FCLR 15, while 1CLR is not
// accepted. An absent signature, or a length of 127, one byte under the ICC header, gives Unknown
// with 0 channels even though the space reads RGB.
TEST(ProfileColorSpace, FromHeader) {
  struct {
    std::vector<BYTE> header;
    ProfileColorSpace::Kind kind;
    int channels;
  } cases[] = {
      {Header("RGB "), ProfileColorSpace::Rgb, 3},     {Header("CMYK"), ProfileColorSpace::Cmyk, 4},
      {Header("GRAY"), ProfileColorSpace::Gray, 1},    {Header("6CLR"), ProfileColorSpace::NColor, 6},
      {Header("FCLR"), ProfileColorSpace::NColor, 15}, {Header("1CLR"), ProfileColorSpace::Unknown, 0},
      {Header("Lab "), ProfileColorSpace::Unknown, 0}, {Header("RGB ", false), ProfileColorSpace::Unknown, 0},
      {Header("RGB ", true, 127), ProfileColorSpace::Unknown, 0},
  };
  for (const auto& c : cases) {
    auto space = ReadProfileColorSpace(c.header.data(), c.header.size());
    EXPECT_EQ(space.kind, c.kind);
    EXPECT_EQ(space.channels, c.channels);
  }
  // The length claims 200 bytes, so the null pointer itself has to be caught.
  EXPECT_EQ(ReadProfileColorSpace(nullptr, 200).kind, ProfileColorSpace::Unknown);
}

}  // namespace
}  // namespace xpsblack
