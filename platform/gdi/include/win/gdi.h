// GDI: device contexts and the objects selected into them.
//
// The layer keeps GDI objects (device contexts, fonts and the drawing objects other parts of
// the layer add: bitmaps, brushes, pens) in one handle table. A handle of one kind is refused
// by the calls of another, and a deleted handle stays invalid. A display context stands for
// the screen at 96 dots per inch; a memory context draws into the bitmap selected into it.
#pragma once

#include <win/types.h>

struct DEVMODEW;

// Object types (GetObjectType).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

// Device capabilities (GetDeviceCaps).
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// Stock objects (GetStockObject).
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

#define HGDI_ERROR (reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(-1)))
#define GDI_ERROR 0xFFFFFFFFu

// Logical fonts.
#define LF_FACESIZE 32

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_TT_PRECIS 4
#define OUT_TT_ONLY_PRECIS 7
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONTW) == 92);

extern "C" {
// A device context. Only the display ("DISPLAY" as driver or device) is known; others fail.
PLATAPI HDC WINAPI CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* init);
// A memory context compatible with dc (null: with the display); it holds a 1×1 monochrome
// bitmap until another one is selected.
PLATAPI HDC WINAPI CreateCompatibleDC(HDC dc);
PLATAPI BOOL WINAPI DeleteDC(HDC dc);
// Selects a font, bitmap, brush or pen into dc and returns the one it replaces (null on failure;
// a bitmap already selected into another context is refused).
PLATAPI HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
// Deletes a font, bitmap, brush or pen. Stock objects are not deleted (TRUE, nothing changes);
// an object selected into a context is refused (FALSE) and stays valid.
PLATAPI BOOL WINAPI DeleteObject(HGDIOBJ object);
PLATAPI DWORD WINAPI GetObjectType(HGDIOBJ object);
PLATAPI HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type);
PLATAPI HGDIOBJ WINAPI GetStockObject(int index);
PLATAPI int WINAPI GetDeviceCaps(HDC dc, int index);
// Copies an object's description: for a font its LOGFONTW. The layer's other parts describe
// their objects (bitmaps, brushes, pens) through the same call.
PLATAPI int WINAPI GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
// A logical font: the description is kept; a face is chosen when the font is used.
PLATAPI HFONT WINAPI CreateFontIndirectW(const LOGFONTW* logFont);
}
