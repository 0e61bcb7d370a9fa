// The module's text runs for each page's watermark element: the run cache on the installed fonts
// (the layer's font engine, its shaper and the system's font subsetter), with each run's font
// handed to the page resources as its embedder: the font part, the face found and its style.
#include "watermark_filter.h"

#include "font_embedder.h"
#include "text_run_cache.h"

namespace xpswmk {
namespace {

class EmbeddingTextRuns final : public TextRuns {
 public:
  HRESULT AddRun(LPCWSTR name, LPCWSTR text, LPCWSTR fontName, LONG fontSize, LONG style, LONG sideways) override {
    return cache_.AddRun(name, text, fontName, fontSize, style, sideways);
  }
  HRESULT GetFontSize(LPCWSTR name, LONG* fontSize) override { return cache_.GetFontSize(name, fontSize); }
  HRESULT GetSimulation(LPCWSTR name, LONG* simulated) override { return cache_.GetSimulation(name, simulated); }
  HRESULT GetGlyphIndices(LPCWSTR name, USHORT** indices, LONG* count) override {
    return cache_.GetGlyphIndices(name, indices, count);
  }
  HRESULT GetClusterMap(LPCWSTR name, ClusterEntry** entries, LONG* count) override {
    return cache_.GetClusterMap(name, entries, count);
  }
  HRESULT GetFontResource(LPCWSTR name, FontEmbedder** embedder) override {
    return cache_.GetFontResource(name, embedder);
  }
  HRESULT Measure(LPCWSTR name, LONG mode, double extent[2], double offset[2]) override {
    return cache_.Measure(name, mode, extent, offset);
  }
  HRESULT GetFontPart(LPCWSTR name, PageResource** part, BSTR* faceName, LONG* style) override {
    if (!part || !faceName || !style) return E_POINTER;
    *part = nullptr;
    *faceName = nullptr;
    *style = kStyleRegular;
    FontEmbedder* embedder = nullptr;
    HRESULT hr = cache_.GetFontResource(name, &embedder);
    if (SUCCEEDED(hr) && !embedder) hr = E_FAIL;
    xpsfw::ComBstr face;
    if (SUCCEEDED(hr)) hr = embedder->GetFaceName(face.Put());
    if (SUCCEEDED(hr)) hr = embedder->GetStyle(style);
    if (FAILED(hr)) return hr;
    *faceName = face.Detach();
    *part = embedder;
    return S_OK;
  }

 private:
  TextRunCache cache_;
};

}  // namespace

std::unique_ptr<TextRuns> NewTextRuns() { return std::make_unique<EmbeddingTextRuns>(); }

}  // namespace xpswmk
