// Reading the watermark settings from the merged page ticket, one group of features after the
// other: switch, placement and text, page options, colour, transparency, frame, style, font name,
// then the range checks.
#include "watermark_settings.h"

#include "core/wide_string_buffer.h"

#include <iterator>

namespace xpswmk {
namespace {

using xpsfw::ComBstr;
using xpsfw::kNotFound;
using xpsfw::PrintTicketReader;

// Turns the ticket's watermark features into a WatermarkSettings. Read takes the main switch first
// and calls ReadEnabled only for "ON"; that runs the group readers in a fixed order, each writing
// straight into the caller's struct, and the first failing HRESULT ends the chain. Validate then
// goes over the struct, whether the switch was on or off. A missing entry (kNotFound) is final
// except in ReadColour, where it leads to the density feature instead.
constexpr char16_t kWatermark[] = u"PageZQdmWatermark";
constexpr char16_t kRef[] = u"Ref";
constexpr char16_t kOn[] = u"ON";
constexpr char16_t kCustom[] = u"Custom";
constexpr char16_t kColourFeature[] = u"PageZQdmWatermarkTextFontColor";
constexpr char16_t kDensityFeature[] = u"PageZQdmWatermarkTextFontDensity";
constexpr char16_t kFrameFeature[] = u"PageZQdmWatermarkTextFontBox";

// The order R, G, B matters: ReadComponents puts entry i into the i-th pair of digits of the
// colour text.
constexpr const char16_t* kCustomComponents[] = {u"PageZQdmWatermarkTextFontColorRCustom",
                                                 u"PageZQdmWatermarkTextFontColorGCustom",
                                                 u"PageZQdmWatermarkTextFontColorBCustom"};
constexpr const char16_t* kPresetComponents[] = {u"PageZQdmWatermarkTextFontColorR",
                                                 u"PageZQdmWatermarkTextFontColorG",
                                                 u"PageZQdmWatermarkTextFontColorB"};
// A name's index is the value stored in fontStyle, so the order must match WatermarkFontStyle:
// "BoldItalic" is entry 3, kFontBoldItalic.
constexpr const char16_t* kStyleNames[] = {u"Regular", u"Italic", u"Bold", u"BoldItalic"};

struct FrameName {
  const char16_t* name;
  LONG frame;
};
constexpr FrameName kFrameNames[] = {{u"Circle", kFrameCircle}, {u"Square", kFrameSquare}};

bool InRange(LONG v, LONG low, LONG high) { return v >= low && v <= high; }

HRESULT ReadRef(const PrintTicketReader& r, const char16_t* feature, LONG* value) {
  return r.GetScoredPropertyInteger(feature, kRef, value);
}

// The sub-option of the watermark feature compared with "ON".
HRESULT ReadSwitch(const PrintTicketReader& r, const char16_t* sub, LONG* value) {
  ComBstr option;
  HRESULT hr = r.GetSubFeatureOption(kWatermark, sub, &option);
  // An option other than "ON" counts as off; after a failed read the caller's value stays
  // untouched.
  if (SUCCEEDED(hr)) *value = option.Equals(kOn) ? 1 : 0;
  return hr;
}

HRESULT ReadPlacementAndText(const PrintTicketReader& r, WatermarkSettings* s) {
  HRESULT hr = ReadRef(r, u"PageZQdmWatermarkPositionX", &s->positionX);
  if (SUCCEEDED(hr)) hr = ReadRef(r, u"PageZQdmWatermarkPositionY", &s->positionY);
  if (SUCCEEDED(hr)) hr = ReadRef(r, u"PageZQdmWatermarkAngle", &s->angle);
  if (SUCCEEDED(hr)) hr = r.GetScoredPropertyValue(u"PageZQdmWatermarkText", kRef, &s->text);
  if (SUCCEEDED(hr)) hr = ReadRef(r, u"PageZQdmWatermarkTextFontSizePoint", &s->fontSizePoint);
  // Length() is 0 for a null holder as well as for an empty BSTR, so both count as a missing text.
  if (SUCCEEDED(hr) && s->text.Length() == 0) hr = kNotFound;
  return hr;
}

// R, G and B of the colour feature; a component outside 0..255 is E_FAIL.
HRESULT ReadComponents(const PrintTicketReader& r, const char16_t* const names[3], ComBstr* colour) {
  LONG rgb[3] = {};
  for (int i = 0; i < 3; ++i) {
    HRESULT hr = r.GetScoredPropertyInteger(kColourFeature, names[i], &rgb[i]);
    if (FAILED(hr)) return hr;
    // Checked before formatting because %02X sets only a minimum width: 256 would print as 100 and
    // give the colour seven digits. In range, 255, 128 and 0 become #FF8000.
    if (!InRange(rgb[i], 0, kMaxColourComponent)) return E_FAIL;
  }
  xpsfw::WideStringBuffer text;
  text.Format(u"#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
  return colour->Assign(text.Text());
}

HRESULT ReadColour(const PrintTicketReader& r, WatermarkSettings* s) {
  ComBstr option;
  HRESULT hr = r.GetSubFeatureOption(kWatermark, kColourFeature, &option);
  if (SUCCEEDED(hr)) {
    hr = ReadComponents(r, option.Equals(kCustom) ? kCustomComponents : kPresetComponents, &s->colour);
    if (SUCCEEDED(hr)) s->colourFromDensity = 0;
  }
  // Success and other errors end here. Only kNotFound goes on to the density, whether the colour
  // option itself or one of its components was missing; s->colour is still unchanged then.
  if (hr != kNotFound) return hr;

  hr = r.GetSubFeatureOption(kWatermark, kDensityFeature, &option);
  if (FAILED(hr)) return hr;
  const char16_t* property = option.Equals(kCustom) ? u"PageZQdmWatermarkTextFontDensityPercentCustom"
                                                    : u"PageZQdmWatermarkTextFontDensityPercent";
  hr = r.GetScoredPropertyInteger(kDensityFeature, property, &s->densityPercent);
  if (SUCCEEDED(hr)) s->colourFromDensity = 1;
  return hr;
}

HRESULT ReadTransparency(const PrintTicketReader& r, WatermarkSettings* s) {
  LONG on = 0;
  HRESULT hr = ReadSwitch(r, u"PageZQdmWatermarkTransparent", &on);
  if (FAILED(hr)) return hr;
  if (!on) {
    // The percentage is not read while the switch is off; writing 0 keeps a reused struct from
    // carrying over an older value.
    s->transparentPercent = 0;
    return S_OK;
  }
  return ReadRef(r, u"PageZQdmWatermarkTransparentPercent", &s->transparentPercent);
}

HRESULT ReadFrame(const PrintTicketReader& r, WatermarkSettings* s) {
  // The switch stores 0 or 1 in frame, and at this point 1 means only "ON", although it equals
  // kFrameCircle. The type lookup below replaces it: "ON" with "Square" goes from 1 to 2.
  HRESULT hr = ReadSwitch(r, kFrameFeature, &s->frame);
  if (FAILED(hr) || s->frame == kFrameNone) return hr;
  ComBstr type;
  hr = r.GetSubFeatureOption(kFrameFeature, u"PageZQdmWatermarkTextFontBoxType", &type);
  if (FAILED(hr)) return hr;
  for (const FrameName& f : kFrameNames)
    if (type.Equals(f.name)) {
      s->frame = f.frame;
      return S_OK;
    }
  return E_FAIL;
}

HRESULT ReadStyle(const PrintTicketReader& r, WatermarkSettings* s) {
  ComBstr option;
  HRESULT hr = r.GetSubFeatureOption(kWatermark, u"PageZQdmWatermarkTextFontStyle", &option);
  if (FAILED(hr)) return hr;
  // A name that is not listed leaves fontStyle as it was and still returns S_OK, unlike an unknown
  // frame type, which fails.
  for (LONG i = 0; i < LONG(std::size(kStyleNames)); ++i)
    if (option.Equals(kStyleNames[i])) {
      s->fontStyle = i;
      break;
    }
  return S_OK;
}

HRESULT Validate(const WatermarkSettings& s) {
  // Judges the values without asking which were read: densityPercent must lie in 0..100 even when
  // the colour came from R, G and B, where the default of 100 passes.
  bool valid = InRange(s.enabled, 0, 1) && InRange(s.colourFromDensity, 0, 1) &&
               InRange(s.fontStyle, kFontRegular, kFontBoldItalic) && InRange(s.densityPercent, 0, kMaxPercent) &&
               InRange(s.transparentPercent, 0, kMaxPercent) &&
               InRange(s.fontSizePoint, kMinFontSizePoint, kMaxFontSizePoint);
  return valid ? S_OK : E_FAIL;
}

HRESULT ReadEnabled(const PrintTicketReader& r, WatermarkSettings* s) {
  HRESULT hr = ReadPlacementAndText(r, s);
  if (SUCCEEDED(hr)) hr = ReadSwitch(r, u"PageZQdmWatermarkFirstPageOnly", &s->firstPageOnly);
  if (SUCCEEDED(hr)) hr = ReadSwitch(r, u"PageZQdmWatermarkRepeat", &s->repeat);
  if (SUCCEEDED(hr)) hr = ReadColour(r, s);
  if (SUCCEEDED(hr)) hr = ReadTransparency(r, s);
  if (SUCCEEDED(hr)) hr = ReadFrame(r, s);
  if (SUCCEEDED(hr)) hr = ReadStyle(r, s);
  if (SUCCEEDED(hr))
    hr = r.GetScoredPropertyValue(u"PageZQdmWatermarkTextFontName", u"PageZQdmWatermarkTextFontNameText", &s->fontName);
  return hr;
}

}  // namespace

// Together with the initialisers in the class, these defaults pass Validate (size 12, density 100,
// style 0). A fresh struct therefore reads successfully from a ticket whose switch is off, where
// nothing but enabled is written.
WatermarkSettings::WatermarkSettings() : text(u"Undefined"), fontName(kDefaultWatermarkFont), colour(u"#FFFFFF") {}

HRESULT WatermarkSettings::Read(const PrintTicketReader& reader, WatermarkSettings* settings) {
  if (!settings) return E_POINTER;
  // CatchXD turns a CXDException from the body, such as one thrown by the text buffer in
  // ReadComponents, into the returned HRESULT.
  return xpsfw::CatchXD([&]() -> HRESULT {
    ComBstr option;
    HRESULT hr = reader.GetFeatureOption(kWatermark, &option);
    if (FAILED(hr)) return hr;
    settings->enabled = option.Equals(kOn) ? 1 : 0;
    if (settings->enabled) hr = ReadEnabled(reader, settings);
    return SUCCEEDED(hr) ? Validate(*settings) : hr;
  });
}

}  // namespace xpswmk
