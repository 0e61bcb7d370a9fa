// Metrics and data of the selected face: GetTextMetricsW, GetOutlineTextMetricsW,
// GetCharABCWidthsI, GetFontData and GetTextFaceW, all at the selected font's pixel size.
#include "font_engine.h"

#include <win/error.h>
#include <win/text.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

using namespace plat::gdi;

namespace {

// Font units to pixels at the selected size. It needs a SelectedFont that Selected has filled,
// since it reads through the face pointer.
int Px(int value, const SelectedFont& s) { return ScaleToPixels(value, s.ppem, s.face->metrics.unitsPerEm); }

// Builds the metrics shared by GetTextMetricsW and GetOutlineTextMetricsW, so both report the same
// cell.
TEXTMETRICW TextMetrics(const SelectedFont& s) {
  const FaceMetrics& m = s.face->metrics;
  TEXTMETRICW tm{};
  tm.tmAscent = Px(m.winAscent, s);
  tm.tmDescent = Px(m.winDescent, s);
  // The sum of the rounded parts, so that ascent and descent always add up to the height. At 16
  // pixels 1854 and 434 of 2048 units give 14 + 3 = 17, where rounding their sum would give 18.
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = tm.tmHeight - s.ppem;
  // The header's line gap, less what the Windows cell already adds to the header's. With equal
  // cells a gap of 67 units stays 67, 0.52 pixels at size 16, so 1; if the Windows cell is 100
  // units taller, -33 is cut to 0.
  int extra = m.hheaLineGap - ((m.winAscent + m.winDescent) - (m.hheaAscender - m.hheaDescender));
  tm.tmExternalLeading = std::max(0, Px(extra, s));
  tm.tmAveCharWidth = Px(m.xAvgCharWidth, s);
  tm.tmMaxCharWidth = Px(m.advanceWidthMax, s);
  // An imitated bold reports the weight that is drawn, not that of the face's file.
  tm.tmWeight = s.simulatedBold ? FW_BOLD : m.weightClass;
  tm.tmDigitizedAspectX = s.dpiX;
  tm.tmDigitizedAspectY = s.dpiY;
  tm.tmFirstChar = static_cast<WCHAR>(std::min(m.firstChar, 0xFFFFu));
  tm.tmLastChar = static_cast<WCHAR>(std::min(m.lastChar, 0xFFFFu));
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = (s.face->italic() || s.simulatedItalic) ? 255 : 0;
  // The bit TMPF_FIXED_PITCH marks variable pitch in Win32, hence the 0 for monospaced faces.
  tm.tmPitchAndFamily = TMPF_TRUETYPE | TMPF_VECTOR | (m.monospace ? 0 : TMPF_FIXED_PITCH);
  tm.tmCharSet = ANSI_CHARSET;
  return tm;
}

bool Selected(HDC dc, SelectedFont* s) { return SelectedFontOf(dc, s); }

// Big-endian readers for the face file. Outside the file they give 0, which looks like a real
// value, so a caller that must tell the two apart checks the bounds first.
unsigned Be16(const std::vector<unsigned char>& b, size_t at) {
  return at + 2 <= b.size() ? (unsigned{b[at]} << 8) | b[at + 1] : 0;
}
unsigned Be32(const std::vector<unsigned char>& b, size_t at) {
  return at + 4 <= b.size() ? (Be16(b, at) << 16) | Be16(b, at + 2) : 0;
}

// The range of the file that a GetFontData table selects; false when the face has no such table.
bool TableRange(const FontFace& face, DWORD table, size_t* start, size_t* length) {
  // On success start and length lie wholly inside the file, which GetFontData relies on when it
  // copies.
  const std::vector<unsigned char>& file = *face.file;
  // Table 0 asks for the font itself: from the face's table directory to the end of the file.
  // Outside a collection the directory is at 0, so that is the whole file.
  if (table == 0) {
    if (face.faceOffset > file.size()) return false;
    *start = face.faceOffset;
    *length = file.size() - face.faceOffset;
    return true;
  }
  // The tag's first character is the table value's low byte.
  unsigned tag = ((table & 0xFF) << 24) | ((table & 0xFF00) << 8) | ((table >> 8) & 0xFF00) | (table >> 24);
  // For example 'head' arrives as 0x64616568 and is 0x68656164 by now, the byte order in which the
  // directory stores it.
  if (tag == 0x74746366u) {  // 'ttcf': the collection's own header
    if (!face.collection) return false;
    *start = 0;
    *length = file.size();
    return true;
  }
  // The directory has the table count at byte 4 and, after 12 bytes, records of 16 bytes each: the
  // third one starts at 12 + 16 * 2 = 44.
  unsigned count = Be16(file, face.faceOffset + 4);
  for (unsigned i = 0; i < count; ++i) {
    size_t record = face.faceOffset + 12 + 16 * static_cast<size_t>(i);
    if (record + 16 > file.size()) return false;
    if (Be32(file, record) != tag) continue;
    // The offset counts from the start of the file, even in a collection, so faceOffset is not
    // added.
    size_t offset = Be32(file, record + 8), size = Be32(file, record + 12);
    // Subtracting instead of adding avoids an overflow of offset + size. A table that runs past
    // the end of the file counts as missing.
    if (offset > file.size() || size > file.size() - offset) return false;
    *start = offset;
    *length = size;
    return true;
  }
  return false;
}

}  // namespace

