// FontEmbedder: construction and licence flags, shaping, the subset list, the font file and its
// subset, the font part's content, cache name and part name.
#include "font_embedder.h"

#include "font_file.h"
#include "glyph_shaper.h"
#include "hresults.h"

#include "core/wide_string_buffer.h"
#include "core/xd_exception.h"

#include <win/com.h>
#include <win/fontsub.h>
#include <win/module.h>
#include <win/xps_parts.h>

#include <cstdlib>
#include <new>

namespace xpswmk {
namespace {

constexpr UINT kNoSubsetting = 0x0100;
constexpr UINT kSystemPathLimit = 260;

struct Module {
  HMODULE handle = nullptr;
  ~Module() {
    if (handle) FreeLibrary(handle);
  }
};

}  // namespace

FontEmbedder::FontEmbedder(const char16_t* faceName, LONG style, LONG pointSize) : style_(style), pointSize_(pointSize) {
  if (!faceName || !*faceName) throw xpsfw::CXDException(E_INVALIDARG);
  xpsfw::ThrowIfFailed(faceName_.Assign(faceName));
  xpsfw::ThrowIfFailed(SelectStyledFont(faceName, style, pointSize));
  ReadEmbeddingFlags();
}

FontEmbedder::~FontEmbedder() = default;

void FontEmbedder::ReadEmbeddingFlags() {
  OUTLINETEXTMETRICW otm{};
  subsetAllowed_ = GetOutlineTextMetricsW(dc_, sizeof otm, &otm) && !(otm.otmfsType & kNoSubsetting) ? 1 : 0;
}

HRESULT FontEmbedder::GetFaceName(BSTR* face) const { return face ? faceName_.CopyTo(face) : E_POINTER; }

HRESULT FontEmbedder::GetStyle(LONG* style) const {
  if (!style) return E_POINTER;
  *style = style_;
  return S_OK;
}

HRESULT FontEmbedder::GetSubsetAllowed(LONG* allowed) const {
  if (!allowed) return E_POINTER;
  *allowed = subsetAllowed_;
  return S_OK;
}

HRESULT FontEmbedder::Shape(const char16_t* text, LONG vertical, USHORT** glyphs, LONG* glyphCount,
                            ClusterEntry** clusters, LONG* clusterCount) {
  if (!text || !*text) return E_INVALIDARG;
  if (!glyphs || !glyphCount || !clusters || !clusterCount) return E_POINTER;
  GlyphShaper shaper;
  if (HRESULT hr = shaper.Shape(dc_, text, vertical != 0); FAILED(hr)) return hr;
  if (HRESULT hr = shaper.GetGlyphs(glyphs, glyphCount); FAILED(hr)) return hr;
  if (HRESULT hr = shaper.GetClusterMap(clusters, clusterCount); FAILED(hr)) {
    std::free(*glyphs);
    *glyphs = nullptr;
    *glyphCount = 0;
    return hr;
  }
  return S_OK;
}

HRESULT FontEmbedder::SetSubsetGlyphs(const char16_t* text, const USHORT* glyphs, LONG count) {
  subsetText_.Empty();
  subsetGlyphs_.clear();
  if (!subsetAllowed_) return S_OK;
  if (!glyphs) return E_POINTER;
  if (!text || !*text || count <= 0) return E_INVALIDARG;
  try {
    subsetGlyphs_.assign(glyphs, glyphs + count);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  HRESULT hr = subsetText_.Assign(text);
  if (FAILED(hr)) subsetGlyphs_.clear();
  return hr;
}

HRESULT FontEmbedder::GetFontFile(std::vector<BYTE>* file) {
  return ReadFontFile([this](DWORD table, DWORD offset, void* buffer, DWORD size) {
    return GetFontData(dc_, table, offset, buffer, size);
  }, file);
}

HRESULT FontEmbedder::GetFontBytes(std::vector<BYTE>* bytes) {
  if (subsetAllowed_ && !subsetGlyphs_.empty()) return Subset(bytes);
  return GetFontFile(bytes);
}

HRESULT FontEmbedder::Subset(std::vector<BYTE>* bytes) {
  bytes->clear();
  std::vector<BYTE> file;
  if (HRESULT hr = GetFontFile(&file); FAILED(hr)) return hr;
  char16_t folder[kSystemPathLimit + 1] = {};
  UINT length = GetSystemDirectoryW(folder, kSystemPathLimit);
  if (length == 0 || length >= kSystemPathLimit) return LastErrorResult();
  return xpsfw::CatchXD([&]() -> HRESULT {
    // The layer's paths use '/' between folder and file.
    xpsfw::WideStringBuffer path(folder);
    path.Append(u"/fontsub.dll");
    Module module;
    module.handle = LoadLibraryW(path.Text());
    if (!module.handle) return LastErrorResult();
    auto create = win::GetProc<CreateFontPackageFn>(module.handle, "CreateFontPackage");
    if (!create) return LastErrorResult();
    unsigned char* package = nullptr;
    ULONG packageSize = 0, written = 0;
    ULONG result = create(file.data(), static_cast<ULONG>(file.size()), &package, &packageSize, &written,
                          TTFCFP_FLAGS_SUBSET | TTFCFP_FLAGS_GLYPHLIST, 0, TTFCFP_SUBSET, 0, 0, 0xFFFF,
                          subsetGlyphs_.data(), static_cast<USHORT>(subsetGlyphs_.size()), std::malloc, std::realloc,
                          std::free, nullptr);
    if (result != 0) {
      std::free(package);
      return E_FAIL;
    }
    HRESULT hr = S_OK;
    try {
      bytes->assign(package, package + written);
    } catch (const std::bad_alloc&) {
      hr = E_OUTOFMEMORY;
    }
    std::free(package);
    return hr;
  });
}

HRESULT FontEmbedder::WriteContent(IUnknown* part, IPrintWriteStream* stream) {
  if (!part || !stream) return E_POINTER;
  std::vector<BYTE> bytes;
  if (HRESULT hr = GetFontBytes(&bytes); FAILED(hr)) return hr;
  IPartFont* font = nullptr;
  if (HRESULT hr = part->QueryInterface(IID_IPartFont, reinterpret_cast<void**>(&font)); FAILED(hr) || !font)
    return E_NOINTERFACE;
  HRESULT hr = font->SetFontOptions(Font_Obfusticate);
  font->Release();
  if (FAILED(hr)) return hr;
  ULONG written = 0;
  hr = stream->WriteBytes(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  // A short write would leave a truncated font part behind a success.
  if (SUCCEEDED(hr) && written != bytes.size()) hr = E_FAIL;
  return hr;
}

HRESULT FontEmbedder::GetCacheName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  return xpsfw::CatchXD([&]() -> HRESULT {
    xpsfw::WideStringBuffer text;
    text.Format(u"%ws_%d", faceName_.Text(), static_cast<int>(style_));
    if (subsetAllowed_ && !subsetGlyphs_.empty()) {
      text.Append(u"_");
      text.Append(subsetText_.Text());
    }
    if (text.Length() == 0) return E_PENDING;
    *name = xpsfw::AllocBstrOrThrow(text.Text());
    return S_OK;
  });
}

HRESULT FontEmbedder::GetPartName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  GUID guid;
  if (HRESULT hr = CoCreateGuid(&guid); FAILED(hr)) return hr;
  LPOLESTR registry = nullptr;
  if (HRESULT hr = StringFromCLSID(guid, &registry); FAILED(hr)) return hr;
  HRESULT hr = xpsfw::CatchXD([&]() -> HRESULT {
    // "{...}": the 36 characters inside the braces, behind "/" and before ".odttf".
    xpsfw::WideStringBuffer braced(registry);
    xpsfw::WideStringBuffer part = braced.Mid(1, 36);
    part.Insert(0, u"/");
    part.Append(u".odttf");
    *name = xpsfw::AllocBstrOrThrow(part.Text());
    return S_OK;
  });
  CoTaskMemFree(registry);
  return hr;
}

}  // namespace xpswmk
