// GlyphShaper: itemizing, merging simple items, shaping and placing each run in visual order,
// vertical forms, cluster pairs and coverage.
#include "glyph_shaper.h"

#include "core/wide_string_buffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace xpswmk {
namespace {

// Itemize starts with room for this many items and doubles it while ScriptItemize asks for more.
constexpr int kFirstItems = 16;
// Glyph buffers never grow beyond this many glyphs (a shaper that keeps asking for more).
constexpr size_t kMaxGlyphs = 1u << 20;

// An item also counts as simple when the script table cannot be read or its script lies beyond the
// table, so such an item may be merged.
bool IsComplex(const SCRIPT_ITEM& item) {
  const SCRIPT_PROPERTIES** table = nullptr;
  int count = 0;
  if (FAILED(ScriptGetProperties(&table, &count)) || item.a.eScript >= count) return false;
  return table[item.a.eScript]->fComplex;
}

template <typename T>
HRESULT HeapCopy(const std::vector<T>& from, T** to, LONG* count) {
  if (!to || !count) return E_POINTER;
  *to = nullptr;
  *count = 0;
  // An empty vector gives null and zero with S_OK, so success alone does not promise a buffer.
  if (from.empty()) return S_OK;
  *to = static_cast<T*>(std::malloc(from.size() * sizeof(T)));
  if (!*to) return E_OUTOFMEMORY;
  std::memcpy(*to, from.data(), from.size() * sizeof(T));
  *count = static_cast<LONG>(from.size());
  return S_OK;
}

}  // namespace

GlyphShaper::~GlyphShaper() {
  if (cache_) ScriptFreeCache(&cache_);
}

// There cannot be more items than code units, so a shortage is retried only while the capacity is
// below the length plus one. For 40 units, 16 and 32 are retried, and a failure at 64 is returned.
HRESULT GlyphShaper::Itemize() {
  for (int capacity = kFirstItems;; capacity *= 2) {
    items_.assign(static_cast<size_t>(capacity) + 1, SCRIPT_ITEM{});
    // Passing control and state, even zeroed, makes ScriptItemize apply the full bidi algorithm;
    // with null pointers it would split by character code only.
    SCRIPT_CONTROL control{};
    control.uDefaultLanguage = 0x0400;
    SCRIPT_STATE state{};
    int count = 0;
    HRESULT hr = ScriptItemize(text_, length_, capacity, &control, &state, items_.data(), &count);
    if (hr == E_OUTOFMEMORY && capacity < length_ + 1) continue;
    if (FAILED(hr)) return hr;
    items_.resize(static_cast<size_t>(count) + 1);  // with the terminating item
    return S_OK;
  }
}

// The loop bound keeps the terminating item out of the pairs. Four simple items A, B, C, D become
// AB and CD; with only A, B, C the last one keeps its own script. Erasing the second item loses no
// text, because Shape takes a run's length from the next item's start.
void GlyphShaper::MergeSimpleItems() {
  // One walk over neighbouring pairs: a pair of simple items becomes one item of the undefined
  // script; the walk goes on with the item after the removed one.
  size_t i = 0;
  while (i + 2 < items_.size()) {
    if (!IsComplex(items_[i]) && !IsComplex(items_[i + 1])) {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      items_[i].a.eScript = SCRIPT_UNDEFINED;
    }
    ++i;
  }
}

