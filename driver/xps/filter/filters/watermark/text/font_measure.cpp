// FontEmbedder's measurement: along the line with GDI+ and the ABC widths of the end glyphs,
// sideways from the face's vertical advances (FreeType, the filter's declared dependency) and
// the widest glyph box, with the bold and italic simulation of a style the face lacks.
#include "font_embedder.h"

#include "font_file.h"
#include "hresults.h"

#include <win/gdiplus_text.h>
#include <win/sync.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace xpswmk {
namespace {

// Measures a glyph run in 1/96 inch for a FontEmbedder, with the font selected in the shared
// device context in the face's own style. Measure checks the arguments and sends the run to
// MeasureAlong, which takes the box from GDI+, or to MeasureSideways, which adds up advances from
// the font file and finds the widest glyph with GDI. Both compare the requested style with the
// face's own: when they are equal, the real overhang of the glyphs is accounted for, otherwise
// Simulate enlarges the plain box. Simulate reads its metrics from the selected font, so it has to
// run after the selection.
constexpr double kItalicAngle = 0.3490658503988659;  // 20 degrees
constexpr double kBoldGrowth = 0.02;
constexpr INT kFormatFlagsCleared = 0x6000;  // line limit, no clip
constexpr INT kFormatFlagsSet = 0x0C00;      // no font fallback, measure trailing spaces

// For Win32Error the detail is in the thread's last error, so the status has to be converted right
// after the GDI+ call, before another call can change it.
HRESULT FromStatus(Gdiplus::Status status) {
  switch (status) {
    case Gdiplus::Ok: return S_OK;
    case Gdiplus::OutOfMemory: return E_OUTOFMEMORY;
    case Gdiplus::Win32Error: return LastErrorResult();
    default: return E_FAIL;
  }
}

// The GDI+ objects of one measurement, released in every path.
struct GdiplusObjects {
  Gdiplus::GpGraphics* graphics = nullptr;
  Gdiplus::GpStringFormat* format = nullptr;
  Gdiplus::GpFont* font = nullptr;
  Gdiplus::GpFontFamily* family = nullptr;
  ~GdiplusObjects() {
    if (family) Gdiplus::GdipDeleteFontFamily(family);
    if (font) Gdiplus::GdipDeleteFont(font);
    if (format) Gdiplus::GdipDeleteStringFormat(format);
    if (graphics) Gdiplus::GdipDeleteGraphics(graphics);
  }
};

struct FreeTypeFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face goes first: FT_Done_FreeType also destroys the faces of its library, so the reverse
  // order would release the face twice.
  ~FreeTypeFace() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

}  // namespace

// Works on the font selected in dc_. The ratio comes from design units, so it does not depend on
// the size: an ascent of 1800 over an em height of 2000 gives 0.9.
HRESULT FontEmbedder::SimulationMetrics(double* em, double* ascentRatio) {
  GdiplusObjects g;
  if (HRESULT hr = FromStatus(Gdiplus::GdipCreateFontFromDC(dc_, &g.font)); FAILED(hr)) return hr;
  Gdiplus::REAL size = 0;
  if (HRESULT hr = FromStatus(Gdiplus::GdipGetFontSize(g.font, &size)); FAILED(hr)) return hr;
  *em = size;
  if (HRESULT hr = FromStatus(Gdiplus::GdipGetFamily(g.font, &g.family)); FAILED(hr)) return hr;
  Gdiplus::UINT16 ascent = 0, emHeight = 0;
  if (HRESULT hr = FromStatus(Gdiplus::GdipGetCellAscent(g.family, Gdiplus::FontStyleRegular, &ascent)); FAILED(hr))
    return hr;
  if (HRESULT hr = FromStatus(Gdiplus::GdipGetEmHeight(g.family, Gdiplus::FontStyleRegular, &emHeight)); FAILED(hr))
    return hr;
  if (emHeight == 0) return E_FAIL;
  *ascentRatio = static_cast<double>(ascent) / emHeight;
  return S_OK;
}

HRESULT FontEmbedder::Simulate(LONG style, LONG glyphCount, double dpi, bool sideways, double extent[2],
                               double offset[2]) {
  double em = 0, ascentRatio = 0;
  if (HRESULT hr = SimulationMetrics(&em, &ascentRatio); FAILED(hr)) return hr;
  // Bold grows every glyph and the line by 2% of the em; italic slants the ascent by 20 degrees.
  // Sideways text moves by half of what it grows along its length.
  if (style & kStyleBold) {
    double b = kBoldGrowth * em;
    extent[1] += b;
    extent[0] += b * glyphCount;
    if (sideways) offset[0] += 0.5 * b;
  }
  if (style & kStyleItalic) {
    // With an em of 100 pixels, a ratio of 0.9 and 600 dpi, the slant adds 0.364 * 0.9 * 100 * 96
    // / 600, about 5.2 units, to the length. It is added once for the line, not per glyph, and on
    // top of the bold growth when the style has both bits.
    double t = std::tan(kItalicAngle) * ascentRatio * em * 96.0 / dpi;
    extent[0] += t;
    if (sideways) offset[0] += 0.5 * t;
  }
  return S_OK;
}

