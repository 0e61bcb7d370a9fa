// GDI fonts: the installed faces and the metrics and data of the face a logical font chose.
//
// Only TrueType-outline faces are installed as far as these calls see (CFF and Type 1 faces are
// not). A logical font whose family is not installed gets the substitute the font configuration
// picks for it. Metrics are those of the face chosen for the font selected into the context, at
// its pixel size: a negative lfHeight is the em height, a positive one the cell height.
#pragma once

#include <win/gdi.h>

#define CLEARTYPE_QUALITY 5

// Font types of the enumeration callback.
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

// ntmFlags of NEWTEXTMETRICW.
#define NTM_ITALIC 0x00000001u
#define NTM_BOLD 0x00000020u
#define NTM_REGULAR 0x00000040u
#define NTM_PS_OPENTYPE 0x00020000u
#define NTM_TT_OPENTYPE 0x00040000u

// tmPitchAndFamily bits.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

// SystemParametersInfoW actions.
#define SPI_GETICONTITLELOGFONT 0x001F

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
static_assert(sizeof(TEXTMETRICW) == 60);

struct NEWTEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};
static_assert(sizeof(NEWTEXTMETRICW) == 76);

struct FONTSIGNATURE {
  DWORD fsUsb[4];
  DWORD fsCsb[2];
};

struct NEWTEXTMETRICEXW {
  NEWTEXTMETRICW ntmTm;
  FONTSIGNATURE ntmFontSig;
};
static_assert(sizeof(NEWTEXTMETRICEXW) == 100);

#define LF_FULLFACESIZE 64

struct ENUMLOGFONTEXW {
  LOGFONTW elfLogFont;
  WCHAR elfFullName[LF_FULLFACESIZE];
  WCHAR elfStyle[LF_FACESIZE];
  WCHAR elfScript[LF_FACESIZE];
};
static_assert(sizeof(ENUMLOGFONTEXW) == 348);

struct PANOSE {
  BYTE bFamilyType;
  BYTE bSerifStyle;
  BYTE bWeight;
  BYTE bProportion;
  BYTE bContrast;
  BYTE bStrokeVariation;
  BYTE bArmStyle;
  BYTE bLetterform;
  BYTE bMidline;
  BYTE bXHeight;
};

// The string fields hold offsets from the start of the record to UTF-16 texts stored behind it.
struct OUTLINETEXTMETRICW {
  UINT otmSize;
  TEXTMETRICW otmTextMetrics;
  BYTE otmFiller;
  PANOSE otmPanoseNumber;
  UINT otmfsSelection;
  UINT otmfsType;
  int otmsCharSlopeRise;
  int otmsCharSlopeRun;
  int otmItalicAngle;
  UINT otmEMSquare;
  int otmAscent;
  int otmDescent;
  UINT otmLineGap;
  UINT otmsCapEmHeight;
  UINT otmsXHeight;
  RECT otmrcFontBox;
  int otmMacAscent;
  int otmMacDescent;
  UINT otmMacLineGap;
  UINT otmusMinimumPPEM;
  POINT otmptSubscriptSize;
  POINT otmptSubscriptOffset;
  POINT otmptSuperscriptSize;
  POINT otmptSuperscriptOffset;
  UINT otmsStrikeoutSize;
  int otmsStrikeoutPosition;
  int otmsUnderscoreSize;
  int otmsUnderscorePosition;
  char* otmpFamilyName;
  char* otmpFaceName;
  char* otmpStyleName;
  char* otmpFullName;
};
static_assert(sizeof(OUTLINETEXTMETRICW) == 216);

struct ABC {
  int abcA;
  UINT abcB;
  int abcC;
};

using FONTENUMPROCW = int(CALLBACK*)(const LOGFONTW* logFont, const TEXTMETRICW* metrics,
                                     DWORD fontType, LPARAM lParam);

extern "C" {
// Calls back once per installed family (empty lfFaceName) or once per face of the named family,
// families in name order, each with its ENUMLOGFONTEXW and NEWTEXTMETRICEXW; ends early when
// the callback answers 0. Answers the callback's last result (1 when it was never called).
PLATAPI int WINAPI EnumFontFamiliesExW(HDC dc, const LOGFONTW* logFont, FONTENUMPROCW proc,
                                       LPARAM lParam, DWORD flags);
PLATAPI BOOL WINAPI GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
// The record with its texts behind it (family, face, style, full name). A null buffer answers
// the size needed; a buffer of the record's size gets the record without texts (their offsets
// 0); a smaller one fails.
PLATAPI UINT WINAPI GetOutlineTextMetricsW(HDC dc, UINT size, OUTLINETEXTMETRICW* metrics);
// ABC widths of count glyphs (the ids in glyphs, or first .. first + count - 1 when null).
PLATAPI BOOL WINAPI GetCharABCWidthsI(HDC dc, UINT first, UINT count, const WORD* glyphs, ABC* widths);
// Bytes of the selected face's file: table 0 reads from the face's offset table, a tag (first
// character in the low byte) reads that table; 'ttcf' reads a collection's header and fails for a
// face in a plain file. A null buffer or size 0 answers the size from offset. GDI_ERROR on failure.
PLATAPI DWORD WINAPI GetFontData(HDC dc, DWORD table, DWORD offset, LPVOID buffer, DWORD size);
// The face name of the font selected (count includes the terminator); the length copied.
PLATAPI int WINAPI GetTextFaceW(HDC dc, int count, LPWSTR name);
// SPI_GETICONTITLELOGFONT only: the icon-title font, its face from the layer's setting
// ICON_TITLE_FONT (default "sans-serif").
PLATAPI BOOL WINAPI SystemParametersInfoW(UINT action, UINT param, PVOID data, UINT winIni);
}
