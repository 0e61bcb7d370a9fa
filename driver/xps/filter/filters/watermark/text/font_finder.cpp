// FontFinder and FontLocator: family existence and styles by enumeration, the embedding
// licence and family name from the outline metrics, the icon-title fallback and the walk over
// the installed TrueType families for a face that covers the text.
#include "font_finder.h"

#include "font_embedder.h"
#include "glyph_shaper.h"
#include "hresults.h"

#include "core/xd_exception.h"

#include <win/bstr.h>
#include <win/text.h>

#include <new>
#include <string>
#include <vector>

namespace xpswmk {
namespace {

// Selects one family after another into a device context and asks GDI about whichever font is
// selected there, so answers about licence, coverage and metrics depend on the selection made just
// before. FontFinder::Find settles the family first, through SelectFamily and, when glyphs are
// missing, FindCoveringFont, and the style last; face_ follows the selection along the way.
// FontLocator keeps one FontFinder across calls, hands out copies of its result and builds a
// FontEmbedder from it. Both classes clear a success flag once a search starts, so a failed search
// leaves no result to read.
constexpr DWORD kRestrictedLicence = 0x0002;

// What FaceEnumProc collects.
struct FaceEnumRecord {
  // FamilyExists starts this as false and reads it back: a single callback proves that the family
  // is installed. HasStyle starts it as true, which skips the copy of the name.
  bool firstSeen = false;
  std::u16string firstFace;
  HRESULT hr = S_OK;
  bool regularSeen = false;
  bool matched = false;
  LONG wanted = 0;
};

// Returning 0 ends the enumeration, so it stops at the first face that matches and no later face
// can overwrite matched.
int CALLBACK FaceEnumProc(const LOGFONTW* logFont, const TEXTMETRICW* metrics, DWORD type, LPARAM param) {
  auto* record = reinterpret_cast<FaceEnumRecord*>(param);
  DWORD flags = reinterpret_cast<const NEWTEXTMETRICEXW*>(metrics)->ntmTm.ntmFlags;
  if (!record->firstSeen) {
    record->firstFace = logFont->lfFaceName;
    record->firstSeen = true;
  }
  if (!record->regularSeen) record->regularSeen = (flags & NTM_REGULAR) != 0;
  switch (record->wanted) {
    case 0: record->matched = (flags & NTM_REGULAR) != 0; break;
    case 1: record->matched = (flags & NTM_BOLD) != 0; break;
    case 2: record->matched = (flags & NTM_ITALIC) != 0; break;
    // Both flags must be on the same face: a bold face and a separate italic face do not add up to
    // style 3.
    case 3: record->matched = (flags & NTM_BOLD) && (flags & NTM_ITALIC); break;
    default: record->matched = false; break;
  }
  return !record->matched && SUCCEEDED(record->hr);
}

// Returns 1 for skipped fonts too, since 0 would cut the list short at the first raster or vector
// font.
int CALLBACK ListTrueTypeFamilies(const LOGFONTW* logFont, const TEXTMETRICW*, DWORD type, LPARAM param) {
  if (type & TRUETYPE_FONTTYPE) reinterpret_cast<std::vector<std::u16string>*>(param)->push_back(logFont->lfFaceName);
  return 1;
}

}  // namespace

HRESULT FontFinder::Enumerate(const char16_t* face, LONG style, bool firstSeen, bool* seen, bool* matched) {
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfPitchAndFamily = DEFAULT_PITCH;
  win::StrCopy(lf.lfFaceName, LF_FACESIZE, face);
  FaceEnumRecord record;
  record.firstSeen = firstSeen;
  record.wanted = style;
  // The call's own result is only the callback's last return value, which is 0 on a match, so the
  // outcome is read from the record instead.
  EnumFontFamiliesExW(dc_, &lf, FaceEnumProc, reinterpret_cast<LPARAM>(&record), 0);
  if (seen) *seen = record.firstSeen;
  if (matched) *matched = record.matched;
  return record.hr;
}

HRESULT FontFinder::FamilyExists(const char16_t* face, bool* exists) { return Enumerate(face, 0, false, exists, nullptr); }

HRESULT FontFinder::HasStyle(const char16_t* face, LONG style, bool* has) {
  return Enumerate(face, style, true, nullptr, has);
}

// Describes the font selected in dc_, so the family must be selected before the call. Only the one
// licence bit counts: an embedding field of 0x0008 passes, 0x0002 does not.
HRESULT FontFinder::IsEmbeddable(bool* embeddable) {
  OUTLINETEXTMETRICW otm{};
  if (!GetOutlineTextMetricsW(dc_, sizeof otm, &otm)) return LastErrorResult();
  *embeddable = (otm.otmfsType & kRestrictedLicence) == 0;
  return S_OK;
}

HRESULT FontFinder::IconTitleFontName(xpsfw::ComBstr* name) {
  LOGFONTW lf{};
  if (!SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0)) return LastErrorResult();
  // Guarantees a terminator, because Assign receives the name as a plain string pointer.
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return name->Assign(lf.lfFaceName);
}