// The count must be positive because MeasureAlong reads the first and the last glyph and
// MeasureSideways needs a widest one. The mode is checked for sideways text too, although only
// MeasureAlong uses it.
HRESULT FontEmbedder::Measure(const char16_t* text, const USHORT* glyphs, LONG glyphCount, LONG pointSize,
                              LONG sideways, LONG style, LONG mode, double extent[2], double offset[2]) {
  if (!extent || !offset) return E_POINTER;
  if (!text || !*text) return E_INVALIDARG;
  if (!glyphs || glyphCount <= 0) return E_INVALIDARG;
  if (mode != kMeasureFullHeight && mode != kMeasureAboveDescent) return E_INVALIDARG;
  if (sideways) return MeasureSideways(glyphs, glyphCount, pointSize, style, extent, offset);
  return MeasureAlong(text, glyphs, glyphCount, pointSize, style, mode, extent, offset);
}

HRESULT FontEmbedder::MeasureAlong(const char16_t* text, const USHORT* glyphs, LONG glyphCount, LONG pointSize,
                                   LONG style, LONG mode, double extent[2], double offset[2]) {
  // Selects the face's own style_, not the requested style, but the size passed in rather than
  // pointSize_. What the requested style adds comes from Simulate at the end.
  if (HRESULT hr = SelectStyledFont(faceName_.Text(), style_, pointSize); FAILED(hr)) return hr;
  const double dpiX = GetDeviceCaps(dc_, LOGPIXELSX), dpiY = GetDeviceCaps(dc_, LOGPIXELSY);
  Gdiplus::RectF box{};
  {
    // The block releases the GDI+ objects before GDI is asked about the same device context again.
    GdiplusObjects g;
    Gdiplus::GpStringFormat* typographic = nullptr;
    INT flags = 0;
    Gdiplus::RectF layout{0, 0, 0, 0};
    if (HRESULT hr = FromStatus(Gdiplus::GdipCreateFromHDC(dc_, &g.graphics)); FAILED(hr)) return hr;
    // The generic format is a shared GDI+ object, so the flags are changed on a clone, which g
    // owns and deletes.
    if (HRESULT hr = FromStatus(Gdiplus::GdipStringFormatGetGenericTypographic(&typographic)); FAILED(hr)) return hr;
    if (HRESULT hr = FromStatus(Gdiplus::GdipCloneStringFormat(typographic, &g.format)); FAILED(hr)) return hr;
    Gdiplus::GdipGetStringFormatFlags(g.format, &flags);
    // Flags of 0x6004, for example, become 0x0C04. Without the trailing-spaces flag, blanks at the
    // end of the text would not count towards its length.
    Gdiplus::GdipSetStringFormatFlags(g.format, (flags & ~kFormatFlagsCleared) | kFormatFlagsSet);
    // The selected face by its wide name (an ANSI face name would lose names outside the code
    // page and measure another font).
    if (HRESULT hr = FromStatus(Gdiplus::GdipCreateFontFromDC(dc_, &g.font)); FAILED(hr)) return hr;
    // The zero-sized layout rectangle sets no limit, so the text is neither wrapped nor cut; -1
    // means that the text is null-terminated.
    if (HRESULT hr = FromStatus(Gdiplus::GdipMeasureString(g.graphics, text, -1, g.font, &layout, g.format, &box,
                                                           nullptr, nullptr));
        FAILED(hr))
      return hr;
  }
  TEXTMETRICW tm{};
  if (!GetTextMetricsW(dc_, &tm)) return LastErrorResult();
  // At 600 dpi a width of 1200 gives 192. For the thickness, a height of 120 with a descent of 24
  // gives 19.2 in full height and 15.36 above the descent.
  extent[0] = box.Width * 96.0 / dpiX;
  extent[1] = (mode == kMeasureFullHeight ? box.Height : box.Height - tm.tmDescent) * 96.0 / dpiY;
  offset[0] = offset[1] = 0;
  if (style == style_) {
    ABC first{}, last{};
    if (!GetCharABCWidthsI(dc_, 0, 1, &glyphs[0], &first) ||
        !GetCharABCWidthsI(dc_, 0, 1, &glyphs[glyphCount - 1], &last))
      return LastErrorResult();
    // A negative A width means that the first glyph reaches left of its origin: the text moves
    // right by that much and the box grows with it. At 600 dpi, an A of -5 adds 0.8 to offset and
    // length; a C of -10 on the last glyph adds 1.6 to the length alone.
    if (first.abcA < 0) {
      offset[0] = -first.abcA * 96.0 / dpiX;
      extent[0] += offset[0];
    }
    if (last.abcC < 0) extent[0] += -last.abcC * 96.0 / dpiX;
    return S_OK;
  }
  if (style < 0 || style > 3) return E_FAIL;
  return Simulate(style, glyphCount, dpiY, false, extent, offset);
}

