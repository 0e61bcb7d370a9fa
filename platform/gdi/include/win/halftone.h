// The device halftone description a printer driver gives the graphics engine (DEVHTINFO) and
// its colour calibration record (COLORINFO).
//
// Chromaticities and luminances are fixed-point numbers in units of 1/10000 (LDECIMAL). The
// order of the fields is the graphics engine's own and part of every stored record that embeds
// them.
#pragma once

#include <win/types.h>

#include <cstddef>

using LDECIMAL = LONG;

struct CIECHROMA {
  LDECIMAL x;
  LDECIMAL y;
  LDECIMAL Y;
};

struct COLORINFO {
  CIECHROMA Red;
  CIECHROMA Green;
  CIECHROMA Blue;
  CIECHROMA Cyan;
  CIECHROMA Magenta;
  CIECHROMA Yellow;
  CIECHROMA AlignmentWhite;
  LDECIMAL RedGamma;
  LDECIMAL GreenGamma;
  LDECIMAL BlueGamma;
  LDECIMAL MagentaInCyanDye;
  LDECIMAL YellowInCyanDye;
  LDECIMAL CyanInMagentaDye;
  LDECIMAL YellowInMagentaDye;
  LDECIMAL CyanInYellowDye;
  LDECIMAL MagentaInYellowDye;
};

struct DEVHTINFO {
  DWORD HTFlags;
  DWORD HTPatternSize;
  DWORD DevPelsDPI;
  COLORINFO ColorInfo;
};

static_assert(sizeof(CIECHROMA) == 12 && sizeof(COLORINFO) == 120 && sizeof(DEVHTINFO) == 132);
static_assert(offsetof(COLORINFO, AlignmentWhite) == 72 && offsetof(COLORINFO, RedGamma) == 84);
static_assert(offsetof(COLORINFO, MagentaInCyanDye) == 96 && offsetof(COLORINFO, MagentaInYellowDye) == 116);
static_assert(offsetof(DEVHTINFO, ColorInfo) == 12);

// HTFlags bits and pattern sizes used by the driver's halftone description.
#define HT_FLAG_SQUARE_DEVICE_PEL 0x00000001u
#define HT_FLAG_HAS_BLACK_DYE 0x00000002u
#define HT_FLAG_ADDITIVE_PRIMS 0x00000004u
#define HT_FLAG_OUTPUT_CMY 0x00000100u
#define HT_PATSIZE_2x2 0
#define HT_PATSIZE_4x4 2
#define HT_PATSIZE_6x6 4
#define HT_PATSIZE_8x8 6
#define HT_PATSIZE_8x8_M 7
