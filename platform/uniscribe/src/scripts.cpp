// Items and their order: the script table, ScriptGetProperties, ScriptItemize (bidi levels by
// FriBidi, scripts by the Unicode script property, Common and Inherited characters joined with
// their neighbours) and ScriptLayout (the reordering of runs by level).
#include "scripts.h"

#include <fribidi.h>

#include <algorithm>
#include <vector>

namespace plat::uniscribe {
namespace {

// Scripts the layer tells apart; the last entry stands for every other script (shaped by its
// own Unicode script, kept per item in the shaping call).
const ScriptEntry kScripts[] = {
    {HB_SCRIPT_INVALID, false, 0x0000},   // 0: undefined: character map only
    {HB_SCRIPT_LATIN, false, 0x0009},     // 1
    {HB_SCRIPT_GREEK, false, 0x0008},     // 2
    {HB_SCRIPT_CYRILLIC, false, 0x0019},  // 3
    {HB_SCRIPT_ARMENIAN, false, 0x002B},  // 4
    {HB_SCRIPT_GEORGIAN, false, 0x0037},  // 5
    {HB_SCRIPT_HAN, false, 0x0004},       // 6
    {HB_SCRIPT_HIRAGANA, false, 0x0011},  // 7
    {HB_SCRIPT_KATAKANA, false, 0x0011},  // 8
    {HB_SCRIPT_HANGUL, true, 0x0012},     // 9
    {HB_SCRIPT_HEBREW, true, 0x000D},     // 10
    {HB_SCRIPT_ARABIC, true, 0x0001},     // 11
    {HB_SCRIPT_SYRIAC, true, 0x005A},     // 12
    {HB_SCRIPT_THAANA, true, 0x0065},     // 13
    {HB_SCRIPT_DEVANAGARI, true, 0x0039}, // 14
    {HB_SCRIPT_BENGALI, true, 0x0045},    // 15
    {HB_SCRIPT_GURMUKHI, true, 0x0046},   // 16
    {HB_SCRIPT_GUJARATI, true, 0x0047},   // 17
    {HB_SCRIPT_TAMIL, true, 0x0049},      // 18
    {HB_SCRIPT_TELUGU, true, 0x004A},     // 19
    {HB_SCRIPT_KANNADA, true, 0x004B},    // 20
    {HB_SCRIPT_MALAYALAM, true, 0x004C},  // 21
    {HB_SCRIPT_THAI, true, 0x001E},       // 22
    {HB_SCRIPT_LAO, true, 0x0054},        // 23
    {HB_SCRIPT_TIBETAN, true, 0x0051},    // 24
    {HB_SCRIPT_KHMER, true, 0x0053},      // 25
    {HB_SCRIPT_MYANMAR, true, 0x0055},    // 26
    {HB_SCRIPT_MONGOLIAN, true, 0x0050},  // 27
    {HB_SCRIPT_SINHALA, true, 0x005B},    // 28
    {HB_SCRIPT_UNKNOWN, true, 0x0000},    // 29: any other script
};
constexpr unsigned kOther = sizeof kScripts / sizeof kScripts[0] - 1;

struct PropertiesTable {
  SCRIPT_PROPERTIES records[sizeof kScripts / sizeof kScripts[0]] = {};
  const SCRIPT_PROPERTIES* pointers[sizeof kScripts / sizeof kScripts[0]] = {};
  PropertiesTable() {
    for (unsigned i = 0; i <= kOther; ++i) {
      records[i].langid = kScripts[i].langid;
      records[i].fComplex = kScripts[i].complex;
      records[i].fClusterSizeVaries = kScripts[i].complex;
      pointers[i] = &records[i];
    }
  }
};

bool Joins(hb_script_t s) { return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN; }

}  // namespace

const ScriptEntry& ScriptAt(unsigned eScript) { return kScripts[eScript <= kOther ? eScript : kOther]; }
unsigned ScriptCount() { return kOther + 1; }
unsigned ScriptIndexOf(hb_script_t script) {
  for (unsigned i = 1; i < kOther; ++i)
    if (kScripts[i].script == script) return i;
  return kOther;
}

}  // namespace plat::uniscribe

using namespace plat::uniscribe;