// The four arrays share one glyph index, so they must grow together. resize keeps the glyphs of
// the runs shaped before.
HRESULT GlyphShaper::Grow(size_t capacity) {
  if (capacity > kMaxGlyphs) return E_OUTOFMEMORY;
  try {
    glyphs_.resize(capacity);
    offsets_.resize(capacity);
    attributes_.resize(capacity);
    advances_.resize(capacity);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

// Each pass adds one and a half times the run's length to the reserve: 10 characters ask for 15
// glyphs first and for 30 on the second pass. A shaper that is never satisfied ends at Grow's
// limit.
HRESULT GlyphShaper::ShapeRun(HDC dc, Run* run) {
  size_t reserve = 0;
  for (;;) {
    reserve += static_cast<size_t>(run->count) * 3 / 2;
    if (used_ + reserve >= glyphs_.size()) {
      if (HRESULT hr = Grow(glyphs_.size() + reserve); FAILED(hr)) return hr;
    }
    int produced = 0;
    // Cluster values are stored at the run's character position, glyphs and attributes at used_.
    // The values count from the run's own first glyph, not from the start of glyphs_.
    HRESULT hr = ScriptShape(dc, &cache_, text_ + run->first, run->count, static_cast<int>(glyphs_.size() - used_),
                             &run->item.a, glyphs_.data() + used_, logicalClusters_.data() + run->first,
                             attributes_.data() + used_, &produced);
    // With the undefined script, characters the font lacks come out as its default glyph, which
    // Shape later reports as missing.
    if (hr == USP_E_SCRIPT_NOT_IN_FONT) {
      run->item.a.eScript = SCRIPT_UNDEFINED;
      continue;
    }
    if (hr == E_OUTOFMEMORY) continue;
    if (FAILED(hr)) return hr;
    run->glyphCount = produced;
    break;
  }
  size_t first = used_;
  // Vertical forms must be in place before ScriptPlace, or the advances would belong to the
  // horizontal glyphs.
  if (vertical_) {
    if (HRESULT hr = SubstituteVertical(dc, run, static_cast<int>(first)); FAILED(hr)) return hr;
  }
  used_ += static_cast<size_t>(run->glyphCount);
  // A run without glyphs has nothing to place; AppendClusters then refuses it, so Shape fails.
  if (run->glyphCount == 0) return S_OK;
  ABC abc{};
  HRESULT hr = ScriptPlace(dc, &cache_, glyphs_.data() + first, run->glyphCount, attributes_.data() + first,
                           &run->item.a, advances_.data() + first, offsets_.data() + first, &abc);
  if (FAILED(hr)) return hr;
  // abcB is unsigned while abcA and abcC may be negative; the cast keeps the sum signed, so -2, 10
  // and -1 give 7.
  abcTotal_ += abc.abcA + static_cast<long>(abc.abcB) + abc.abcC;
  return S_OK;
}

// Tries each glyph of the run under the scripts and languages the font lists. Glyphs are replaced
// one for one, so the run's glyph count and cluster values stay valid. A failed substitution keeps
// the glyph, and a replaced glyph is the input for the next language.
HRESULT GlyphShaper::SubstituteVertical(HDC dc, Run* run, int firstGlyph) {
  // A tag list grows by one tag while the call wants more room.
  auto list = [](auto&& call, std::vector<OPENTYPE_TAG>* tags) {
    for (size_t room = 1;; ++room) {
      tags->assign(room, 0);
      int count = 0;
      HRESULT hr = call(static_cast<int>(room), tags->data(), &count);
      if (hr == E_OUTOFMEMORY && room < 4096) continue;
      if (FAILED(hr)) return hr;
      tags->resize(static_cast<size_t>(count));
      return S_OK;
    }
  };
  std::vector<OPENTYPE_TAG> scripts, languages;
  HRESULT hr = list([&](int room, OPENTYPE_TAG* tags, int* count) {
    return ScriptGetFontScriptTags(dc, &cache_, &run->item.a, room, tags, count);
  }, &scripts);
  if (FAILED(hr)) return hr;
  // The order is a preference: vert is tried only when vrt2 leaves the glyph unchanged.
  constexpr OPENTYPE_TAG kFeatures[] = {0x32747276 /* vrt2 */, 0x74726576 /* vert */};
  for (OPENTYPE_TAG script : scripts) {
    hr = list([&](int room, OPENTYPE_TAG* tags, int* count) {
      return ScriptGetFontLanguageTags(dc, &cache_, &run->item.a, script, room, tags, count);
    }, &languages);
    if (FAILED(hr)) return hr;
    for (OPENTYPE_TAG language : languages) {
      for (int g = firstGlyph; g < firstGlyph + run->glyphCount; ++g) {
        for (OPENTYPE_TAG feature : kFeatures) {
          WORD out = glyphs_[static_cast<size_t>(g)];
          if (SUCCEEDED(ScriptSubstituteSingleGlyph(dc, &cache_, &run->item.a, script, language, feature, 1,
                                                    glyphs_[static_cast<size_t>(g)], &out)) &&
              out != glyphs_[static_cast<size_t>(g)]) {
            glyphs_[static_cast<size_t>(g)] = out;
            break;
          }
        }
      }
    }
  }
  return S_OK;
}

// Turns one cluster value per character into pairs. Values 0, 0, 1, 3 with 4 glyphs give (2, 1),
// (1, 2) and (1, 1): a pair is closed when the value changes, and its glyph count is the
// difference. Values 2, 1, 0 are read from the end, which matches the visual order of the glyphs.
HRESULT GlyphShaper::AppendClusters(const Run& run) {
  if (run.count <= 0) return S_OK;
  const WORD* values = logicalClusters_.data() + run.first;
  // Right-to-left runs are walked from their last character.
  bool backwards = values[run.count - 1] < values[0];
  int step = backwards ? -1 : 1;
  int at = backwards ? run.count - 1 : 0;
  long current = values[at];
  ULONG characters = 1;
  ULONG characterSum = 0, glyphSum = 0;
  for (int k = 1; k < run.count; ++k) {
    at += step;
    long value = values[at];
    if (value == current) {
      ++characters;
      continue;
    }
    // Clusters must grow along the walk: a smaller value would wrap the glyph count.
    if (value < current) return E_FAIL;
    clusters_.push_back({characters, static_cast<ULONG>(value - current)});
    characterSum += characters;
    glyphSum += static_cast<ULONG>(value - current);
    current = value;
    characters = 1;
  }
  // No value follows the last cluster, so it takes the glyphs left in the run and must have at
  // least one.
  if (run.glyphCount - current < 1) return E_FAIL;
  clusters_.push_back({characters, static_cast<ULONG>(run.glyphCount - current)});
  characterSum += characters;
  glyphSum += static_cast<ULONG>(run.glyphCount - current);
  // The glyph sum is glyphCount less the first value of the walk, so this also refuses a run whose
  // first cluster does not start at glyph 0.
  if (characterSum != static_cast<ULONG>(run.count) || glyphSum != static_cast<ULONG>(run.glyphCount)) return E_FAIL;
  return S_OK;
}

// The text is read through the caller's pointer during this call only; the getters use stored
// results. A refused argument leaves an earlier result readable, while a later failure leaves
// shaped_ false, so the getters answer E_PENDING.
HRESULT GlyphShaper::Shape(HDC dc, const char16_t* text, bool vertical) {
  if (!dc) return E_HANDLE;
  if (!text || !*text) return E_INVALIDARG;
  try {
    shaped_ = false;
    items_.clear();
    runs_.clear();
    glyphs_.clear();
    offsets_.clear();
    attributes_.clear();
    advances_.clear();
    clusters_.clear();
    used_ = 0;
    abcTotal_ = 0;
    missing_ = 0;
    mapped_ = 0;
    text_ = text;
    length_ = static_cast<int>(xpsfw::WideLength(text));
    vertical_ = vertical;
    if (HRESULT hr = Itemize(); FAILED(hr)) return hr;
    MergeSimpleItems();
    // The terminating item gives no run but ends the last one: items at 0 and 5 with the end at 9
    // give lengths 5 and 4.
    for (size_t i = 0; i + 1 < items_.size(); ++i)
      runs_.push_back({items_[i], items_[i].iCharPos, items_[i + 1].iCharPos - items_[i].iCharPos, 0});
    std::vector<BYTE> levels;
    for (const Run& run : runs_) levels.push_back(static_cast<BYTE>(run.item.a.s.uBidiLevel));
    std::vector<int> visual(runs_.size());
    // visual lists run indices from left to right: levels 0, 1, 1 give 0, 2, 1. Shaping in that
    // order fills glyphs_ and clusters_ in visual order with no later sorting.
    if (HRESULT hr = ScriptLayout(static_cast<int>(runs_.size()), levels.data(), visual.data(), nullptr); FAILED(hr))
      return hr;
    logicalClusters_.assign(static_cast<size_t>(length_), 0);
    for (int index : visual) {
      Run& run = runs_[static_cast<size_t>(index)];
      if (HRESULT hr = ShapeRun(dc, &run); FAILED(hr)) return hr;
      if (HRESULT hr = AppendClusters(run); FAILED(hr)) return hr;
    }
    // Grow leaves spare entries at the end, which would otherwise be counted as glyphs and handed
    // out.
    glyphs_.resize(used_);
    SCRIPT_FONTPROPERTIES properties{};
    properties.cBytes = sizeof properties;
    if (HRESULT hr = ScriptGetFontProperties(dc, &cache_, &properties); FAILED(hr)) return hr;
    for (WORD glyph : glyphs_) {
      // missing_ is a flag, mapped_ a count: one mapped glyph and two default ones give 1 and 1.
      if (glyph == properties.wgDefault) missing_ = 1;
      else ++mapped_;
    }
    shaped_ = true;
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT GlyphShaper::GetGlyphs(USHORT** glyphs, LONG* count) const {
  if (!glyphs || !count) return E_POINTER;
  if (!shaped_) return E_PENDING;
  return HeapCopy(glyphs_, glyphs, count);
}

HRESULT GlyphShaper::GetClusterMap(ClusterEntry** entries, LONG* count) const {
  if (!entries || !count) return E_POINTER;
  if (!shaped_) return E_PENDING;
  return HeapCopy(clusters_, entries, count);
}

HRESULT GlyphShaper::GetCoverage(LONG* missing, LONG* mapped) const {
  if (!missing || !mapped) return E_POINTER;
  if (!shaped_) return E_PENDING;
  *missing = missing_;
  *mapped = mapped_;
  return S_OK;
}

}  // namespace xpswmk
