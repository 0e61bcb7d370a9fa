// GDI+ text measurement (flat interface): a graphics object on a device context, string formats
// (the generic typographic one and clones), fonts made from a context's selected font or from a
// LOGFONTW, their families' design metrics, and the measurement of a string's bounding box.
//
// Every call needs a running GDI+ session (GdiplusNotInitialized otherwise). Measurement uses
// the face's nominal advances (no kerning, no fallback to other fonts) at the font's em size in
// pixels; one line is as high as the face's Windows ascent plus descent.
#pragma once

#include <win/gdi.h>
#include <win/gdiplus.h>

namespace Gdiplus {

using REAL = float;
using UINT16 = uint16_t;
#define LF_FACESIZE_GDIPLUS 32

struct RectF {
  REAL X, Y, Width, Height;
};

enum StringFormatFlags : INT {
  StringFormatFlagsDirectionRightToLeft = 0x0001,
  StringFormatFlagsDirectionVertical = 0x0002,
  StringFormatFlagsNoFitBlackBox = 0x0004,
  StringFormatFlagsDisplayFormatControl = 0x0020,
  StringFormatFlagsNoFontFallback = 0x0400,
  StringFormatFlagsMeasureTrailingSpaces = 0x0800,
  StringFormatFlagsNoWrap = 0x1000,
  StringFormatFlagsLineLimit = 0x2000,
  StringFormatFlagsNoClip = 0x4000,
};

enum FontStyle : INT {
  FontStyleRegular = 0,
  FontStyleBold = 1,
  FontStyleItalic = 2,
  FontStyleBoldItalic = 3,
};

enum Unit : INT { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3 };

struct GpGraphics;
struct GpFont;
struct GpFontFamily;
struct GpStringFormat;

extern "C" {
PLATAPI Status WINAPI GdipCreateFromHDC(HDC dc, GpGraphics** graphics);
PLATAPI Status WINAPI GdipDeleteGraphics(GpGraphics* graphics);

PLATAPI Status WINAPI GdipStringFormatGetGenericTypographic(GpStringFormat** format);
PLATAPI Status WINAPI GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** clone);
PLATAPI Status WINAPI GdipGetStringFormatFlags(const GpStringFormat* format, INT* flags);
PLATAPI Status WINAPI GdipSetStringFormatFlags(GpStringFormat* format, INT flags);
PLATAPI Status WINAPI GdipDeleteStringFormat(GpStringFormat* format);

// A font of the face selected into dc, by its wide face name; its size is the em height in
// pixels (unit UnitPixel).
PLATAPI Status WINAPI GdipCreateFontFromDC(HDC dc, GpFont** font);
PLATAPI Status WINAPI GdipCreateFontFromLogfontW(HDC dc, const LOGFONTW* logFont, GpFont** font);
PLATAPI Status WINAPI GdipDeleteFont(GpFont* font);
PLATAPI Status WINAPI GdipGetFontSize(GpFont* font, REAL* size);
PLATAPI Status WINAPI GdipGetFontUnit(GpFont* font, Unit* unit);
PLATAPI Status WINAPI GdipGetFontStyle(GpFont* font, INT* style);
PLATAPI Status WINAPI GdipGetFamily(GpFont* font, GpFontFamily** family);
PLATAPI Status WINAPI GdipDeleteFontFamily(GpFontFamily* family);
// The family's name (at most 31 characters and the terminator).
PLATAPI Status WINAPI GdipGetFamilyName(const GpFontFamily* family, WCHAR name[LF_FACESIZE_GDIPLUS], LANGID language);
// Design metrics of the family's face of a style, in font units.
PLATAPI Status WINAPI GdipGetCellAscent(const GpFontFamily* family, INT style, UINT16* ascent);
PLATAPI Status WINAPI GdipGetCellDescent(const GpFontFamily* family, INT style, UINT16* descent);
PLATAPI Status WINAPI GdipGetEmHeight(const GpFontFamily* family, INT style, UINT16* emHeight);

// The bounding box of length characters of text (-1: up to the terminator) laid out from the
// layout rectangle's origin (an empty rectangle: no limit).
PLATAPI Status WINAPI GdipMeasureString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                                        const RectF* layout, const GpStringFormat* format, RectF* bounds,
                                        INT* codepointsFitted, INT* linesFilled);
}

}  // namespace Gdiplus
