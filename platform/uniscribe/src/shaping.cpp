// Shaping and placing on the font selected into a context: ScriptShape (character map only for
// the undefined script, the font's layout tables through HarfBuzz otherwise), ScriptPlace,
// ScriptGetFontProperties, the font's script and language tags, and single-glyph substitution
// by a feature. A SCRIPT_CACHE holds the shaping face of one font face.
#include "scripts.h"
#include "single_substitution.h"

#include <win/error.h>
#include <plat/gdi_fonts.h>
#include <plat/uniscribe_testing.h>

#include <hb-ot.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

using plat::gdi::FontFace;
using plat::gdi::SelectedFont;

// Shared by all threads: the test hook sets it, and ScriptShape counts it down by one for each
// shaping it makes fail.
std::atomic<unsigned> g_notInFont{0};

// The shaping face and font of one face file, scaled in font units.
struct ShapingCache {
  // Prepare compares this pointer with the selected face to decide on reuse. Holding a share keeps
  // the face alive, so its address can't be taken by another face while the cache exists.
  std::shared_ptr<const FontFace> face;
  hb_face_t* hbFace = nullptr;
  hb_font_t* hbFont = nullptr;
  ~ShapingCache() {
    if (hbFont) hb_font_destroy(hbFont);
    if (hbFace) hb_face_destroy(hbFace);
  }
};

// Destroy callback of the file blob: drops one heap-allocated share of the face, and with it the
// face itself if that was the last share.
void ReleaseFile(void* holder) { delete static_cast<std::shared_ptr<const FontFace>*>(holder); }

// The selected font of dc and the cache for its face (made or replaced as needed).
HRESULT Prepare(HDC dc, SCRIPT_CACHE* cache, SelectedFont* selected, ShapingCache** out) {
  // A null dc gives E_PENDING even when the cache is already filled, because the selected font is
  // read from the context on each call.
  if (!cache) return E_INVALIDARG;
  if (!dc) return E_PENDING;
  if (!plat::gdi::SelectedFontOf(dc, selected)) return E_HANDLE;
  auto* current = static_cast<ShapingCache*>(*cache);
  // Only the face is compared, not the size. Shaping runs in font units and pixel sizes come from
  // the selected font, so one cache serves a face at different sizes.
  if (current && current->face == selected->face) {
    *out = current;
    return S_OK;
  }
  auto fresh = std::make_unique<ShapingCache>();
  fresh->face = selected->face;
  const std::vector<unsigned char>& file = *selected->face->file;
  // The blob refers to the file's bytes without copying them. The extra shared_ptr it carries
  // keeps them in memory for as long as HarfBuzz holds the blob, whatever happens to the selected
  // font.
  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(file.data()), static_cast<unsigned>(file.size()),
                                   HB_MEMORY_MODE_READONLY, new std::shared_ptr<const FontFace>(selected->face),
                                   ReleaseFile);
  fresh->hbFace = hb_face_create(blob, static_cast<unsigned>(selected->face->index));
  // The face took its own reference to the blob, so the local one is given up here; otherwise the
  // file would stay in memory after the cache is deleted.
  hb_blob_destroy(blob);
  fresh->hbFont = hb_font_create(fresh->hbFace);
  int upem = static_cast<int>(hb_face_get_upem(fresh->hbFace));
  // With the scale equal to the units per em, HarfBuzz's positions are plain font units.
  hb_font_set_scale(fresh->hbFont, upem, upem);
  // The old cache goes once its replacement is complete. Pointers into it, such as hbFont, are
  // invalid after a change of face.
  delete current;
  *cache = fresh.release();
  *out = static_cast<ShapingCache*>(*cache);
  return S_OK;
}

// Reverses the four bytes, since HarfBuzz keeps a tag's first character in the high byte: 'latn'
// is 0x6E74616C as an OPENTYPE_TAG and becomes 0x6C61746E. Applied twice it gives the input back,
// so ToOpenTypeTag reuses it.
hb_tag_t FromOpenTypeTag(OPENTYPE_TAG t) {
  return ((t & 0xFF) << 24) | ((t & 0xFF00) << 8) | ((t >> 8) & 0xFF00) | (t >> 24);
}
OPENTYPE_TAG ToOpenTypeTag(hb_tag_t t) { return FromOpenTypeTag(t); }