extern "C" {

HRESULT WINAPI ScriptGetProperties(const SCRIPT_PROPERTIES*** properties, int* count) {
  static PropertiesTable& table = *new PropertiesTable();
  if (!properties && !count) return E_INVALIDARG;
  if (properties) *properties = table.pointers;
  if (count) *count = static_cast<int>(ScriptCount());
  return S_OK;
}

HRESULT WINAPI ScriptItemize(const WCHAR* text, int count, int maxItems, const SCRIPT_CONTROL* control,
                             const SCRIPT_STATE* state, SCRIPT_ITEM* items, int* itemCount) {
  if (!text || count <= 0 || !items || maxItems < 2) return E_INVALIDARG;
  // Code points with the index of their first code unit; a lone surrogate reads as U+FFFD.
  std::vector<FriBidiChar> points;
  std::vector<int> starts;
  for (int i = 0; i < count; ++i) {
    char32_t c = text[i];
    starts.push_back(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    points.push_back(c);
  }
  const int n = static_cast<int>(points.size());
  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> levels(n);
  fribidi_get_bidi_types(points.data(), n, types.data());
  fribidi_get_bracket_types(points.data(), n, types.data(), brackets.data());
  FriBidiParType direction = state && (state->uBidiLevel & 1) ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()))
    return E_OUTOFMEMORY;
  // Scripts: a Common or Inherited character takes the script of the character before it when
  // both have one level, else the script of the next character that has one of its own.
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::vector<hb_script_t> scripts(n), next(n);
  for (int i = 0; i < n; ++i) scripts[i] = hb_unicode_script(unicode, points[i]);
  hb_script_t following = HB_SCRIPT_INVALID;
  for (int i = n - 1; i >= 0; --i) {
    if (!Joins(scripts[i])) following = scripts[i];
    next[i] = following;
  }
  for (int i = 0; i < n; ++i) {
    if (!Joins(scripts[i])) continue;
    if (i > 0 && levels[i] == levels[i - 1]) scripts[i] = scripts[i - 1];
    else if (next[i] != HB_SCRIPT_INVALID) scripts[i] = next[i];
    else scripts[i] = i > 0 ? scripts[i - 1] : HB_SCRIPT_LATIN;
  }

  int produced = 0;
  for (int i = 0; i < n; ++i) {
    if (i > 0 && scripts[i] == scripts[i - 1] && levels[i] == levels[i - 1]) continue;
    if (produced >= maxItems) return E_OUTOFMEMORY;
    SCRIPT_ITEM& item = items[produced++];
    item = {};
    item.iCharPos = starts[i];
    item.a.eScript = static_cast<WORD>(ScriptIndexOf(scripts[i]));
    item.a.fRTL = levels[i] & 1;
    item.a.fLayoutRTL = levels[i] & 1;
    item.a.s.uBidiLevel = static_cast<WORD>(levels[i] & 0x1F);
  }
  items[produced] = {};
  items[produced].iCharPos = count;
  if (itemCount) *itemCount = produced;
  return S_OK;
}

HRESULT WINAPI ScriptLayout(int runs, const BYTE* levels, int* visualToLogical, int* logicalToVisual) {
  if (runs <= 0 || !levels) return E_INVALIDARG;
  std::vector<int> order(static_cast<size_t>(runs));
  for (int i = 0; i < runs; ++i) order[i] = i;
  BYTE highest = *std::max_element(levels, levels + runs);
  BYTE lowestOdd = 0xFF;
  for (int i = 0; i < runs; ++i)
    if (levels[i] & 1) lowestOdd = std::min(lowestOdd, levels[i]);
  // From the highest level down to the lowest odd one, every run of runs at that level or
  // higher is reversed.
  for (int level = highest; lowestOdd != 0xFF && level >= lowestOdd; --level) {
    for (int i = 0; i < runs;) {
      if (levels[order[i]] < level) {
        ++i;
        continue;
      }
      int j = i;
      while (j < runs && levels[order[j]] >= level) ++j;
      std::reverse(order.begin() + i, order.begin() + j);
      i = j;
    }
  }
  for (int v = 0; v < runs; ++v) {
    if (visualToLogical) visualToLogical[v] = order[v];
    if (logicalToVisual) logicalToVisual[order[v]] = v;
  }
  return S_OK;
}

}  // extern "C"
