// The converted values of one page's watermark (see watermark_parameters.h).
#include "watermark_parameters.h"

#include "core/number_text.h"
#include "core/wide_string_buffer.h"

#include <win/error.h>

#include <cmath>
#include <iterator>
#include <utility>

namespace xpswmk {
namespace {

using xpsfw::ComBstr;

// Converts the ticket's watermark settings and the input paper into the values the element draws
// with. Getters derive their value on request, and those for text, font, colour and stroke answer
// kNotSupported unless the watermark is enabled. Lengths of the paper start as dots and become
// 1/96 inch through GetDpi, on which GetPoint and GetPageSize both depend. GetCacheKey joins the
// values that tell one drawn watermark from another.
constexpr HRESULT kNotSupported = HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);

// Style codes of the ticket's font styles: Regular, Italic, Bold, BoldItalic.
constexpr LONG kStyleCodes[] = {0, 2, 1, 3};

constexpr double kFrameStrokeRatio = 0.16;

// Holds the null check for the getters that return through it. Both arguments have to deduce the
// same T, hence the cast in GetAngle.
template <typename T>
HRESULT Give(T* out, const T& value) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

HRESULT GiveNumber(double value, ComBstr* out) {
  if (!out) return E_POINTER;
  return xpsfw::CatchXD([&] {
    *out = xpsfw::NumberText(value);
    return out->Get() ? S_OK : E_OUTOFMEMORY;
  });
}

HRESULT GiveText(const char16_t* text, ComBstr* out) {
  if (!out) return E_POINTER;
  return out->Assign(text);
}

}  // namespace

// resolution is kept as a pointer and read at each conversion, so it has to stay valid while this
// object is used.
WatermarkParameters::WatermarkParameters(const WatermarkSettings& settings, const xpsfw::PaperInfoPair& paper,
                                         LONG orientation, const LONG* resolution)
    : settings_(settings), paper_(paper), orientation_(orientation), resolution_(resolution) {}

HRESULT WatermarkParameters::GetEnabled(LONG* value) const { return Give(value, settings_.enabled); }
HRESULT WatermarkParameters::GetFirstPageOnly(LONG* value) const { return Give(value, settings_.firstPageOnly); }
HRESULT WatermarkParameters::GetRepeat(LONG* value) const { return Give(value, settings_.repeat); }
HRESULT WatermarkParameters::GetFrame(LONG* value) const { return Give(value, settings_.frame); }
HRESULT WatermarkParameters::GetColourFromDensity(LONG* value) const {
  return Give(value, settings_.colourFromDensity);
}

HRESULT WatermarkParameters::GetStyleCode(LONG* value) const {
  // The stored style is an index into the table: 1 gives code 2, 2 gives code 1, and anything
  // outside 0 to 3 gives 0.
  LONG s = settings_.fontStyle;
  return Give(value, s >= 0 && s < LONG(std::size(kStyleCodes)) ? kStyleCodes[s] : 0);
}

HRESULT WatermarkParameters::GetAngle(double* value) const { return Give(value, double(settings_.angle)); }

HRESULT WatermarkParameters::GetFontSize(LONG* value) const {
  if (!value) return E_POINTER;
  return settings_.enabled == 1 ? Give(value, settings_.fontSizePoint) : kNotSupported;
}

HRESULT WatermarkParameters::GetText(ComBstr* value) const {
  if (!value) return E_POINTER;
  return settings_.enabled == 1 ? GiveText(settings_.text.Get(), value) : kNotSupported;
}

HRESULT WatermarkParameters::GetFontName(ComBstr* value) const {
  if (!value) return E_POINTER;
  return settings_.enabled == 1 ? GiveText(settings_.fontName.Get(), value) : kNotSupported;
}

HRESULT WatermarkParameters::GetOpacity(double* value) const {
  return Give(value, 1.0 - settings_.transparentPercent / 100.0);
}

HRESULT WatermarkParameters::GetOpacityText(ComBstr* value) const {
  double opacity = 0;
  GetOpacity(&opacity);
  return GiveNumber(opacity, value);
}

HRESULT WatermarkParameters::GetGreyLevel(LONG* value) const {
  return Give(value, LONG(std::trunc(settings_.densityPercent / 100.0 * 255.0)));
}

HRESULT WatermarkParameters::GetColourText(ComBstr* value) const {
  if (!value) return E_POINTER;
  if (settings_.enabled != 1) return kNotSupported;
  if (settings_.colourFromDensity == 0) return GiveText(settings_.colour.Get(), value);
  LONG grey = 0;
  GetGreyLevel(&grey);
  // Density darkens: 50 percent gives grey 127 after truncation, level 128 and the text #808080,
  // and 100 percent gives #000000. A density from 0 to 100 keeps the level within two hex digits.
  const LONG level = 255 - grey;
  return xpsfw::CatchXD([&] {
    xpsfw::WideStringBuffer text;
    text.Format(u"#%02X%02X%02X", level, level, level);
    return value->Assign(text.Text());
  });
}

