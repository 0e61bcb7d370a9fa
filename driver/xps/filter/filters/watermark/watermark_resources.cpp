// The watermark element's resource step: the font part of its text and the resource dictionary
// part of its brush, each created once per job through the part cache and attached to the page.
// The dictionary is cached under the parameters' key with the face and style actually found, so
// that pages drawing the same watermark in the same face share one dictionary part.
#include "watermark_element.h"

#include "core/com_boundary.h"
#include "core/wide_string_buffer.h"

namespace xpswmk {

HRESULT WatermarkElement::AttachResources(IXpsDocumentConsumer* consumer, IFixedPage* page, ResourcePartCache* cache) {
  if (!consumer || !page || !cache) return E_POINTER;
  fontPartName_.Empty();
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    PageResource* font = nullptr;
    xpsfw::ComBstr faceName, cacheName;
    LONG style = kStyleRegular;
    HRESULT hr = runs_->GetFontPart(kWatermarkRunName, &font, faceName.Put(), &style);
    if (SUCCEEDED(hr) && !font) hr = E_FAIL;
    if (SUCCEEDED(hr)) hr = cache->AttachFontPart(consumer, page, font);
    if (SUCCEEDED(hr)) hr = font->GetCacheName(cacheName.Put());
    if (SUCCEEDED(hr)) hr = cache->GetPartName(cacheName.Text(), fontPartName_.Put());
    if (SUCCEEDED(hr)) hr = AddDictionary(consumer, page, cache, faceName, style);
    return hr;
  });
}

HRESULT WatermarkElement::AddDictionary(IXpsDocumentConsumer* consumer, IFixedPage* page, ResourcePartCache* cache,
                                        const xpsfw::ComBstr& faceName, LONG style) {
  xpsfw::ComBstr key;
  HRESULT hr = Parameters().GetCacheKey(&key);
  if (FAILED(hr)) return hr;
  xpsfw::WideStringBuffer name;
  name.Format(u"%ws_%ws_%d", key.Text(), faceName.Text(), static_cast<int>(style));
  if (FAILED(hr = Dictionary()->SetCacheName(name.Text()))) return hr;
  return AttachDictionary(consumer, page, cache);
}

}  // namespace xpswmk
