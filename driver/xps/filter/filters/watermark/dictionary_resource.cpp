// The watermark's resource dictionary part (see dictionary_resource.h).
#include "dictionary_resource.h"

#include "core/part_name_generator.h"
#include "core/utf8_converter.h"
#include "core/wide_string_buffer.h"
#include "page_element.h"

namespace xpswmk {
namespace {

// Supplies the names and the content of a page's resource dictionary part. The constructor makes
// the part name at once, while the cache name stays empty until SetCacheName, so GetCacheName
// answers E_PENDING before that. WriteContent has the owner load the dictionary markup, reads it
// back and writes it to the stream as UTF-8.
HRESULT GiveCopy(const xpsfw::ComBstr& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (text.Length() == 0) return E_PENDING;
  return text.CopyTo(out);
}

}  // namespace

DictionaryResource::DictionaryResource(PageElement* owner, const char16_t* stem) : owner_(owner) {
  if (!owner) throw xpsfw::CXDException(E_POINTER);
  if (!stem || !*stem) throw xpsfw::CXDException(E_INVALIDARG);
  xpsfw::PartNameGenerator generator(stem);
  xpsfw::ThrowIfFailed(generator.MakeName(xpsfw::kPartResourceDictionary, partName_.Put()));
}

HRESULT DictionaryResource::SetCacheName(const char16_t* name) {
  if (!name || !*name) return E_INVALIDARG;
  return cacheName_.Assign(name);
}

HRESULT DictionaryResource::WriteContent(IUnknown* part, IPrintWriteStream* stream) {
  if (!part || !stream) return E_POINTER;
  return xpsfw::CatchXD([&] {
    // The owner holds one markup at a time, so GetMarkup has to follow this load directly.
    HRESULT hr = owner_->LoadDictionaryMarkup();
    xpsfw::ComBstr markup;
    if (SUCCEEDED(hr)) hr = owner_->GetMarkup(markup.Put());
    if (FAILED(hr)) return hr;
    xpsfw::WideStringBuffer text(markup.Text());
    xpsfw::Utf8Converter converter(&text);
    const BYTE* bytes = nullptr;
    ULONG count = 0;
    hr = converter.Convert(&bytes, &count);
    if (FAILED(hr)) return hr;
    ULONG written = 0;
    hr = stream->WriteBytes(bytes, count, &written);
    // A stream can report success after taking fewer bytes than offered; that counts as a failure
    // here, so a truncated dictionary is not reported as written.
    return SUCCEEDED(hr) && written != count ? E_FAIL : hr;
  });
}

HRESULT DictionaryResource::GetCacheName(BSTR* name) { return GiveCopy(cacheName_, name); }

HRESULT DictionaryResource::GetPartName(BSTR* name) { return GiveCopy(partName_, name); }

}  // namespace xpswmk