HRESULT WatermarkParameters::GetStrokeThickness(LONG fontSize, double* value) const {
  if (!value) return E_POINTER;
  if (settings_.enabled != 1) return kNotSupported;
  return Give(value, settings_.frame != kFrameNone ? fontSize * kFrameStrokeRatio : 0.0);
}

HRESULT WatermarkParameters::GetStrokeThicknessText(LONG fontSize, ComBstr* value) const {
  if (!value) return E_POINTER;
  double thickness = 0;
  HRESULT hr = GetStrokeThickness(fontSize, &thickness);
  return SUCCEEDED(hr) ? GiveNumber(thickness, value) : hr;
}

HRESULT WatermarkParameters::GetPositionFactors(PointD* value) const {
  // A positive positionY moves up while y grows down the page, hence the sign. GetOrigin computes
  // the same factors, so the two have to change together.
  return Give(value, PointD{settings_.positionX / 100.0, -settings_.positionY / 100.0});
}

HRESULT WatermarkParameters::GetDpi(double* dpi) const {
  if (!resolution_ || *resolution_ < 0 || *resolution_ >= LONG(std::size(xpsfw::kResolutionDpi))) return E_FAIL;
  *dpi = xpsfw::kResolutionDpi[*resolution_];
  return S_OK;
}

HRESULT WatermarkParameters::GetPoint(double factorX, double factorY, PointD* value) const {
  if (!value) return E_POINTER;
  double dpi = 0;
  if (FAILED(GetDpi(&dpi))) return E_FAIL;
  // A copy, so swapping the axes leaves the stored paper as it is for the next call.
  xpsfw::PaperInfo p = paper_.input;
  if (orientation_ != 1) p.SwapAxes();
  auto units = [dpi](LONG dots) { return dots / dpi * 96.0; };
  // Factors -1, 0 and 1 reach the left edge, the middle and the right edge of the printable area.
  // At 600 dpi a margin of 100 dots is 16 units and a printable width of 4800 dots is 768, so
  // factor 0 gives 16 + 384 = 400.
  value->x = units(p.marginXDots) + (factorX + 1) * (units(p.printableWidthDots) * 0.5);
  value->y = units(p.marginYDots) + (factorY + 1) * (units(p.printableHeightDots) * 0.5);
  return S_OK;
}

HRESULT WatermarkParameters::GetOrigin(PointD* value) const {
  return GetPoint(settings_.positionX / 100.0, -settings_.positionY / 100.0, value);
}

HRESULT WatermarkParameters::GetCentre(PointD* value) const { return GetPoint(0, 0, value); }

HRESULT WatermarkParameters::GetPageSize(SizeD* value) const {
  if (!value) return E_POINTER;
  double dpi = 0;
  if (FAILED(GetDpi(&dpi))) return E_FAIL;
  SizeD size{paper_.input.widthDots / dpi * 96.0, paper_.input.heightDots / dpi * 96.0};
  if (orientation_ == 0) std::swap(size.width, size.height);
  // Zero, negative and NaN sides fail as well as those above kMaxPageSide, and value is written
  // only once both sides pass.
  auto usable = [](double side) { return side > 0 && side <= kMaxPageSide; };
  if (!usable(size.width) || !usable(size.height)) return E_FAIL;
  *value = size;
  return S_OK;
}

// None holds for a repeated watermark too: GetBrushArea then makes the Viewbox as large as the
// page, and GetTileCounts tells how many copies fill it.
HRESULT WatermarkParameters::GetTileMode(ComBstr* value) const { return GiveText(u"None", value); }

HRESULT WatermarkParameters::GetCacheKey(ComBstr* value) const {
  if (!value) return E_POINTER;
  // The colour as drawn: with a density colour the stored colour text is not the one in use.
  ComBstr colour;
  // GetColourText refuses a disabled watermark, so the stored colour is used then and a key can
  // still be made.
  HRESULT hr = settings_.enabled == 1 ? GetColourText(&colour) : colour.Assign(settings_.colour.Get());
  if (FAILED(hr)) return hr;
  const xpsfw::PaperInfo& p = paper_.input;
  const WatermarkSettings& s = settings_;
  // A new setting that changes the markup has to join the key, or pages differing only in it would
  // share a dictionary part. The font name is not in it; the cache name also carries the face and
  // style found.
  return xpsfw::CatchXD([&] {
    xpsfw::WideStringBuffer key;
    key.Format(u"%d_%ws_%d_%d_%d_%d_%d_%d_%ws_%d_%d_%d_%d_%d_%d_%d_%d_%d_%d", s.enabled, s.text.Text(),
               s.fontSizePoint, s.densityPercent, s.positionX, s.positionY, s.transparentPercent, s.angle,
               colour.Text(), s.frame, s.repeat, s.fontStyle, p.widthDots, p.heightDots, p.marginXDots,
               p.marginYDots, p.printableWidthDots, p.printableHeightDots, orientation_);
    return value->Assign(key.Text());
  });
}

}  // namespace xpswmk
