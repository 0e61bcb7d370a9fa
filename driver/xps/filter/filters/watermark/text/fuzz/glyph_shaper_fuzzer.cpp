// Fuzz target: UTF-16 text (lone surrogates, bidi controls, any script) shaped by GlyphShaper on
// an installed face. Shaping fails cleanly or gives cluster pairs that cover every character and
// every glyph, each pair at least one of each.
#include "font_dc_holder.h"
#include "glyph_shaper.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
constexpr size_t kMaxCharacters = 1024;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static xpswmk::FontDcHolder holder;
  static const bool selected = [] {
    if (HRESULT hr = holder.SelectStyledFont(u"DejaVu Sans", 0, 24); FAILED(hr)) {
      std::fprintf(stderr, "no display font: 0x%08x\n", static_cast<unsigned>(hr));
      std::abort();
    }
    return true;
  }();
  (void)selected;
  if (size < 1) return 0;
  bool vertical = data[0] & 1;
  std::vector<char16_t> text;
  for (size_t i = 1; i + 1 < size && text.size() < kMaxCharacters; i += 2) {
    char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    text.push_back(c ? c : u' ');
  }
  text.push_back(0);
  xpswmk::GlyphShaper shaper;
  if (FAILED(shaper.Shape(holder.Dc(), text.data(), vertical))) return 0;
  USHORT* glyphs = nullptr;
  xpswmk::ClusterEntry* clusters = nullptr;
  LONG glyphCount = 0, clusterCount = 0;
  if (FAILED(shaper.GetGlyphs(&glyphs, &glyphCount)) || FAILED(shaper.GetClusterMap(&clusters, &clusterCount)))
    std::abort();
  unsigned long characters = 0, covered = 0;
  for (LONG i = 0; i < clusterCount; ++i) {
    if (clusters[i].codeUnits < 1 || clusters[i].glyphs < 1) std::abort();
    characters += clusters[i].codeUnits;
    covered += clusters[i].glyphs;
  }
  if (characters != text.size() - 1 || covered != static_cast<unsigned long>(glyphCount)) std::abort();
  std::free(glyphs);
  std::free(clusters);
  return 0;
}

// fontconfig keeps its default languages for the process and never frees them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