HRESULT FontFinder::StyleFromMetrics(xpsfw::ComBstr* name, LONG* style) {
  // The name strings follow the fixed record, so the full size is asked for first. A failed query
  // gives 0 and is caught by the same test as a record that is too short.
  UINT size = GetOutlineTextMetricsW(dc_, 0, nullptr);
  if (size < sizeof(OUTLINETEXTMETRICW)) return LastErrorResult();
  std::vector<BYTE> buffer(size);
  auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
  if (!GetOutlineTextMetricsW(dc_, size, otm)) return LastErrorResult();
  if (name) {
    // The family name lies behind the record, at the offset the record gives.
    uintptr_t at = reinterpret_cast<uintptr_t>(otm->otmpFamilyName);
    // The offset must point behind the fixed record and leave room for at least one character. The
    // loop below also stops at the end of the buffer, so a name without a terminator cannot run
    // past it.
    if (at < sizeof(OUTLINETEXTMETRICW) || at + sizeof(char16_t) > size) return E_FAIL;
    std::u16string family;
    for (size_t i = at; i + 1 < size; i += 2) {
      char16_t c = static_cast<char16_t>(buffer[i] | (buffer[i + 1] << 8));
      if (!c) break;
      family.push_back(c);
    }
    if (HRESULT hr = name->Assign(family.c_str()); FAILED(hr)) return hr;
  }
  if (style) {
    // Bit 5 is bold and bit 0 italic: a selection field of 0x21 gives style 3, 0x20 gives 1, 0x01
    // gives 2 and 0x40 gives 0.
    bool bold = otm->otmfsSelection & 0x20, italic = otm->otmfsSelection & 0x01;
    *style = bold && italic ? 3 : bold ? 1 : italic ? 2 : 0;
  }
  return S_OK;
}

HRESULT FontFinder::Coverage(const char16_t* text, LONG* missing, LONG* mapped) {
  GlyphShaper shaper;
  if (HRESULT hr = shaper.Shape(dc_, text, false); FAILED(hr)) return hr;
  return shaper.GetCoverage(missing, mapped);
}

HRESULT FontFinder::SelectFamily(const char16_t* face, LONG pointSize) {
  if (HRESULT hr = SelectFamilyFont(face, pointSize); FAILED(hr)) return hr;
  if (HRESULT hr = face_.Assign(face); FAILED(hr)) return hr;
  bool exists = false;
  if (HRESULT hr = FamilyExists(face, &exists); FAILED(hr)) return hr;
  if (!exists) {
    // Not installed: the family of the face the system chose instead.
    xpsfw::ComBstr substitute;
    if (HRESULT hr = StyleFromMetrics(&substitute, nullptr); FAILED(hr)) return hr;
    face_ = substitute;
    // Selects again under the substitute's own name, so that face_ and the selected font agree
    // before the licence is read.
    if (HRESULT hr = SelectFamilyFont(face_.Text(), pointSize); FAILED(hr)) return hr;
  }
  bool embeddable = false;
  if (HRESULT hr = IsEmbeddable(&embeddable); FAILED(hr)) return hr;
  if (embeddable) return S_OK;
  // The icon-title font is the only replacement tried for a restricted licence; if it is
  // restricted too, the search ends with E_FAIL.
  xpsfw::ComBstr icon;
  if (HRESULT hr = IconTitleFontName(&icon); FAILED(hr)) return hr;
  face_ = icon;
  if (HRESULT hr = SelectFamilyFont(face_.Text(), pointSize); FAILED(hr)) return hr;
  if (HRESULT hr = IsEmbeddable(&embeddable); FAILED(hr)) return hr;
  return embeddable ? S_OK : E_FAIL;
}