char32_t CodePointAt(const WCHAR* text, int count, int i, int* units) {
  char32_t c = text[i];
  *units = 1;
  // The bound on i + 1 keeps a high surrogate at the end of the text from reading past it. D83D
  // DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600 in two units; an unpaired surrogate is returned
  // unchanged as one unit.
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
    *units = 2;
    return 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
  }
  return c;
}

// Undefined script: one glyph per code point from the character map, a surrogate pair one
// cluster.
HRESULT ShapeByMap(const FontFace& face, const WCHAR* text, int count, int maxGlyphs, WORD* glyphs,
                   WORD* clusters, SCRIPT_VISATTR* attrs, int* glyphCount) {
  int n = 0;
  for (int i = 0; i < count;) {
    int units;
    char32_t c = CodePointAt(text, count, i, &units);
    // Tested before each write, so a full buffer is not overrun. On this failure the glyphs mapped
    // so far remain in the arrays and glyphCount is not set.
    if (n >= maxGlyphs) return E_OUTOFMEMORY;
    glyphs[n] = static_cast<WORD>(face.GlyphOf(c));
    attrs[n] = {};
    attrs[n].fClusterStart = 1;
    // Both halves of a pair point to the same glyph: for a letter, a surrogate pair and a letter,
    // the clusters are 0, 1, 1, 2 with three glyphs.
    for (int k = 0; k < units; ++k) clusters[i + k] = static_cast<WORD>(n);
    ++n;
    i += units;
  }
  *glyphCount = n;
  return S_OK;
}

// Shapes one item with HarfBuzz, then turns its glyph-to-character clusters into the
// character-to-glyph map that callers expect. The output arrays are written only after the glyph
// count is known to fit.
HRESULT ShapeByTables(ShapingCache& cache, const WCHAR* text, int count, int maxGlyphs, const SCRIPT_ANALYSIS& a,
                      WORD* glyphs, WORD* clusters, SCRIPT_VISATTR* attrs, int* glyphCount) {
  hb_buffer_t* buffer = hb_buffer_create();
  std::unique_ptr<hb_buffer_t, void (*)(hb_buffer_t*)> hold(buffer, hb_buffer_destroy);
  // At this level a base and its combining marks share one cluster, and cluster values run in one
  // direction through the glyphs. The cluster start test below relies on equal values being
  // adjacent.
  hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text), count, 0, count);
  hb_buffer_set_direction(buffer, a.fRTL ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_script_t script = plat::uniscribe::ScriptAt(a.eScript).script;
  if (script != HB_SCRIPT_UNKNOWN) hb_buffer_set_script(buffer, script);
  // Fills in only what is still unset: the language, and for the generic entry the script, which
  // is taken from the text. It must follow the direction and script calls, so that the itemizer's
  // results win over the guess.
  hb_buffer_guess_segment_properties(buffer);
  if (!hb_buffer_allocation_successful(buffer)) return E_OUTOFMEMORY;
  hb_shape(cache.hbFont, buffer, nullptr, 0);
  unsigned n = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
  hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &n);
  if (static_cast<int>(n) > maxGlyphs) return E_OUTOFMEMORY;
  // Each character's cluster is the glyph cluster with the largest start at or before it; its
  // logical cluster value is the lowest glyph index of that cluster.
  std::vector<int> lowest(static_cast<size_t>(count), -1);
  // Cluster values are code unit indexes into text. Glyphs are visited in ascending order, so the
  // first one seen for a cluster has its lowest index; characters that start no cluster keep -1.
  for (unsigned j = 0; j < n; ++j) {
    unsigned c = std::min<unsigned>(info[j].cluster, static_cast<unsigned>(count - 1));
    if (lowest[c] < 0) lowest[c] = static_cast<int>(j);
  }
  // Starting value for characters ahead of the first cluster start: the last glyph in a
  // right-to-left item, where text begins at the right. With no glyphs that is -1, which the max
  // below turns into 0.
  int current = a.fRTL ? static_cast<int>(n) - 1 : 0;
  // Characters inside a cluster inherit the value of its start. A left-to-right three-letter
  // ligature followed by one letter has lowest 0, -1, -1, 1 and yields 0, 0, 0, 1; three
  // right-to-left letters with a glyph each yield 2, 1, 0.
  for (int i = 0; i < count; ++i) {
    if (lowest[i] >= 0) current = lowest[i];
    clusters[i] = static_cast<WORD>(std::max(current, 0));
  }
  hb_face_t* face = cache.hbFace;
  for (unsigned j = 0; j < n; ++j) {
    glyphs[j] = static_cast<WORD>(info[j].codepoint);
    attrs[j] = {};
    attrs[j].fClusterStart = (j == 0 || info[j].cluster != info[j - 1].cluster) ? 1 : 0;
    // The mark class comes from the font's glyph definition table, so a font that doesn't classify
    // its glyphs gets no diacritic flags.
    attrs[j].fDiacritic = hb_ot_layout_get_glyph_class(face, info[j].codepoint) == HB_OT_LAYOUT_GLYPH_CLASS_MARK;
    // ScriptPlace uses this flag to give the glyph no advance, since it works from nominal glyph
    // widths and doesn't see the shaped positions.
    attrs[j].fZeroWidth = pos[j].x_advance == 0;
  }
  *glyphCount = static_cast<int>(n);
  return S_OK;
}

