// GDI+ text measurement on the GDI font engine: graphics objects on contexts, string formats,
// fonts of a context's selected face, family design metrics and string bounding boxes from the
// face's nominal advances.
#include <win/error.h>
#include <win/gdiplus_text.h>
#include <win/text.h>
#include <plat/gdi_fonts.h>
#include <plat/gdi_object.h>
#include <plat/gdiplus.h>

#include <memory>
#include <new>
#include <string>

namespace Gdiplus {

struct GpGraphics {
  HDC dc;
  int dpiX, dpiY;
};

struct GpStringFormat {
  INT flags;
};

struct GpFontFamily {
  std::u16string name;
  // The family's faces of each style, resolved when first asked for.
  std::shared_ptr<const plat::gdi::FontFace> faces[4];
};

struct GpFont {
  std::shared_ptr<const plat::gdi::FontFace> face;
  LOGFONTW logFont;
  REAL emPixels;
  INT style;
};

namespace {

bool Running() { return plat::GdiplusSessionCount() > 0; }

const plat::gdi::FontFace* FaceOfStyle(GpFontFamily& family, INT style) {
  style &= 3;
  if (!family.faces[style]) {
    LOGFONTW lf{};
    lf.lfHeight = -16;
    lf.lfWeight = (style & FontStyleBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (style & FontStyleItalic) ? 1 : 0;
    win::StrCopy(lf.lfFaceName, LF_FACESIZE, family.name.c_str());
    family.faces[style] = plat::gdi::ResolveLogFont(lf);
  }
  return family.faces[style].get();
}

Status FontFromSelection(const plat::gdi::SelectedFont& s, GpFont** font) {
  auto* made = new (std::nothrow) GpFont{s.face, s.logFont, static_cast<REAL>(s.ppem),
                                         (s.logFont.lfWeight >= FW_SEMIBOLD ? FontStyleBold : 0) |
                                             (s.logFont.lfItalic ? FontStyleItalic : 0)};
  if (!made) return OutOfMemory;
  *font = made;
  return Ok;
}

}  // namespace

extern "C" {

Status WINAPI GdipCreateFromHDC(HDC dc, GpGraphics** graphics) {
  if (!graphics) return InvalidParameter;
  if (!Running()) return GdiplusNotInitialized;
  if (!plat::gdi::LookupDc(dc)) return InvalidParameter;
  auto* made = new (std::nothrow) GpGraphics{dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY)};
  if (!made) return OutOfMemory;
  *graphics = made;
  return Ok;
}

Status WINAPI GdipDeleteGraphics(GpGraphics* graphics) {
  if (!graphics) return InvalidParameter;
  delete graphics;
  return Ok;
}

Status WINAPI GdipStringFormatGetGenericTypographic(GpStringFormat** format) {
  if (!format) return InvalidParameter;
  if (!Running()) return GdiplusNotInitialized;
  static GpStringFormat typographic{StringFormatFlagsLineLimit | StringFormatFlagsNoClip |
                                    StringFormatFlagsNoFitBlackBox};
  *format = &typographic;
  return Ok;
}

Status WINAPI GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** clone) {
  if (!format || !clone) return InvalidParameter;
  auto* made = new (std::nothrow) GpStringFormat{format->flags};
  if (!made) return OutOfMemory;
  *clone = made;
  return Ok;
}

Status WINAPI GdipGetStringFormatFlags(const GpStringFormat* format, INT* flags) {
  if (!format || !flags) return InvalidParameter;
  *flags = format->flags;
  return Ok;
}

Status WINAPI GdipSetStringFormatFlags(GpStringFormat* format, INT flags) {
  if (!format) return InvalidParameter;
  format->flags = flags;
  return Ok;
}

Status WINAPI GdipDeleteStringFormat(GpStringFormat* format) {
  if (!format) return InvalidParameter;
  GpStringFormat* typographic = nullptr;
  GdipStringFormatGetGenericTypographic(&typographic);
  if (format != typographic) delete format;
  return Ok;
}

Status WINAPI GdipCreateFontFromDC(HDC dc, GpFont** font) {
  if (!font) return InvalidParameter;
  if (!Running()) return GdiplusNotInitialized;
  plat::gdi::SelectedFont s;
  if (!plat::gdi::SelectedFontOf(dc, &s)) return InvalidParameter;
  return FontFromSelection(s, font);
}

Status WINAPI GdipCreateFontFromLogfontW(HDC dc, const LOGFONTW* logFont, GpFont** font) {
  if (!logFont || !font) return InvalidParameter;
  if (!Running()) return GdiplusNotInitialized;
  HFONT handle = CreateFontIndirectW(logFont);
  if (!handle) return InvalidParameter;
  HGDIOBJ old = SelectObject(dc, handle);
  plat::gdi::SelectedFont s;
  bool ok = old && plat::gdi::SelectedFontOf(dc, &s);
  if (old) SelectObject(dc, old);
  DeleteObject(handle);
  return ok ? FontFromSelection(s, font) : InvalidParameter;
}

Status WINAPI GdipDeleteFont(GpFont* font) {
  if (!font) return InvalidParameter;
  delete font;
  return Ok;
}

Status WINAPI GdipGetFontSize(GpFont* font, REAL* size) {
  if (!font || !size) return InvalidParameter;
  *size = font->emPixels;
  return Ok;
}

Status WINAPI GdipGetFontUnit(GpFont* font, Unit* unit) {
  if (!font || !unit) return InvalidParameter;
  *unit = UnitPixel;
  return Ok;
}

Status WINAPI GdipGetFontStyle(GpFont* font, INT* style) {
  if (!font || !style) return InvalidParameter;
  *style = font->style;
  return Ok;
}

Status WINAPI GdipGetFamily(GpFont* font, GpFontFamily** family) {
  if (!font || !family) return InvalidParameter;
  auto* made = new (std::nothrow) GpFontFamily{font->face->family, {}};
  if (!made) return OutOfMemory;
  *family = made;
  return Ok;
}

Status WINAPI GdipDeleteFontFamily(GpFontFamily* family) {
  if (!family) return InvalidParameter;
  delete family;
  return Ok;
}

Status WINAPI GdipGetFamilyName(const GpFontFamily* family, WCHAR name[LF_FACESIZE_GDIPLUS], LANGID language) {
  if (!family || !name) return InvalidParameter;
  win::StrCopy(name, LF_FACESIZE_GDIPLUS, family->name.c_str());
  return Ok;
}

Status WINAPI GdipGetCellAscent(const GpFontFamily* family, INT style, UINT16* ascent) {
  if (!family || !ascent) return InvalidParameter;
  const plat::gdi::FontFace* face = FaceOfStyle(*const_cast<GpFontFamily*>(family), style);
  if (!face) return FontStyleNotFound;
  *ascent = static_cast<UINT16>(face->metrics.winAscent);
  return Ok;
}

Status WINAPI GdipGetCellDescent(const GpFontFamily* family, INT style, UINT16* descent) {
  if (!family || !descent) return InvalidParameter;
  const plat::gdi::FontFace* face = FaceOfStyle(*const_cast<GpFontFamily*>(family), style);
  if (!face) return FontStyleNotFound;
  *descent = static_cast<UINT16>(face->metrics.winDescent);
  return Ok;
}

Status WINAPI GdipGetEmHeight(const GpFontFamily* family, INT style, UINT16* emHeight) {
  if (!family || !emHeight) return InvalidParameter;
  const plat::gdi::FontFace* face = FaceOfStyle(*const_cast<GpFontFamily*>(family), style);
  if (!face) return FontStyleNotFound;
  *emHeight = static_cast<UINT16>(face->metrics.unitsPerEm);
  return Ok;
}

Status WINAPI GdipMeasureString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                                const RectF* layout, const GpStringFormat* format, RectF* bounds,
                                INT* codepointsFitted, INT* linesFilled) {
  if (!graphics || !text || !font || !layout || !bounds) return InvalidParameter;
  if (!Running()) return GdiplusNotInitialized;
  INT count = length < 0 ? static_cast<INT>(win::StrLen(text)) : length;
  INT flags = format ? format->flags : 0;
  // Trailing spaces count only when the format asks for them.
  INT measured = count;
  if (!(flags & StringFormatFlagsMeasureTrailingSpaces))
    while (measured > 0 && text[measured - 1] == u' ') --measured;
  const plat::gdi::FontFace& face = *font->face;
  const double scale = font->emPixels / face.metrics.unitsPerEm;
  double width = 0;
  for (INT i = 0; i < measured; ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < measured && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    plat::gdi::GlyphBox box;
    if (face.Box(face.GlyphOf(c), &box)) width += box.advance * scale;
  }
  bounds->X = layout->X;
  bounds->Y = layout->Y;
  bounds->Width = static_cast<REAL>(width);
  bounds->Height = static_cast<REAL>((face.metrics.winAscent + face.metrics.winDescent) * scale);
  if (codepointsFitted) *codepointsFitted = count;
  if (linesFilled) *linesFilled = count > 0 ? 1 : 0;
  return Ok;
}

}  // extern "C"

}  // namespace Gdiplus