extern "C" {

BOOL WINAPI GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
  SelectedFont s;
  if (!metrics) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!Selected(dc, &s)) return FALSE;
  *metrics = TextMetrics(s);
  return TRUE;
}

// With a null buffer it returns the bytes needed. A buffer that holds the structure but not the
// names gets the structure alone; a large enough one gets the four names after it.
UINT WINAPI GetOutlineTextMetricsW(HDC dc, UINT size, OUTLINETEXTMETRICW* out) {
  SelectedFont s;
  if (!Selected(dc, &s)) return 0;
  const FontFace& face = *s.face;
  const FaceMetrics& m = face.metrics;
  // The order must match the pointers array further down: family, face, style and full name. The
  // face name is given as the full name.
  const std::u16string* texts[] = {&face.family, &face.fullName, &face.styleName, &face.fullName};
  size_t needed = sizeof(OUTLINETEXTMETRICW);
  // Each name counts with its terminator: "Arial" takes 6 * 2 = 12 bytes.
  for (const std::u16string* t : texts) needed += (t->size() + 1) * sizeof(char16_t);
  if (!out) return static_cast<UINT>(needed);
  if (size < sizeof(OUTLINETEXTMETRICW)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  OUTLINETEXTMETRICW otm{};
  bool withTexts = size >= needed;
  otm.otmSize = static_cast<UINT>(withTexts ? needed : sizeof(OUTLINETEXTMETRICW));
  otm.otmTextMetrics = TextMetrics(s);
  std::memcpy(&otm.otmPanoseNumber, m.panose, sizeof(PANOSE));
  otm.otmfsSelection = m.fsSelection;
  otm.otmfsType = m.fsType;
  otm.otmsCharSlopeRise = 1;
  otm.otmsCharSlopeRun = 0;
  otm.otmItalicAngle = m.italicAngle;
  otm.otmEMSquare = static_cast<UINT>(m.unitsPerEm);
  otm.otmAscent = Px(m.typoAscender, s);
  // Keeps the sign of the table, so it is negative below the baseline, unlike tmDescent.
  otm.otmDescent = Px(m.typoDescender, s);
  // Clamped before the cast, because a negative value would become a huge unsigned one.
  otm.otmLineGap = static_cast<UINT>(std::max(0, Px(m.typoLineGap, s)));
  otm.otmsCapEmHeight = static_cast<UINT>(std::max(0, Px(m.capHeight, s)));
  otm.otmsXHeight = static_cast<UINT>(std::max(0, Px(m.xHeight, s)));
  // Left, top, right, bottom with y pointing up, which is why yMax comes before yMin.
  otm.otmrcFontBox = {Px(m.xMin, s), Px(m.yMax, s), Px(m.xMax, s), Px(m.yMin, s)};
  otm.otmMacAscent = Px(m.hheaAscender, s);
  otm.otmMacDescent = Px(m.hheaDescender, s);
  otm.otmMacLineGap = static_cast<UINT>(std::max(0, Px(m.hheaLineGap, s)));
  otm.otmusMinimumPPEM = m.lowestRecPPEM;
  otm.otmptSubscriptSize = {Px(m.subscriptXSize, s), Px(m.subscriptYSize, s)};
  otm.otmptSubscriptOffset = {Px(m.subscriptXOffset, s), Px(m.subscriptYOffset, s)};
  otm.otmptSuperscriptSize = {Px(m.superscriptXSize, s), Px(m.superscriptYSize, s)};
  otm.otmptSuperscriptOffset = {Px(m.superscriptXOffset, s), Px(m.superscriptYOffset, s)};
  otm.otmsStrikeoutSize = static_cast<UINT>(std::max(0, Px(m.strikeoutSize, s)));
  otm.otmsStrikeoutPosition = Px(m.strikeoutPosition, s);
  otm.otmsUnderscoreSize = Px(m.underlineThickness, s);
  otm.otmsUnderscorePosition = Px(m.underlinePosition, s);
  unsigned char* bytes = reinterpret_cast<unsigned char*>(out);
  if (withTexts) {
    // By the Win32 convention these fields hold byte offsets from the start of the structure, not
    // addresses; the first name follows the structure directly.
    char** pointers[] = {&otm.otmpFamilyName, &otm.otmpFaceName, &otm.otmpStyleName, &otm.otmpFullName};
    size_t at = sizeof(OUTLINETEXTMETRICW);
    for (size_t i = 0; i < 4; ++i) {
      *pointers[i] = reinterpret_cast<char*>(static_cast<uintptr_t>(at));
      size_t n = (texts[i]->size() + 1) * sizeof(char16_t);
      std::memcpy(bytes + at, texts[i]->c_str(), n);
      at += n;
    }
  }
  std::memcpy(out, &otm, sizeof otm);
  return otm.otmSize;
}

// Measures the listed glyphs, or count consecutive ones from first when the list is null. A glyph
// the face does not have ends the call with FALSE, with the widths before it already written.
BOOL WINAPI GetCharABCWidthsI(HDC dc, UINT first, UINT count, const WORD* glyphs, ABC* widths) {
  SelectedFont s;
  if (!widths) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!Selected(dc, &s)) return FALSE;
  for (UINT i = 0; i < count; ++i) {
    GlyphBox box;
    if (!s.face->Box(glyphs ? glyphs[i] : first + i, &box)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    widths[i].abcA = Px(box.lsb, s);
    widths[i].abcB = static_cast<UINT>(std::max(0, Px(box.width, s)));
    // Taken from the rounded values, so that A + B + C equals the rounded advance. Bearing 100,
    // width 1000 and advance 1200 at 16 pixels and 2048 units give 1, 8 and 9, so C is 0; rounding
    // the remaining 100 units by itself would give 1 and a sum of 10.
    widths[i].abcC = Px(box.advance, s) - widths[i].abcA - static_cast<int>(widths[i].abcB);
  }
  return TRUE;
}

// Copies raw bytes of the face's file. Failure is GDI_ERROR and not 0, because 0 is a valid answer
// when offset equals the table's length.
DWORD WINAPI GetFontData(HDC dc, DWORD table, DWORD offset, LPVOID buffer, DWORD size) {
  SelectedFont s;
  if (!Selected(dc, &s)) return GDI_ERROR;
  size_t start = 0, length = 0;
  if (!TableRange(*s.face, table, &start, &length) || offset > length) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return GDI_ERROR;
  }
  // Cannot wrap below zero, since an offset beyond the length was refused above.
  size_t available = length - offset;
  // Without a buffer, or with size 0, the answer is the number of bytes from offset to the end of
  // the table.
  if (!buffer || size == 0) return static_cast<DWORD>(available);
  size_t n = std::min<size_t>(available, size);
  std::memcpy(buffer, s.face->file->data() + start + offset, n);
  return static_cast<DWORD>(n);
}

// Reports the name the font was created with, even when a substitute draws it; only an empty name
// is replaced by the family of the face found.
int WINAPI GetTextFaceW(HDC dc, int count, LPWSTR name) {
  SelectedFont s;
  if (!Selected(dc, &s)) return 0;
  std::u16string face(s.logFont.lfFaceName, win::StrLenBounded(s.logFont.lfFaceName, LF_FACESIZE));
  if (face.empty()) face = s.face->family;
  // The size asked for with a null buffer includes the terminator, while the length returned after
  // copying does not.
  if (!name) return static_cast<int>(face.size() + 1);
  if (count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  win::StrCopy(name, static_cast<size_t>(count), face.c_str());
  return static_cast<int>(win::StrLen(name));
}

}  // extern "C"