// Font units to pixels at the size selected in the context, not at anything stored in the cache.
int Px(int value, const SelectedFont& s) {
  return plat::gdi::ScaleToPixels(value, s.ppem, s.face->metrics.unitsPerEm);
}

// The language systems of one script of a table: index of the script, or false.
bool FindScript(hb_face_t* face, hb_tag_t table, OPENTYPE_TAG script, unsigned* index) {
  return hb_ot_layout_table_find_script(face, table, FromOpenTypeTag(script), index);
}

}  // namespace

namespace plat::uniscribe::testing {
// Replaces the remaining count rather than adding to it, so 0 cancels failures still pending.
void FailScriptNotInFont(unsigned times) { g_notInFont.store(times); }
}  // namespace plat::uniscribe::testing

extern "C" {

HRESULT WINAPI ScriptShape(HDC dc, SCRIPT_CACHE* cache, const WCHAR* text, int count, int maxGlyphs,
                           SCRIPT_ANALYSIS* analysis, WORD* glyphs, WORD* clusters, SCRIPT_VISATTR* attrs,
                           int* glyphCount) {
  if (!text || count <= 0 || !analysis || !glyphs || !clusters || !attrs || !glyphCount || maxGlyphs < 0)
    return E_INVALIDARG;
  SelectedFont selected;
  ShapingCache* shaping = nullptr;
  if (HRESULT hr = Prepare(dc, cache, &selected, &shaping); FAILED(hr)) return hr;
  if (analysis->eScript != SCRIPT_UNDEFINED) {
    // A failed exchange reloads left, so concurrent shapings each use up one failure and the count
    // can't drop below zero. Items of the undefined script don't reach this loop, which lets a
    // caller's retry with that script go through.
    for (unsigned left = g_notInFont.load(); left > 0;)
      if (g_notInFont.compare_exchange_weak(left, left - 1)) return USP_E_SCRIPT_NOT_IN_FONT;
    return ShapeByTables(*shaping, text, count, maxGlyphs, *analysis, glyphs, clusters, attrs, glyphCount);
  }
  return ShapeByMap(*shaping->face, text, count, maxGlyphs, glyphs, clusters, attrs, glyphCount);
}

HRESULT WINAPI ScriptPlace(HDC dc, SCRIPT_CACHE* cache, const WORD* glyphs, int count, const SCRIPT_VISATTR* attrs,
                           SCRIPT_ANALYSIS* analysis, int* advances, GOFFSET* offsets, ABC* abc) {
  // The attributes and abc may be null; without attributes no advance is forced to zero.
  if (!glyphs || count <= 0 || !advances || !offsets) return E_INVALIDARG;
  SelectedFont selected;
  ShapingCache* shaping = nullptr;
  if (HRESULT hr = Prepare(dc, cache, &selected, &shaping); FAILED(hr)) return hr;
  // Nominal advances at the font's pixel size; the ink overhangs of the first and last glyphs
  // give A and C.
  int total = 0, first = 0, last = 0;
  for (int i = 0; i < count; ++i) {
    plat::gdi::GlyphBox box;
    // A glyph without a box is placed with zero advance and zero overhangs, and the call still
    // succeeds.
    if (!selected.face->Box(glyphs[i], &box)) box = {};
    advances[i] = attrs && attrs[i].fZeroWidth ? 0 : Px(box.advance, selected);
    offsets[i] = {0, 0};
    total += advances[i];
    if (i == 0) first = Px(box.lsb, selected);
    // The right overhang is what the advance leaves after the left bearing and the ink: advance
    // 10, bearing 1 and width 8 give 1. It uses the nominal advance even where the stored one was
    // forced to zero.
    if (i == count - 1) last = Px(box.advance, selected) - Px(box.lsb, selected) - Px(box.width, selected);
  }
  if (abc) {
    abc->abcA = first;
    abc->abcC = last;
    // B is the remainder, so that A + B + C equals the sum of the advances.
    abc->abcB = static_cast<UINT>(total - first - last);
  }
  return S_OK;
}

HRESULT WINAPI ScriptGetFontProperties(HDC dc, SCRIPT_CACHE* cache, SCRIPT_FONTPROPERTIES* properties) {
  if (!properties) return E_INVALIDARG;
  // The caller must set cBytes before the call; a structure of another size is refused before the
  // context is looked at.
  if (properties->cBytes != sizeof(SCRIPT_FONTPROPERTIES)) return E_INVALIDARG;
  SelectedFont selected;
  ShapingCache* shaping = nullptr;
  if (HRESULT hr = Prepare(dc, cache, &selected, &shaping); FAILED(hr)) return hr;
  const FontFace& face = *shaping->face;
  properties->wgBlank = static_cast<WORD>(face.GlyphOf(0x20));
  properties->wgDefault = 0;
  properties->wgInvalid = 0;
  properties->wgKashida = static_cast<WORD>(face.GlyphOf(0x0640));
  plat::gdi::GlyphBox box;
  // Glyph 0 means that the font has no kashida, and its width is then reported as 0 instead of
  // that of the missing glyph.
  properties->iKashidaWidth = properties->wgKashida && face.Box(properties->wgKashida, &box) ? Px(box.advance, selected) : 0;
  return S_OK;
}

HRESULT WINAPI ScriptGetFontScriptTags(HDC dc, SCRIPT_CACHE* cache, const SCRIPT_ANALYSIS* analysis, int maxTags,
                                       OPENTYPE_TAG* tags, int* tagCount) {
  if (maxTags <= 0 || !tags || !tagCount) return E_INVALIDARG;
  SelectedFont selected;
  ShapingCache* shaping = nullptr;
  if (HRESULT hr = Prepare(dc, cache, &selected, &shaping); FAILED(hr)) return hr;
  std::vector<OPENTYPE_TAG> found;
  // A script found in both tables is listed once, at its place in the substitution table's order;
  // scripts found only for positioning follow.
  for (hb_tag_t table : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS}) {
    // The first call, without a buffer, returns the total; the second fills a list of that size.
    unsigned total = hb_ot_layout_table_get_script_tags(shaping->hbFace, table, 0, nullptr, nullptr);
    std::vector<hb_tag_t> list(total);
    unsigned n = total;
    hb_ot_layout_table_get_script_tags(shaping->hbFace, table, 0, &n, list.data());
    for (unsigned i = 0; i < n; ++i)
      if (std::find(found.begin(), found.end(), ToOpenTypeTag(list[i])) == found.end())
        found.push_back(ToOpenTypeTag(list[i]));
  }
  // When the list is too long, neither tags nor tagCount is written, so the caller doesn't learn
  // the needed size and has to retry with a larger guess.
  if (static_cast<int>(found.size()) > maxTags) return E_OUTOFMEMORY;
  std::copy(found.begin(), found.end(), tags);
  *tagCount = static_cast<int>(found.size());
  return S_OK;
}

