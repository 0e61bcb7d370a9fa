// TextRunCache: the named text runs of one watermark element, each shaped in a located face,
// and the faces they use (FontSet): one FontEntry per face and style, which gathers the texts and
// glyphs of every run drawn with it so that its font part is subset to exactly those glyphs.
#pragma once

#include "font_embedder.h"
#include "text_runs.h"

#include "core/com_bstr.h"
#include "core/wide_string_buffer.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace xpswmk {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

// One run: its text and requested font, the face found, the shaped glyphs and clusters.
struct TextRun {
  TextRun(const char16_t* text, const char16_t* fontName, LONG fontSize, LONG style, LONG sideways);

  xpsfw::ComBstr text;
  xpsfw::ComBstr fontName;  // the requested family, then the face found
  LONG fontSize;
  LONG style;  // of the face found
  LONG requestedStyle;
  LONG sideways;
  std::unique_ptr<USHORT[], FreeDeleter> glyphIndices;
  LONG glyphCount = 0;
  std::unique_ptr<ClusterEntry[], FreeDeleter> clusterMap;
  LONG clusterCount = 0;
  LONG simulated = 0;
};

struct FontEntry {
  std::unique_ptr<FontEmbedder> embedder;
  LONG subsetAllowed = 0;
  xpsfw::WideStringBuffer texts;
  std::vector<USHORT> glyphs;
};

class FontSet {
 public:
  // Locates the run's face, shapes the run with it and records the run's glyphs in the face's
  // entry.
  HRESULT AddRun(TextRun* run);
  // The entry of a face and style; null when none is registered.
  FontEntry* EntryOf(const char16_t* face, LONG style);
  size_t EntryCount() const { return entries_.size(); }
  bool LastFound() const { return lastFound_; }

  // "face_style" with A-Z lowered.
  static std::u16string Key(const char16_t* face, LONG style);

 private:
  HRESULT Register(const std::u16string& key, const TextRun& run, std::unique_ptr<FontEmbedder> created,
                   FontEmbedder* embedder);

  std::vector<std::unique_ptr<FontEntry>> entries_;
  std::map<std::u16string, size_t> index_;
  bool lastFound_ = false;
};

class TextRunCache final : public TextRuns {
 public:
  HRESULT AddRun(LPCWSTR name, LPCWSTR text, LPCWSTR fontName, LONG fontSize, LONG style, LONG sideways) override;
  HRESULT GetFontSize(LPCWSTR name, LONG* fontSize) override;
  HRESULT GetSimulation(LPCWSTR name, LONG* simulated) override;
  HRESULT GetGlyphIndices(LPCWSTR name, USHORT** indices, LONG* count) override;
  HRESULT GetClusterMap(LPCWSTR name, ClusterEntry** entries, LONG* count) override;
  HRESULT GetFontResource(LPCWSTR name, FontEmbedder** embedder) override;
  HRESULT GetFontPart(LPCWSTR name, PageResource** part, BSTR* faceName, LONG* style) override;
  HRESULT Measure(LPCWSTR name, LONG mode, double extent[2], double offset[2]) override;

  const FontSet& Fonts() const { return fonts_; }

 private:
  TextRun* Find(LPCWSTR name);
  HRESULT EmbedderOf(TextRun* run, FontEmbedder** embedder);

  std::map<std::u16string, std::unique_ptr<TextRun>> runs_;
  FontSet fonts_;
};

}  // namespace xpswmk
