// Complex-script shaping: a text is split into items of one script and one bidi level, an
// item is shaped into the glyphs of the font selected into a context, and the glyphs are
// placed. Items of the undefined script (0) map characters through the font's character map
// only; the others are shaped with the font's layout tables. Glyphs of right-to-left items come
// in visual order; a character's logical cluster is the lowest glyph index of its cluster.
#pragma once

#include <win/gdi_fonts.h>
#include <win/hresult.h>

#define USP_E_SCRIPT_NOT_IN_FONT VLDR_HR(0x80040200)
#define SCRIPT_UNDEFINED 0

using SCRIPT_CACHE = void*;
using OPENTYPE_TAG = ULONG;
// Tags as the font tables spell them, first character in the low byte.
#define SCRIPT_TAG_UNKNOWN 0x00000000u

struct SCRIPT_CONTROL {
  DWORD uDefaultLanguage : 16;
  DWORD fContextDigits : 1;
  DWORD fInvertPreBoundDir : 1;
  DWORD fInvertPostBoundDir : 1;
  DWORD fLinkStringBefore : 1;
  DWORD fLinkStringAfter : 1;
  DWORD fNeutralOverride : 1;
  DWORD fNumericOverride : 1;
  DWORD fLegacyBidiClass : 1;
  DWORD fMergeNeutralItems : 1;
  DWORD fUseStandardBidi : 1;
  DWORD fReserved : 6;
};
static_assert(sizeof(SCRIPT_CONTROL) == 4);

struct SCRIPT_STATE {
  WORD uBidiLevel : 5;
  WORD fOverrideDirection : 1;
  WORD fInhibitSymSwap : 1;
  WORD fCharShape : 1;
  WORD fDigitSubstitute : 1;
  WORD fInhibitLigate : 1;
  WORD fDisplayZWG : 1;
  WORD fArabicNumContext : 1;
  WORD fGcpClusters : 1;
  WORD fReserved : 1;
  WORD fEngineReserved : 2;
};
static_assert(sizeof(SCRIPT_STATE) == 2);

struct SCRIPT_ANALYSIS {
  WORD eScript : 10;
  WORD fRTL : 1;
  WORD fLayoutRTL : 1;
  WORD fLinkBefore : 1;
  WORD fLinkAfter : 1;
  WORD fLogicalOrder : 1;
  WORD fNoGlyphIndex : 1;
  SCRIPT_STATE s;
};
static_assert(sizeof(SCRIPT_ANALYSIS) == 4);

struct SCRIPT_ITEM {
  int iCharPos;
  SCRIPT_ANALYSIS a;
};
static_assert(sizeof(SCRIPT_ITEM) == 8);

struct SCRIPT_VISATTR {
  WORD uJustification : 4;
  WORD fClusterStart : 1;
  WORD fDiacritic : 1;
  WORD fZeroWidth : 1;
  WORD fReserved : 1;
  WORD fShapeReserved : 8;
};
static_assert(sizeof(SCRIPT_VISATTR) == 2);

struct GOFFSET {
  LONG du;
  LONG dv;
};

struct SCRIPT_PROPERTIES {
  DWORD langid : 16;
  DWORD fNumeric : 1;
  DWORD fComplex : 1;
  DWORD fNeedsWordBreaking : 1;
  DWORD fNeedsCaretInfo : 1;
  DWORD bCharSet : 8;
  DWORD fControl : 1;
  DWORD fPrivateUseArea : 1;
  DWORD fNeedsCharacterJustify : 1;
  DWORD fInvalidGlyph : 1;
  DWORD fInvalidLogAttr : 1;
  DWORD fCDM : 1;
  DWORD fAmbiguousCharSet : 1;
  DWORD fClusterSizeVaries : 1;
  DWORD fRejectInvalid : 1;
};
static_assert(sizeof(SCRIPT_PROPERTIES) == 8);

struct SCRIPT_FONTPROPERTIES {
  int cBytes;
  WORD wgBlank;
  WORD wgDefault;
  WORD wgInvalid;
  WORD wgKashida;
  int iKashidaWidth;
};
static_assert(sizeof(SCRIPT_FONTPROPERTIES) == 16);

extern "C" {
// Items of one script and bidi level: at most maxItems items and the terminating one (whose
// iCharPos is the text's length) in a buffer of maxItems + 1, or E_OUTOFMEMORY.
PLATAPI HRESULT WINAPI ScriptItemize(const WCHAR* text, int count, int maxItems,
                                     const SCRIPT_CONTROL* control, const SCRIPT_STATE* state,
                                     SCRIPT_ITEM* items, int* itemCount);
// The table of script properties, indexed by eScript.
PLATAPI HRESULT WINAPI ScriptGetProperties(const SCRIPT_PROPERTIES*** properties, int* count);
// Visual order of runs from their bidi levels (both maps optional).
PLATAPI HRESULT WINAPI ScriptLayout(int runs, const BYTE* levels, int* visualToLogical,
                                    int* logicalToVisual);
PLATAPI HRESULT WINAPI ScriptShape(HDC dc, SCRIPT_CACHE* cache, const WCHAR* text, int count,
                                   int maxGlyphs, SCRIPT_ANALYSIS* analysis, WORD* glyphs,
                                   WORD* logicalClusters, SCRIPT_VISATTR* attributes, int* glyphCount);
PLATAPI HRESULT WINAPI ScriptPlace(HDC dc, SCRIPT_CACHE* cache, const WORD* glyphs, int count,
                                   const SCRIPT_VISATTR* attributes, SCRIPT_ANALYSIS* analysis,
                                   int* advances, GOFFSET* offsets, ABC* abc);
PLATAPI HRESULT WINAPI ScriptGetFontProperties(HDC dc, SCRIPT_CACHE* cache, SCRIPT_FONTPROPERTIES* properties);
// The scripts of the font's substitution and positioning tables; E_OUTOFMEMORY when more than
// maxTags.
PLATAPI HRESULT WINAPI ScriptGetFontScriptTags(HDC dc, SCRIPT_CACHE* cache, const SCRIPT_ANALYSIS* analysis,
                                               int maxTags, OPENTYPE_TAG* tags, int* tagCount);
// The language systems of a script, its default one first (as SCRIPT_TAG_UNKNOWN).
PLATAPI HRESULT WINAPI ScriptGetFontLanguageTags(HDC dc, SCRIPT_CACHE* cache, const SCRIPT_ANALYSIS* analysis,
                                                 OPENTYPE_TAG script, int maxTags, OPENTYPE_TAG* tags,
                                                 int* tagCount);
// The glyph a single or alternate substitution of the feature makes of glyph (parameter 1: the
// first alternate); the glyph itself when the feature does not change it.
PLATAPI HRESULT WINAPI ScriptSubstituteSingleGlyph(HDC dc, SCRIPT_CACHE* cache, SCRIPT_ANALYSIS* analysis,
                                                   OPENTYPE_TAG script, OPENTYPE_TAG language,
                                                   OPENTYPE_TAG feature, LONG parameter, WORD glyph,
                                                   WORD* out);
PLATAPI HRESULT WINAPI ScriptFreeCache(SCRIPT_CACHE* cache);
}