HRESULT FontFinder::FindCoveringFont(LONG mapped, LONG pointSize, const char16_t* text) {
  std::vector<Candidate> candidates;
  // The face already selected goes in first with its known count, which lets it win ties and
  // guarantees that the list is never empty.
  candidates.push_back({face_, mapped});
  bool done = false;
  // Tries one family: selected, made the face, and when it may be embedded, tested.
  auto attempt = [&](const char16_t* family) -> HRESULT {
    if (HRESULT hr = SelectFamilyFont(family, pointSize); FAILED(hr)) return hr;
    if (HRESULT hr = face_.Assign(family); FAILED(hr)) return hr;
    bool embeddable = false;
    // A family that forbids embedding returns success without becoming a candidate, so the walk
    // goes on to the next one; a real failure ends the whole search.
    if (HRESULT hr = IsEmbeddable(&embeddable); FAILED(hr) || !embeddable) return hr;
    LONG missing = 0, count = 0;
    if (HRESULT hr = Coverage(text, &missing, &count); FAILED(hr)) return hr;
    done = !missing;
    candidates.push_back({face_, count});
    return S_OK;
  };
  xpsfw::ComBstr icon;
  if (HRESULT hr = IconTitleFontName(&icon); FAILED(hr)) return hr;
  if (HRESULT hr = attempt(icon.Text()); FAILED(hr)) return hr;
  if (!done) {
    std::vector<std::u16string> families;
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    // The empty face name in lf asks for all families. The names are gathered before any is tried,
    // so no font is selected while the enumeration runs.
    EnumFontFamiliesExW(dc_, &lf, ListTrueTypeFamilies, reinterpret_cast<LPARAM>(&families), 0);
    for (const std::u16string& family : families) {
      if (done) break;
      if (!family.empty() && family[0] == u'@') continue;  // vertical families
      if (HRESULT hr = attempt(family.c_str()); FAILED(hr)) return hr;
    }
  }
  if (done) return S_OK;
  // The most mapped glyphs win; the first among equals, so the requested face wins ties.
  const Candidate* best = &candidates.front();
  // The strict comparison keeps the earlier entry: with counts 5, 7 and 7 the second candidate
  // wins, and with 7, 7 and 5 the first.
  for (const Candidate& c : candidates)
    if (c.mapped > best->mapped) best = &c;
  // The walk leaves the last family it tried in face_ and dc_, so the winner has to be put back in
  // both.
  face_ = best->face;
  return SelectFamilyFont(face_.Text(), pointSize);
}

HRESULT FontFinder::Find(const char16_t* face, LONG style, LONG pointSize, const char16_t* text) {
  if (!face || !*face || !text || !*text) return E_INVALIDARG;
  // Cleared only after the argument check: a call with an empty face or text returns early and
  // keeps the earlier result.
  valid_ = false;
  // The search runs in a lambda so that each of its returns, early failures included, reaches
  // ReleaseFont below.
  HRESULT hr = [&]() -> HRESULT {
    if (HRESULT hr = SelectFamily(face, pointSize); FAILED(hr)) return hr;
    LONG missing = 0, mapped = 0;
    if (HRESULT hr = Coverage(text, &missing, &mapped); FAILED(hr)) return hr;
    if (missing) {
      if (HRESULT hr = FindCoveringFont(mapped, pointSize, text); FAILED(hr)) return hr;
    }
    bool has = false;
    if (HRESULT hr = HasStyle(face_.Text(), style, &has); FAILED(hr)) return hr;
    if (has) {
      style_ = style;
      return S_OK;
    }
    // Falls back to regular, then to whatever the selected font reports. Asking for style 3 gives
    // 0 in a family that has a regular face but no bold italic one. The style found can therefore
    // differ from the one requested; FontEmbedder::Measure adds a simulation for such a
    // difference.
    if (HRESULT hr = HasStyle(face_.Text(), 0, &has); FAILED(hr)) return hr;
    if (has) {
      style_ = 0;
      return S_OK;
    }
    return StyleFromMetrics(nullptr, &style_);
  }();
  // Must come after the style is settled, because StyleFromMetrics still reads the selected font.
  ReleaseFont();
  if (SUCCEEDED(hr)) valid_ = true;
  return hr;
}

HRESULT FontFinder::GetResult(BSTR* face, LONG* style) const {
  if (!face || !style) return E_POINTER;
  if (!valid_) return E_PENDING;
  *style = style_;
  return face_.CopyTo(face);
}

HRESULT FontLocator::Find(const char16_t* face, LONG style, LONG pointSize, const char16_t* text, BSTR* foundFace,
                          LONG* foundStyle) {
  if (!face || !*face) return E_INVALIDARG;
  if (!foundFace || !foundStyle) return E_POINTER;
  return xpsfw::CatchXD([&]() -> HRESULT {
    // Cleared before the search and set only after the result has been copied out, so
    // CreateEmbedder answers E_PENDING after a failed search even if an earlier one succeeded.
    found_ = false;
    if (!finder_) finder_ = std::make_unique<FontFinder>();
    if (HRESULT hr = finder_->Find(face, style, pointSize, text); FAILED(hr)) return hr;
    if (HRESULT hr = finder_->GetResult(foundFace, foundStyle); FAILED(hr)) return hr;
    found_ = true;
    // Kept because the finder's result holds only face and style, while the embedder also needs
    // the size.
    pointSize_ = pointSize;
    return S_OK;
  });
}

HRESULT FontLocator::CreateEmbedder(std::unique_ptr<FontEmbedder>* embedder) {
  if (!embedder) return E_POINTER;
  if (!found_) return E_PENDING;
  return xpsfw::CatchXD([&]() -> HRESULT {
    xpsfw::ComBstr face;
    LONG style = 0;
    if (HRESULT hr = finder_->GetResult(face.Put(), &style); FAILED(hr)) return hr;
    *embedder = std::make_unique<FontEmbedder>(face.Text(), style, pointSize_);
    return S_OK;
  });
}

}  // namespace xpswmk
