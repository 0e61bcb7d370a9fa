// Installed families for the system's code: EnumFontFamiliesExW over the catalogue of TrueType
// faces, and the icon-title font of SystemParametersInfoW (setting ICON_TITLE_FONT).
#include "font_engine.h"

#include <win/error.h>
#include <win/text.h>
#include <plat/gdi_object.h>
#include <plat/settings.h>

#include <atomic>

using namespace plat::gdi;

namespace {

// Counts only enumerations of all families, not those that name one.
std::atomic<unsigned> g_familyEnumerations{0};

// Describes a face in font units, as if its em were unitsPerEm pixels high. Ascent 1854 and
// descent 434 with 2048 units give a height of 2288 and an internal leading of 240.
void Describe(const engine::FaceInfo& f, ENUMLOGFONTEXW* elf, NEWTEXTMETRICEXW* ntm) {
  const FaceMetrics& m = f.metrics;
  *elf = {};
  *ntm = {};
  LOGFONTW& lf = elf->elfLogFont;
  lf.lfHeight = m.winAscent + m.winDescent;
  lf.lfWeight = m.weightClass;
  lf.lfItalic = f.italic() ? 255 : 0;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfOutPrecision = 3;
  lf.lfClipPrecision = 2;
  lf.lfQuality = 1;
  lf.lfPitchAndFamily = m.monospace ? FIXED_PITCH : VARIABLE_PITCH;
  win::StrCopy(lf.lfFaceName, LF_FACESIZE, f.family.c_str());
  win::StrCopy(elf->elfFullName, LF_FULLFACESIZE, f.fullName.c_str());
  win::StrCopy(elf->elfStyle, LF_FACESIZE, f.styleName.c_str());
  win::StrCopy(elf->elfScript, LF_FACESIZE, u"Western");
  NEWTEXTMETRICW& tm = ntm->ntmTm;
  tm.tmAscent = m.winAscent;
  tm.tmDescent = m.winDescent;
  tm.tmHeight = m.winAscent + m.winDescent;
  tm.tmInternalLeading = tm.tmHeight - m.unitsPerEm;
  tm.tmAveCharWidth = m.xAvgCharWidth;
  tm.tmMaxCharWidth = m.advanceWidthMax;
  tm.tmWeight = m.weightClass;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  // Character codes are capped before the cast, because a larger value would wrap round in a
  // 16-bit WCHAR.
  tm.tmFirstChar = static_cast<WCHAR>(m.firstChar > 0xFFFF ? 0xFFFF : m.firstChar);
  tm.tmLastChar = static_cast<WCHAR>(m.lastChar > 0xFFFF ? 0xFFFF : m.lastChar);
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = lf.lfItalic;
  // In Win32 the bit TMPF_FIXED_PITCH means the reverse of its name: it is set for faces of
  // variable pitch.
  tm.tmPitchAndFamily = TMPF_TRUETYPE | TMPF_VECTOR | (m.monospace ? 0 : TMPF_FIXED_PITCH);
  tm.tmCharSet = ANSI_CHARSET;
  // The NTM flags for italic, bold and regular have the same values as the matching fsSelection
  // bits (0x01, 0x20, 0x40), so masking is enough.
  tm.ntmFlags = m.fsSelection & (NTM_REGULAR | NTM_BOLD | NTM_ITALIC);
  tm.ntmSizeEM = static_cast<UINT>(m.unitsPerEm);
  tm.ntmCellHeight = static_cast<UINT>(tm.tmHeight);
  tm.ntmAvgWidth = static_cast<UINT>(m.xAvgCharWidth);
}

}  // namespace

extern "C" {

// Of the logical font only the face name filters: empty asks for one face of every family, a name
// for all faces of that family. The context is checked but does not affect the result.
int WINAPI EnumFontFamiliesExW(HDC dc, const LOGFONTW* logFont, FONTENUMPROCW proc, LPARAM lParam,
                               DWORD flags) {
  if (!logFont || !proc || !LookupDc(dc)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string wanted(logFont->lfFaceName, win::StrLenBounded(logFont->lfFaceName, LF_FACESIZE));
  // This reference keeps the list alive even if the callback causes a change of configuration. No
  // engine lock is held during the loop, so the callback may use the font functions itself.
  auto faces = engine::Catalogue();
  if (wanted.empty()) ++g_familyEnumerations;
  // The result when no face matches and the callback is never called.
  int result = 1;
  // Comparing with the last reported face alone is enough because the catalogue keeps the faces of
  // a family together.
  const engine::FaceInfo* previous = nullptr;
  for (const engine::FaceInfo& f : *faces) {
    if (wanted.empty()) {
      // One call a family: its first face (the catalogue puts the regular one first).
      if (previous && engine::SameFamily(previous->family, f.family)) continue;
    } else if (!engine::SameFamily(f.family, wanted)) {
      continue;
    }
    previous = &f;
    ENUMLOGFONTEXW elf;
    NEWTEXTMETRICEXW ntm;
    Describe(f, &elf, &ntm);
    // Each structure begins with the smaller one the callback's type names, so the callback may
    // cast back to the extended form. Both live on this stack frame and are valid only during the
    // call.
    result = proc(&elf.elfLogFont, reinterpret_cast<const TEXTMETRICW*>(&ntm), TRUETYPE_FONTTYPE, lParam);
    // Zero from the callback ends the enumeration and becomes the return value.
    if (result == 0) break;
  }
  return result;
}

// Answers one action, the icon-title font. The size parameter may be 0 or exactly that of
// LOGFONTW; everything else fails and leaves the caller's data untouched.
BOOL WINAPI SystemParametersInfoW(UINT action, UINT param, PVOID data, UINT winIni) {
  if (action != SPI_GETICONTITLELOGFONT || !data || (param != 0 && param != sizeof(LOGFONTW))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  LOGFONTW lf{};
  // Negative, so it is an em of 12 pixels and not a cell height.
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  // The name is not checked against the catalogue here; a family that is not installed is
  // substituted when the font is resolved.
  std::u16string face = win::Utf8ToUtf16(plat::SettingOr("ICON_TITLE_FONT", "sans-serif"));
  win::StrCopy(lf.lfFaceName, LF_FACESIZE, face.c_str());
  *static_cast<LOGFONTW*>(data) = lf;
  return TRUE;
}

}  // extern "C"

namespace plat::gdi::testing {
unsigned FamilyEnumerations() { return g_familyEnumerations.load(); }
}  // namespace plat::gdi::testing
