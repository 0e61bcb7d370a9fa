// Test support: text runs that need no installed font. A run gets one glyph per code unit and an
// extent from its size and length; its font part is a small stand-in blob marked for
// obfuscation, cached under the face, style and text as an embedded face is, with a new GUID
// part name on every request. A font named "unwritable" cannot write its part.
#pragma once

#include "fixed_text_runs.h"
#include "page_resource.h"

#include "core/com_bstr.h"

#include <win/com.h>
#include <win/comptr.h>
#include <win/xps_parts.h>

#include <memory>
#include <string>

namespace xpswmk::testing {

// Has no cache name until Set has run; StubTextRuns calls it when its first run is added.
class StubFont final : public PageResource {
 public:
  void Set(const char16_t* face, LONG style, const char16_t* text) {
    face_ = face;
    style_ = style;
    // Face "sans-serif", style 1 and text "ABC" give "sans-serif_1_ABC". The style is added to the
    // character '0', so it has to be a single digit.
    cacheName_ = face_ + u"_" + std::u16string(1, char16_t(u'0' + style)) + u"_" + text;
  }
  HRESULT WriteContent(IUnknown* part, IPrintWriteStream* stream) override {
    if (!part || !stream) return E_POINTER;
    // Refused before the part is touched: no font options are set and no bytes are written.
    if (face_ == u"unwritable") return E_FAIL;
    win::ComPtr<IPartFont> font;
    HRESULT hr = part->QueryInterface(IID_IPartFont, font.PutVoid());
    // The option is set before any content goes out, and a part that is no font part fails at the
    // query above.
    if (SUCCEEDED(hr)) hr = font->SetFontOptions(Font_Obfusticate);
    if (FAILED(hr)) return hr;
    std::string bytes = "stand-in font for the watermark text, 64 bytes long at least.....";
    ULONG written = 0;
    return stream->WriteBytes(bytes.data(), ULONG(bytes.size()), &written);
  }
  HRESULT GetCacheName(BSTR* name) override {
    if (!name) return E_POINTER;
    *name = cacheName_.empty() ? nullptr : SysAllocString(cacheName_.c_str());
    return cacheName_.empty() ? E_PENDING : S_OK;
  }
  HRESULT GetPartName(BSTR* name) override {
    if (!name) return E_POINTER;
    GUID guid;
    LPOLESTR text = nullptr;
    HRESULT hr = CoCreateGuid(&guid);
    if (SUCCEEDED(hr)) hr = StringFromCLSID(guid, &text);
    if (FAILED(hr)) return hr;
    // StringFromCLSID gives 38 characters with braces; skipping the first and taking 36 leaves the
    // bare GUID. The text is copied here, before it is freed.
    std::u16string part = u"/" + std::u16string(text + 1, 36) + u".odttf";
    CoTaskMemFree(text);
    *name = SysAllocString(part.c_str());
    return S_OK;
  }
  const std::u16string& Face() const { return face_; }
  LONG Style() const { return style_; }

 private:
  std::u16string face_, cacheName_;
  LONG style_ = 0;
};

// Holds a single run. Until AddRun has made it, the getters answer E_PENDING; afterwards they pass
// the call on to the fixed runs.
class StubTextRuns final : public TextRuns {
 public:
  HRESULT AddRun(LPCWSTR name, LPCWSTR text, LPCWSTR fontName, LONG fontSize, LONG style, LONG sideways) override {
    if (!name || !*name || !text || !*text || !fontName || !*fontName) return E_INVALIDARG;
    // A further run is accepted but changes nothing: the first run and its font stay.
    if (runs_) return S_OK;
    FixedRun run;
    run.glyphs.clear();
    run.clusters.clear();
    size_t length = std::char_traits<char16_t>::length(text);
    for (size_t i = 0; i < length; ++i) {
      // Glyph ids run from 3 to 202 and then repeat, so a text of any length stays in that range.
      run.glyphs.push_back(USHORT(3 + i % 200));
      // One code unit to one glyph, so the cluster map adds up to the text and to the glyphs.
      run.clusters.push_back({1, 1});
    }
    // Points to units of 1/96 inch: 24 points are 32 units. "ABC" is then 0.6 x 32 x 3 = 57.6
    // wide, 32 high and 25.6 above the descent.
    double em = fontSize * 96.0 / 72;
    run.extent[0] = run.extentAbove[0] = 0.6 * em * double(length);
    run.extent[1] = em;
    run.extentAbove[1] = 0.8 * em;
    runs_ = std::make_unique<FixedTextRuns>(std::move(run));
    font_.Set(fontName, style, text);
    return runs_->AddRun(name, text, fontName, fontSize, style, sideways);
  }
  HRESULT GetFontSize(LPCWSTR name, LONG* size) override { return runs_ ? runs_->GetFontSize(name, size) : E_PENDING; }
  HRESULT GetSimulation(LPCWSTR name, LONG* simulated) override {
    return runs_ ? runs_->GetSimulation(name, simulated) : E_PENDING;
  }
  HRESULT GetGlyphIndices(LPCWSTR name, USHORT** indices, LONG* count) override {
    return runs_ ? runs_->GetGlyphIndices(name, indices, count) : E_PENDING;
  }
  HRESULT GetClusterMap(LPCWSTR name, ClusterEntry** entries, LONG* count) override {
    return runs_ ? runs_->GetClusterMap(name, entries, count) : E_PENDING;
  }
  HRESULT GetFontResource(LPCWSTR name, FontEmbedder** embedder) override {
    return runs_ ? runs_->GetFontResource(name, embedder) : E_PENDING;
  }
  HRESULT Measure(LPCWSTR name, LONG mode, double extent[2], double offset[2]) override {
    return runs_ ? runs_->Measure(name, mode, extent, offset) : E_PENDING;
  }
  // Hands out the address of a member, so the part is usable only while this object lives. The
  // face name is a new string on each call.
  HRESULT GetFontPart(LPCWSTR, PageResource** part, BSTR* faceName, LONG* style) override {
    if (!part || !faceName || !style) return E_POINTER;
    if (!runs_) return E_PENDING;
    *part = &font_;
    *faceName = SysAllocString(font_.Face().c_str());
    *style = font_.Style();
    return S_OK;
  }

 private:
  std::unique_ptr<FixedTextRuns> runs_;
  StubFont font_;
};

}  // namespace xpswmk::testing
