// TextRunCache, TextRun and FontSet: adding runs (lookup, shaping, registration of the face),
// the runs' getters, the font resource with its subset list, and measurement.
#include "text_run_cache.h"

#include "font_finder.h"

#include "core/xd_exception.h"

#include <cstring>
#include <new>

namespace xpswmk {
namespace {

// Keeps shaped text runs by name and, beside them, one entry for each face and style they use.
// Adding a run locates its face, shapes the text and appends its text and glyphs to the entry. The
// getters then copy from the run, while the font resource and measurement go through EmbedderOf,
// which first hands the gathered glyphs to the embedder. A run and its entry are tied by the face
// name and style written into the run after the lookup, so those two fields must stay in step with
// the index keys.
bool Empty(const char16_t* t) { return !t || !*t; }

// Runs body at the cache's boundary: a CXDException gives its code, exhausted memory
// E_OUTOFMEMORY, anything else E_FAIL.
template <typename Body>
HRESULT Guarded(Body&& body) {
  try {
    return body();
  } catch (const xpsfw::CXDException& e) {
    return e.hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

// The outputs are cleared first, so an empty source succeeds with null and 0, and failed memory
// leaves the same values. The bytes are copied raw, so T must be trivially copyable. The caller
// releases the copy with free.
template <typename T>
HRESULT HeapCopy(const T* from, LONG count, T** to, LONG* outCount) {
  *to = nullptr;
  *outCount = 0;
  if (count <= 0) return S_OK;
  *to = static_cast<T*>(std::malloc(sizeof(T) * static_cast<size_t>(count)));
  if (!*to) return E_OUTOFMEMORY;
  std::memcpy(*to, from, sizeof(T) * static_cast<size_t>(count));
  *outCount = count;
  return S_OK;
}

}  // namespace

// Both style fields start as the requested style. FontSet::AddRun later overwrites one with the
// style found. A failed string copy throws, so construction belongs inside Guarded.
TextRun::TextRun(const char16_t* t, const char16_t* font, LONG size, LONG s, LONG side)
    : fontSize(size), style(s), requestedStyle(s), sideways(side) {
  xpsfw::ThrowIfFailed(text.Assign(t));
  xpsfw::ThrowIfFailed(fontName.Assign(font));
}

// "DejaVu Sans" in style 0 and "dejavu SANS" in style 0 both become "dejavu sans_0", so they share
// an entry.
std::u16string FontSet::Key(const char16_t* face, LONG style) {
  xpsfw::WideStringBuffer key;
  key.Format(u"%s_%d", face, static_cast<int>(style));
  key.ToLower();
  return key.Text();
}

// The index holds positions, and the entries are held by pointer, so a returned entry stays where
// it is when the vector grows.
FontEntry* FontSet::EntryOf(const char16_t* face, LONG style) {
  auto it = index_.find(Key(face, style));
  return it == index_.end() ? nullptr : entries_[it->second].get();
}

HRESULT FontSet::AddRun(TextRun* run) {
  FontLocator locator;
  xpsfw::ComBstr face;
  LONG style = 0;
  HRESULT found = locator.Find(run->fontName.Text(), run->style, run->fontSize, run->text.Text(), face.Put(), &style);
  // When the lookup fails, the key falls back to what was requested. An entry known under that key
  // can still serve the run; otherwise CreateEmbedder decides the outcome.
  std::u16string key = SUCCEEDED(found) ? Key(face.Text(), style) : Key(run->fontName.Text(), run->style);
  auto known = index_.find(key);
  lastFound_ = known != index_.end();
  // Owns a new embedder until Register takes it over. If shaping fails before that, it is released
  // and no entry remains.
  std::unique_ptr<FontEmbedder> created;
  FontEmbedder* embedder;
  if (lastFound_) {
    embedder = entries_[known->second]->embedder.get();
  } else {
    if (HRESULT hr = locator.CreateEmbedder(&created); FAILED(hr)) return hr;
    embedder = created.get();
  }
  USHORT* glyphs = nullptr;
  ClusterEntry* clusters = nullptr;
  LONG glyphCount = 0, clusterCount = 0;
  if (HRESULT hr = embedder->Shape(run->text.Text(), run->sideways, &glyphs, &glyphCount, &clusters, &clusterCount);
      FAILED(hr))
    return hr;
  // The run takes over the malloc buffers, and its deleter releases them with free.
  run->glyphIndices.reset(glyphs);
  run->glyphCount = glyphCount;
  run->clusterMap.reset(clusters);
  run->clusterCount = clusterCount;
  // The face found: a bold or italic request answered by a regular face is simulated.
  LONG faceStyle = 0;
  xpsfw::ComBstr faceName;
  embedder->GetStyle(&faceStyle);
  if (HRESULT hr = embedder->GetFaceName(faceName.Put()); FAILED(hr)) return hr;
  // This must compare before the next line overwrites the style. Bold (1) answered by a regular
  // face (0) sets the flag; bold answered by a bold face does not.
  if (faceStyle != run->style && faceStyle == 0) run->simulated = 1;
  run->style = faceStyle;
  // The name and style found replace the requested ones because EntryOf uses them later to find
  // the entry again.
  run->fontName = faceName;
  return Register(key, *run, std::move(created), embedder);
}

HRESULT FontSet::Register(const std::u16string& key, const TextRun& run, std::unique_ptr<FontEmbedder> created,
                          FontEmbedder* embedder) {
  FontEntry* entry;
  if (!lastFound_) {
    xpsfw::ComBstr face;
    LONG style = 0;
    if (HRESULT hr = embedder->GetFaceName(face.Put()); FAILED(hr)) return hr;
    embedder->GetStyle(&style);
    std::u16string own = Key(face.Text(), style);
    auto made = std::make_unique<FontEntry>();
    made->embedder = std::move(created);
    made->embedder->GetSubsetAllowed(&made->subsetAllowed);
    made->texts.EnsureAllocated();
    entries_.push_back(std::move(made));
    size_t position = entries_.size() - 1;
    index_.emplace(own, position);
    // When the lookup used a different key from the face's own, that key is indexed too, so the
    // next run arriving with it finds an entry instead of creating another.
    if (key != own) index_.emplace(key, position);
    entry = entries_.back().get();
  } else {
    // The key is present, because AddRun set lastFound_ from this same key and the index has not
    // changed since.
    entry = entries_[index_.at(key)].get();
  }
  // Texts and glyphs are gathered only for faces that may be subset. Repeats are kept: "Hello"
  // adds the glyph of l twice.
  if (entry->subsetAllowed) {
    entry->texts.Append(run.text.Text());
    entry->glyphs.insert(entry->glyphs.end(), run.glyphIndices.get(), run.glyphIndices.get() + run.glyphCount);
  }
  return S_OK;
}

TextRun* TextRunCache::Find(LPCWSTR name) {
  // A null name must be stopped here, since the map's string key cannot be built from a null
  // pointer.
  if (Empty(name)) return nullptr;
  auto it = runs_.find(name);
  return it == runs_.end() ? nullptr : it->second.get();
}

HRESULT TextRunCache::AddRun(LPCWSTR name, LPCWSTR text, LPCWSTR fontName, LONG fontSize, LONG style, LONG sideways) {
  if (Empty(name) || Empty(text) || Empty(fontName)) return E_INVALIDARG;
  return Guarded([&]() -> HRESULT {
    // This comes before any font work, so a repeated name cannot add its text to a face's subset.
    if (runs_.count(name)) return S_OK;  // the first run of a name wins
    auto run = std::make_unique<TextRun>(text, fontName, fontSize, style, sideways);
    if (HRESULT hr = fonts_.AddRun(run.get()); FAILED(hr)) return hr;
    // The run is stored only once its face and glyphs are complete, so a name that can be found
    // has a shaped run.
    runs_.emplace(name, std::move(run));
    return S_OK;
  });
}

HRESULT TextRunCache::GetFontSize(LPCWSTR name, LONG* fontSize) {
  if (Empty(name)) return E_INVALIDARG;
  // The pointer is checked before the name is looked up, so an unknown name with a null pointer
  // gives E_POINTER. The other getters by name keep this order.
  if (!fontSize) return E_POINTER;
  TextRun* run = Find(name);
  if (!run) return E_INVALIDARG;
  *fontSize = run->fontSize;
  return S_OK;
}

HRESULT TextRunCache::GetSimulation(LPCWSTR name, LONG* simulated) {
  if (Empty(name)) return E_INVALIDARG;
  if (!simulated) return E_POINTER;
  TextRun* run = Find(name);
  if (!run) return E_INVALIDARG;
  *simulated = run->simulated;
  return S_OK;
}

HRESULT TextRunCache::GetGlyphIndices(LPCWSTR name, USHORT** indices, LONG* count) {
  if (Empty(name)) return E_INVALIDARG;
  if (!indices || !count) return E_POINTER;
  TextRun* run = Find(name);
  if (!run) return E_INVALIDARG;
  return HeapCopy(run->glyphIndices.get(), run->glyphCount, indices, count);
}

HRESULT TextRunCache::GetClusterMap(LPCWSTR name, ClusterEntry** entries, LONG* count) {
  if (Empty(name)) return E_INVALIDARG;
  if (!entries || !count) return E_POINTER;
  TextRun* run = Find(name);
  if (!run) return E_INVALIDARG;
  return HeapCopy(run->clusterMap.get(), run->clusterCount, entries, count);
}

HRESULT TextRunCache::EmbedderOf(TextRun* run, FontEmbedder** embedder) {
  FontEntry* entry = fonts_.EntryOf(run->fontName.Text(), run->style);
  if (!entry) return E_FAIL;
  if (entry->subsetAllowed) {
    // The embedder gets the full lists gathered so far at each call, so a run added after an
    // earlier request is included the next time.
    if (HRESULT hr = entry->embedder->SetSubsetGlyphs(entry->texts.Text(), entry->glyphs.data(),
                                                     static_cast<LONG>(entry->glyphs.size()));
        FAILED(hr))
      return hr;
  }
  *embedder = entry->embedder.get();
  return S_OK;
}

HRESULT TextRunCache::GetFontResource(LPCWSTR name, FontEmbedder** embedder) {
  if (Empty(name)) return E_INVALIDARG;
  if (!embedder) return E_POINTER;
  *embedder = nullptr;
  TextRun* run = Find(name);
  if (!run) return E_INVALIDARG;
  return Guarded([&] { return EmbedderOf(run, embedder); });
}

HRESULT TextRunCache::GetFontPart(LPCWSTR name, PageResource** part, BSTR* faceName, LONG* style) {
  if (!part || !faceName || !style) return E_POINTER;
  *part = nullptr;
  *faceName = nullptr;
  // The name is checked inside GetFontResource. The part is handed out last, so a failure on the
  // way leaves it null.
  FontEmbedder* embedder = nullptr;
  if (HRESULT hr = GetFontResource(name, &embedder); FAILED(hr)) return hr;
  if (HRESULT hr = embedder->GetFaceName(faceName); FAILED(hr)) return hr;
  embedder->GetStyle(style);
  *part = embedder;
  return S_OK;
}

HRESULT TextRunCache::Measure(LPCWSTR name, LONG mode, double extent[2], double offset[2]) {
  if (Empty(name)) return E_INVALIDARG;
  if (!extent || !offset) return E_POINTER;
  TextRun* run = Find(name);
  if (!run) return E_INVALIDARG;
  return Guarded([&]() -> HRESULT {
    FontEmbedder* embedder = nullptr;
    // Measuring goes through EmbedderOf as well, so it also renews the subset list of the face.
    if (HRESULT hr = EmbedderOf(run, &embedder); FAILED(hr)) return hr;
    LONG own = 0;
    embedder->GetStyle(&own);
    // A simulated run is measured in the requested style; otherwise the face's own adds nothing.
    LONG style = run->simulated ? run->requestedStyle : own;
    return embedder->Measure(run->text.Text(), run->glyphIndices.get(), run->glyphCount, run->fontSize,
                             run->sideways, style, mode, extent, offset);
  });
}

}  // namespace xpswmk
