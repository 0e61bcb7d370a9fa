// GlyphShaper: shapes one text on a context's selected font into glyph indices in visual order
// and a cluster map (characters and glyphs per cluster, in visual order), and tells how many
// glyphs the font lacks. Neighbouring items of simple scripts are merged into one item of the
// undefined script, which maps characters through the font's character map only.
#pragma once

#include "text_runs.h"

#include <win/usp10.h>

#include <vector>

namespace xpswmk {

class GlyphShaper {
 public:
  GlyphShaper() = default;
  ~GlyphShaper();
  GlyphShaper(const GlyphShaper&) = delete;
  GlyphShaper& operator=(const GlyphShaper&) = delete;

  // Null dc: E_HANDLE; empty text: E_INVALIDARG; vertical: glyphs replaced by their vertical
  // forms where the font has them.
  HRESULT Shape(HDC dc, const char16_t* text, bool vertical);
  // Heap copies (malloc) that the caller frees; E_PENDING before a successful Shape.
  HRESULT GetGlyphs(USHORT** glyphs, LONG* count) const;
  HRESULT GetClusterMap(ClusterEntry** entries, LONG* count) const;
  HRESULT GetCoverage(LONG* missing, LONG* mapped) const;

 private:
  struct Run {
    SCRIPT_ITEM item;
    int first;
    int count;
    int glyphCount;
  };

  HRESULT Itemize();
  void MergeSimpleItems();
  HRESULT ShapeRun(HDC dc, Run* run);
  HRESULT SubstituteVertical(HDC dc, Run* run, int firstGlyph);
  HRESULT AppendClusters(const Run& run);
  HRESULT Grow(size_t capacity);

  const char16_t* text_ = nullptr;
  int length_ = 0;
  bool vertical_ = false;
  std::vector<SCRIPT_ITEM> items_;
  std::vector<Run> runs_;
  std::vector<WORD> logicalClusters_;
  std::vector<WORD> glyphs_;
  std::vector<GOFFSET> offsets_;
  std::vector<SCRIPT_VISATTR> attributes_;
  std::vector<int> advances_;
  size_t used_ = 0;
  std::vector<ClusterEntry> clusters_;
  long abcTotal_ = 0;
  SCRIPT_CACHE cache_ = nullptr;
  LONG missing_ = 0;
  LONG mapped_ = 0;
  bool shaped_ = false;
};

}  // namespace xpswmk