HRESULT WINAPI ScriptGetFontLanguageTags(HDC dc, SCRIPT_CACHE* cache, const SCRIPT_ANALYSIS* analysis,
                                         OPENTYPE_TAG script, int maxTags, OPENTYPE_TAG* tags, int* tagCount) {
  if (maxTags <= 0 || !tags || !tagCount) return E_INVALIDARG;
  SelectedFont selected;
  ShapingCache* shaping = nullptr;
  if (HRESULT hr = Prepare(dc, cache, &selected, &shaping); FAILED(hr)) return hr;
  std::vector<OPENTYPE_TAG> found;
  unsigned index;
  // Language systems are looked up in the substitution table only. A script absent there gives
  // S_OK with a count of 0.
  if (FindScript(shaping->hbFace, HB_OT_TAG_GSUB, script, &index)) {
    // The default entry counts towards maxTags: a script with two named language systems needs
    // room for three.
    found.push_back(SCRIPT_TAG_UNKNOWN);
    unsigned total = hb_ot_layout_script_get_language_tags(shaping->hbFace, HB_OT_TAG_GSUB, index, 0, nullptr, nullptr);
    std::vector<hb_tag_t> list(total);
    unsigned n = total;
    hb_ot_layout_script_get_language_tags(shaping->hbFace, HB_OT_TAG_GSUB, index, 0, &n, list.data());
    for (unsigned i = 0; i < n; ++i) found.push_back(ToOpenTypeTag(list[i]));
  }
  if (static_cast<int>(found.size()) > maxTags) return E_OUTOFMEMORY;
  std::copy(found.begin(), found.end(), tags);
  *tagCount = static_cast<int>(found.size());
  return S_OK;
}

