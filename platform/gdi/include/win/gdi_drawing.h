// GDI drawing: colours, bitmaps, brushes, pens, block transfers, rectangles and text.
//
// A memory context draws into the bitmap selected into it; a window's context (the windowing
// layer's GetDC) draws into its top-level window's surface, moved to the window's origin and
// clipped to its rectangle. Every bitmap of the layer is kept as 32-bit BGRX pixels, whatever
// depth it was made with; monochrome bitmaps keep black and white only. Text is drawn with the
// selected font's face, anti-aliased against the pixels below.
#pragma once

#include <win/gdi.h>

using COLORREF = DWORD;
#define RGB(r, g, b) \
  (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                         (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(c) (static_cast<BYTE>(c))
#define GetGValue(c) (static_cast<BYTE>(static_cast<WORD>(c) >> 8))
#define GetBValue(c) (static_cast<BYTE>((c) >> 16))
#define CLR_INVALID 0xFFFFFFFFu

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// Raster operations (BitBlt, PatBlt).
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define PATCOPY 0x00F00021u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u
#define DSTINVERT 0x00550009u

// Pen styles.
#define PS_SOLID 0
#define PS_DOT 2
#define PS_NULL 5

// System colours (GetSysColor, GetSysColorBrush).
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24

#define BI_RGB 0
#define DIB_RGB_COLORS 0

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};
static_assert(sizeof(BITMAP) == 24);

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

extern "C" {
// A bitmap of the context's kind: 32 bits for a display or window context and for a memory
// context holding a colour bitmap; 1 bit for a memory context that still holds its initial one.
PLATAPI HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height);
// A bitmap of 1 or 32 bits per pixel; `bits` (rows of whole words, top row first) may be null.
PLATAPI HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// A 32-bit section whose pixels the caller reaches through *bits (bottom-up for a positive
// height, as the header says); other depths are refused.
PLATAPI HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                        DWORD offset);

PLATAPI HBRUSH WINAPI CreateSolidBrush(COLORREF colour);
PLATAPI HPEN WINAPI CreatePen(int style, int width, COLORREF colour);
PLATAPI DWORD WINAPI GetSysColor(int index);
// The shared brush of a system colour: owned by the system, DeleteObject leaves it alive.
PLATAPI HBRUSH WINAPI GetSysColorBrush(int index);

PLATAPI COLORREF WINAPI SetTextColor(HDC dc, COLORREF colour);
PLATAPI COLORREF WINAPI GetTextColor(HDC dc);
PLATAPI COLORREF WINAPI SetBkColor(HDC dc, COLORREF colour);
PLATAPI COLORREF WINAPI GetBkColor(HDC dc);
PLATAPI int WINAPI SetBkMode(HDC dc, int mode);
PLATAPI int WINAPI GetBkMode(HDC dc);

// Block transfer with the raster operations above; both rectangles are clipped to their
// bitmaps (and the destination to its window).
PLATAPI BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
PLATAPI BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
PLATAPI int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);
PLATAPI int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
// The dotted focus frame, drawn by inverting (drawing it twice takes it away).
PLATAPI BOOL WINAPI DrawFocusRect(HDC dc, const RECT* rect);
// Outline with the selected pen, inside filled with the selected brush.
PLATAPI BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);
PLATAPI COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF colour);
PLATAPI COLORREF WINAPI GetPixel(HDC dc, int x, int y);

// The clip rectangle of a context: IntersectClipRect narrows it; SelectClipRgn(dc, null) removes
// it. Both answer SIMPLEREGION, or NULLREGION when nothing is left, ERROR for a bad context.
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
VLDR_DECLARE_HANDLE(HRGN);
PLATAPI int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
PLATAPI int WINAPI SelectClipRgn(HDC dc, HRGN region);
// The smallest rectangle around what the context may draw on, in its own coordinates.
PLATAPI int WINAPI GetClipBox(HDC dc, RECT* rect);

// Text at (x, y), the top left of its cell, with the text colour and (OPAQUE) background.
PLATAPI BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int length);
#define ETO_CLIPPED 0x0004u
// TextOutW, with ETO_CLIPPED cut to `rect` (context coordinates); other options are not known.
PLATAPI BOOL WINAPI ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT length,
                                const INT* dx);
PLATAPI BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, SIZE* size);
}