HRESULT FontEmbedder::MeasureSideways(const USHORT* glyphs, LONG glyphCount, LONG pointSize, LONG style,
                                      double extent[2], double offset[2]) {
  if (HRESULT hr = SelectStyledFont(faceName_.Text(), style_, pointSize); FAILED(hr)) return hr;
  const double dpiX = GetDeviceCaps(dc_, LOGPIXELSX), dpiY = GetDeviceCaps(dc_, LOGPIXELSY);
  // Length: the sum of the vertical advances, in font units, at the run's size.
  {
    // Declared before ft so that it is destroyed after it: FreeType reads from this buffer for as
    // long as the face is open and makes no copy.
    std::vector<BYTE> file;
    if (HRESULT hr = GetFontFile(&file); FAILED(hr)) return hr;
    FreeTypeFace ft;
    if (FT_Init_FreeType(&ft.library) != 0) return E_FAIL;
    if (FT_New_Memory_Face(ft.library, file.data(), static_cast<FT_Long>(file.size()), 0, &ft.face) != 0) return E_FAIL;
    const bool vertical = FT_HAS_VERTICAL(ft.face);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft.face, FT_SFNT_OS2));
    // A face without vertical metrics takes its advance from the OS/2 typographic ascender and
    // descender, so one of the two sources must exist. An ascender of 880 and a descender of -120
    // give 1000 units for each glyph.
    if (!vertical && !os2) return E_FAIL;
    double sum = 0;
    for (LONG i = 0; i < glyphCount; ++i) {
      // Unscaled loading keeps the advances in font units, the same unit as the OS/2 values and
      // units_per_EM.
      if (FT_Load_Glyph(ft.face, glyphs[i], FT_LOAD_NO_SCALE) != 0) return E_FAIL;
      sum += vertical ? static_cast<double>(ft.face->glyph->metrics.vertAdvance)
                      : os2->sTypoAscender + std::abs(static_cast<int>(os2->sTypoDescender));
    }
    if (ft.face->units_per_EM == 0) return E_FAIL;
    // MulDiv rounds the size to whole units: 12 points give 16, 10 points give 13. Three advances
    // of 1000 at 12 points and 1000 units per em make 48. The device resolution plays no part
    // here.
    extent[0] = MulDiv(pointSize, 96, 72) * sum / ft.face->units_per_EM;
  }
  // Thickness: the widest glyph box (the first of equals).
  ABC widest{};
  // Starts below zero so that the first glyph is taken even when its box is empty, as a blank's
  // can be.
  long widestBox = -1;
  for (LONG i = 0; i < glyphCount; ++i) {
    ABC abc{};
    if (!GetCharABCWidthsI(dc_, 0, 1, &glyphs[i], &abc)) return LastErrorResult();
    // Only positive side bearings widen the box, because a negative one lies inside the glyph's
    // own width B: A -3, B 40 and C 5 give 45.
    long boxWidth = static_cast<long>(abc.abcB) + std::max(abc.abcA, 0) + std::max(abc.abcC, 0);
    if (boxWidth > widestBox) {
      widestBox = boxWidth;
      widest = abc;
    }
  }
  extent[1] = widestBox * 96.0 / dpiY;
  offset[0] = offset[1] = 0;
  if (style == style_) {
    // Shifts by half the difference between the two overhangs of the widest glyph, which centres
    // its ink: A -6 and C -2 give 2 pixels, or 1 unit at 192 dpi. Equal overhangs cancel out.
    offset[1] = (std::max(-widest.abcA, 0) - std::max(-widest.abcC, 0)) * 0.5 * 96.0 / dpiY;
    return S_OK;
  }
  // A style code outside 0 to 3 succeeds here with the plain box and no simulation.
  if (style < 0 || style > 3) return S_OK;
  return Simulate(style, glyphCount, dpiX, true, extent, offset);
}

}  // namespace xpswmk