HRESULT WINAPI ScriptSubstituteSingleGlyph(HDC dc, SCRIPT_CACHE* cache, SCRIPT_ANALYSIS* analysis,
                                           OPENTYPE_TAG script, OPENTYPE_TAG language, OPENTYPE_TAG feature,
                                           LONG parameter, WORD glyph, WORD* out) {
  if (!out) return E_INVALIDARG;
  SelectedFont selected;
  ShapingCache* shaping = nullptr;
  if (HRESULT hr = Prepare(dc, cache, &selected, &shaping); FAILED(hr)) return hr;
  *out = glyph;
  hb_face_t* face = shaping->hbFace;
  // An unknown language tag keeps the default language system; a named one replaces this index
  // below.
  unsigned scriptIndex, languageIndex = HB_OT_LAYOUT_DEFAULT_LANGUAGE_INDEX, featureIndex;
  if (!FindScript(face, HB_OT_TAG_GSUB, script, &scriptIndex)) return S_OK;
  if (language != SCRIPT_TAG_UNKNOWN) {
    hb_tag_t wanted = FromOpenTypeTag(language);
    // A language the script doesn't list leaves the glyph unchanged; there is no fallback to the
    // default language system.
    if (!hb_ot_layout_script_select_language(face, HB_OT_TAG_GSUB, scriptIndex, 1, &wanted, &languageIndex))
      return S_OK;
  }
  if (!hb_ot_layout_language_find_feature(face, HB_OT_TAG_GSUB, scriptIndex, languageIndex,
                                          FromOpenTypeTag(feature), &featureIndex))
    return S_OK;
  unsigned lookups = hb_ot_layout_feature_get_lookups(face, HB_OT_TAG_GSUB, featureIndex, 0, nullptr, nullptr);
  std::vector<unsigned> list(lookups);
  hb_ot_layout_feature_get_lookups(face, HB_OT_TAG_GSUB, featureIndex, 0, &lookups, list.data());
  // The parameter counts alternates from 1 and HarfBuzz from 0: 3 selects index 2, while 1, 0 and
  // negative values select the first.
  unsigned choice = parameter > 0 ? static_cast<unsigned>(parameter - 1) : 0;
  hb_blob_t* gsub = hb_face_reference_table(face, HB_OT_TAG_GSUB);
  unsigned size = 0;
  const char* data = hb_blob_get_data(gsub, &size);
  // Each lookup is tried on the original glyph and the first that changes it ends the search, so
  // substitutions are not chained.
  for (unsigned lookup : list) {
    hb_codepoint_t alternate = 0;
    unsigned count = 1, single = 0;
    // The return value is the number of alternates and count the number written. A choice past the
    // end writes none, so both are tested before alternate is used.
    if (hb_ot_layout_lookup_get_glyph_alternates(face, lookup, glyph, choice, &count, &alternate) > 0 && count == 1) {
      *out = static_cast<WORD>(alternate);
      break;
    }
    // Reads the table directly for a single substitution when the call above gave no alternate.
    if (plat::uniscribe::SingleSubstitute(reinterpret_cast<const unsigned char*>(data), size, lookup, glyph, &single)) {
      *out = static_cast<WORD>(single);
      break;
    }
  }
  // data points into this blob, so it is released after the loop; the loop leaves by break so that
  // this line is reached.
  hb_blob_destroy(gsub);
  return S_OK;
}

HRESULT WINAPI ScriptFreeCache(SCRIPT_CACHE* cache) {
  if (!cache) return E_INVALIDARG;
  // An empty cache is accepted, and the handle is cleared afterwards, so freeing it again or
  // shaping with it again works.
  delete static_cast<ShapingCache*>(*cache);
  *cache = nullptr;
  return S_OK;
}

}  // extern "C"
