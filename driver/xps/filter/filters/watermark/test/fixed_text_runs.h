// Test support: text runs with fixed glyphs, clusters, extents and offsets, standing in for the
// font lookup and shaping. A run keeps the size it was added with; the other answers come from
// the fields. Failures can be set per call to check that the element hands them on.
#pragma once

#include "text_runs.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace xpswmk::testing {

struct FixedRun {
  std::vector<USHORT> glyphs{10, 20, 30};
  std::vector<ClusterEntry> clusters{{1, 1}, {1, 1}, {1, 1}};
  double extent[2] = {60, 20};        // full height (mode 1)
  double offset[2] = {0, 0};          // mode 1, not used for the placement
  double extentAbove[2] = {60, 15};   // height above the descent (mode 0)
  double offsetAbove[2] = {0, 0};     // mode 0
  LONG simulated = 0;
};

class FixedTextRuns final : public TextRuns {
 public:
  explicit FixedTextRuns(FixedRun run = {}) : run_(std::move(run)) {}

  HRESULT AddRun(LPCWSTR name, LPCWSTR text, LPCWSTR fontName, LONG fontSize, LONG style, LONG) override {
    if (!name || !*name || !text || !*text || !fontName || !*fontName) return E_INVALIDARG;
    if (added_) return S_OK;
    added_ = true;
    fontSize_ = fontSize;
    style_ = style;
    return S_OK;
  }
  HRESULT GetFontSize(LPCWSTR, LONG* fontSize) override { return Give(fontSize_, fontSize); }
  HRESULT GetSimulation(LPCWSTR, LONG* simulated) override { return Give(run_.simulated, simulated); }
  HRESULT GetGlyphIndices(LPCWSTR, USHORT** indices, LONG* count) override {
    return Copy(run_.glyphs, indices, count);
  }
  HRESULT GetClusterMap(LPCWSTR, ClusterEntry** entries, LONG* count) override {
    return Copy(run_.clusters, entries, count);
  }
  HRESULT GetFontResource(LPCWSTR, FontEmbedder** embedder) override {
    if (!embedder) return E_POINTER;
    *embedder = nullptr;
    return E_NOTIMPL;
  }
  HRESULT Measure(LPCWSTR, LONG mode, double extent[2], double offset[2]) override {
    if (!extent || !offset) return E_POINTER;
    if (FAILED(measureResult)) return measureResult;
    const double* e = mode == kMeasureFullHeight ? run_.extent : run_.extentAbove;
    const double* o = mode == kMeasureFullHeight ? run_.offset : run_.offsetAbove;
    extent[0] = e[0], extent[1] = e[1], offset[0] = o[0], offset[1] = o[1];
    return S_OK;
  }

  LONG Style() const { return style_; }
  HRESULT measureResult = S_OK;

 private:
  template <typename T>
  HRESULT Give(const T& value, T* out) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }
  template <typename T>
  HRESULT Copy(const std::vector<T>& values, T** out, LONG* count) {
    if (!out || !count) return E_POINTER;
    *out = static_cast<T*>(std::malloc(values.size() * sizeof(T) + 1));
    if (!*out) return E_OUTOFMEMORY;
    if (!values.empty()) std::memcpy(*out, values.data(), values.size() * sizeof(T));
    *count = LONG(values.size());
    return S_OK;
  }

  FixedRun run_;
  bool added_ = false;
  LONG fontSize_ = 0;
  LONG style_ = 0;
};

}  // namespace xpswmk::testing
