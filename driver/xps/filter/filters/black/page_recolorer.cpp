// The page recolourer's run over a page, its dictionaries and its profiles.
#include "page_recolorer.h"

#include "core/com_boundary.h"
#include "parts/part_uri.h"
#include "recolor_sax_handler.h"

#include "core/com_object.h"
#include "parts/sequential_stream_adapter.h"

#include <win/msxml_sax.h>

#include <memory>

namespace xpsblack {
using xpsfw::FolderOf;
using xpsfw::MakeAbsoluteUri;
using xpsfw::ResolveRelativeUri;

namespace {

// Parses the read stream through the handler.
HRESULT ParseThrough(IPrintReadStream* input, ISAXContentHandler* handler) { return xpsfw::ParseMarkup(input, handler); }

// A failed GetUri is not reported. The caller gets an empty string and carries on with it as the
// base for resolving references.
std::u16string UriOf(IPartBase* part) {
  xpsfw::ComBstr uri;
  if (FAILED(part->GetUri(uri.Put()))) return {};
  return uri.Text();
}

}  // namespace

// Failure is thrown because a constructor has no result to return; the filter builds this object
// inside AtComBoundary. The part cache is held as a plain pointer, so it must outlive this object,
// while the consumer is kept in a ComPtr.
PageRecolorer::PageRecolorer(const char16_t* stem, xpsfw::PartCache* partCache, IXpsDocumentConsumer* consumer,
                             LONG enabled, LONG target)
    : stem_(stem), names_(stem), partCache_(partCache), enabled_(enabled), target_(target) {
  if (!partCache_ || !consumer) throw xpsfw::CXDException(E_POINTER);
  consumer_ = consumer;
}

PageRecolorer::~PageRecolorer() = default;

// The order of the steps matters. ReplaceDictionaries fills uriMap_, which RewritePage needs to
// redirect Source attributes, and the old dictionaries are deleted last, once the page markup no
// longer names them. A failed step skips the later ones. currentPage_ is borrowed for the run and
// cleared on failure too, so that no later profile lookup can reach a page that has gone.
HRESULT PageRecolorer::Run(IFixedPage* page) {
  if (!page) return E_POINTER;
  currentPage_ = page;
  HRESULT hr = ReplaceDictionaries(page);
  if (SUCCEEDED(hr)) hr = RewritePage(page);
  if (SUCCEEDED(hr)) hr = RemoveReplacedResources(page);
  currentPage_ = nullptr;
  return hr;
}

HRESULT PageRecolorer::GetTarget(LONG* target) const {
  if (!target) return E_POINTER;
  *target = target_;
  return S_OK;
}

// The out pointer is nulled before any other check, so a caller that ignores the failure still
// holds null rather than a stale BSTR.
HRESULT PageRecolorer::LookupNewName(const char16_t* oldUri, BSTR* newUri) const {
  if (!newUri) return E_POINTER;
  *newUri = nullptr;
  if (!oldUri || !*oldUri) return E_INVALIDARG;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    auto it = uriMap_.find(oldUri);
    // An entry recorded with an empty replacement counts as having none, even though IsMapped
    // answers true for it.
    if (it == uriMap_.end() || it->second.empty()) return E_FAIL;
    *newUri = xpsfw::AllocBstrOrThrow(it->second.c_str());
    return S_OK;
  });
}

// The test is on the key alone and is an exact string match, so callers must pass the uri in the
// absolute form under which it was recorded.
bool PageRecolorer::IsMapped(const char16_t* uri) const {
  return uri && *uri && uriMap_.count(uri) != 0;
}

// Null names are stored as empty strings. emplace keeps an existing entry, so the first
// replacement recorded for a dictionary stands for the job and a second one is ignored with S_OK.
HRESULT PageRecolorer::RecordMapping(const char16_t* oldUri, const char16_t* newUri) {
  return xpsfw::AtComBoundary([&] {
    uriMap_.emplace(oldUri ? oldUri : u"", newUri ? newUri : u"");
    return S_OK;
  });
}

HRESULT PageRecolorer::NewDictionaryName(const char16_t* oldUri, BSTR* newUri) {
  if (!newUri) return E_POINTER;
  *newUri = nullptr;
  if (!oldUri || !*oldUri) return E_INVALIDARG;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    xpsfw::ComBstr name;
    HRESULT hr = names_.MakeName(xpsfw::kPartResourceDictionary, name.Put());
    if (FAILED(hr)) return hr;
    // Just the file name comes from the generator; the folder is taken from the old uri. For
    // /Res/old.xml the new part therefore stays beside it, and a relative reference inside the
    // dictionary resolves to the same target as before.
    std::u16string full = FolderOf(oldUri) + name.Text();
    *newUri = xpsfw::AllocBstrOrThrow(full.c_str());
    return S_OK;
  });
}

// Answers from the job-wide cache first and reads from the current page only on a miss. When the
// part or its stream cannot be had, Unknown is returned without being cached, so the next page
// gets its own try.
ProfileColorSpace PageRecolorer::ProfileSpaceOf(const std::u16string& uri) {
  auto known = profileSpaces_.find(uri);
  if (known != profileSpaces_.end()) return known->second;
  if (!currentPage_) return {};
  win::ComPtr<IUnknown> part;
  win::ComPtr<IPartColorProfile> profile;
  win::ComPtr<IPrintReadStream> stream;
  // A profile the page does not carry is unknown here; another page may carry it.
  if (FAILED(currentPage_->GetPagePart(uri.c_str(), part.Put())) || !part || FAILED(part.As(&profile)) ||
      FAILED(profile->GetStream(stream.Put())))
    return {};
  BYTE header[kIccHeaderBytes];
  size_t got = 0;
  // ReadBytes may deliver less than was asked for, so the loop collects until the 128 bytes are
  // there: a first read of 100 is followed by a request for 28. A failure, the end of the stream
  // or a read of zero bytes stops it, the last of these preventing an endless loop.
  while (got < sizeof header) {
    ULONG read = 0;
    BOOL end = FALSE;
    if (FAILED(stream->ReadBytes(header + got, static_cast<ULONG>(sizeof header - got), &read, &end))) break;
    // The count is added before the end flag is looked at, because the last bytes can arrive
    // together with that flag.
    got += read;
    if (end || read == 0) break;
  }
  ProfileColorSpace space = ReadProfileColorSpace(header, got);
  // Once a stream was opened, the result is kept even when it is Unknown, so the same profile is
  // not read again for each colour that refers to it.
  profileSpaces_[uri] = space;
  return space;
}

// Walks the page's parts and gives each resource dictionary its replacement: a dictionary met on
// an earlier page reuses the mapped part, a new one is rewritten and then recorded. The first
// failure ends the walk.
HRESULT PageRecolorer::ReplaceDictionaries(IFixedPage* page) {
  if (!page) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    win::ComPtr<IXpsPartIterator> parts;
    HRESULT hr = page->GetXpsPartIterator(parts.Put());
    if (FAILED(hr)) return hr;
    parts->Reset();
    while (SUCCEEDED(hr) && !parts->IsDone()) {
      xpsfw::ComBstr reported;
      win::ComPtr<IUnknown> part;
      if (FAILED(hr = parts->Current(reported.Put(), part.Put()))) break;
      win::ComPtr<IPartResourceDictionary> dictionary;
      // The interface query is the filter here: images, fonts and other parts do not answer to
      // IPartResourceDictionary and are passed over.
      if (part && SUCCEEDED(part.As(&dictionary))) {
        std::u16string uri = reported.Text();
        // Keys in uriMap_ are absolute because RecolorSaxHandler::MappedSource resolves a Source
        // to an absolute uri before looking it up. A key in another form would never match.
        hr = MakeAbsoluteUri(&uri);
        if (SUCCEEDED(hr) && IsMapped(uri.c_str())) {
          xpsfw::ComBstr newUri;
          hr = LookupNewName(uri.c_str(), newUri.Put());
          // The markup was already rewritten for an earlier page, so nothing is written between
          // BeginPart and EndPart. The pair is still needed for this page, as EndPart is what
          // takes the page.
          if (SUCCEEDED(hr)) hr = partCache_->BeginPart(consumer_.Get(), uri.c_str(), newUri.Text());
          if (SUCCEEDED(hr)) hr = partCache_->EndPart(page);
        } else if (SUCCEEDED(hr)) {
          xpsfw::ComBstr newUri;
          hr = NewDictionaryName(uri.c_str(), newUri.Put());
          if (SUCCEEDED(hr)) hr = RewriteDictionary(page, dictionary.Get(), uri.c_str(), newUri.Text());
          // The mapping is recorded after the rewrite has succeeded. Recorded earlier, a failed
          // rewrite would make later pages take the reuse branch for a part that was never
          // finished.
          if (SUCCEEDED(hr)) hr = RecordMapping(uri.c_str(), newUri.Text());
        }
        // The old dictionary is noted here and deleted in RemoveReplacedResources, since the
        // iterator is still walking the page's parts and the page markup still refers to it.
        if (SUCCEEDED(hr)) replacedUris_.push_back(uri);
      }
      parts->Next();
    }
    return hr;
  });
}

HRESULT PageRecolorer::RewriteDictionary(IFixedPage* page, IPartResourceDictionary* dictionary,
                                         const char16_t* oldUri, const char16_t* newUri) {
  if (!dictionary || !page) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    // BeginPart must come first, because the handler below writes into the cache's current write
    // stream.
    HRESULT hr = partCache_->BeginPart(consumer_.Get(), oldUri, newUri);
    if (FAILED(hr)) return hr;
    std::u16string pageUri = UriOf(page);
    win::ComPtr<ISAXContentHandler> handler;
    // Two bases are handed over: the page's uri for Source references and the dictionary's old uri
    // for profile references. Attach takes over the reference that the new object comes with.
    handler.Attach(xpsfw::NewComObject<RecolorSaxHandler>(partCache_->WriteStream(), this, pageUri.c_str(), oldUri));
    win::ComPtr<IPrintReadStream> input;
    if (FAILED(hr = dictionary->GetStream(input.Put()))) return hr;
    if (FAILED(hr = ParseThrough(input.Get(), handler.Get()))) return hr;
    return partCache_->EndPart(page);
  });
}

HRESULT PageRecolorer::RewritePage(IFixedPage* page) {
  if (!page) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    win::ComPtr<IPrintWriteStream> output;
    HRESULT hr = page->GetWriteStream(output.Put());
    if (FAILED(hr)) return hr;
    // The page's new markup is closed on every path, also when the rewrite fails or throws.
    auto close = [](IPrintWriteStream* stream) { stream->Close(); };
    // Declared after output and before handler, so on leaving the scope the handler lets go of the
    // stream first, then the stream is closed, and output's own reference is released last.
    std::unique_ptr<IPrintWriteStream, decltype(close)> closing(output.Get(), close);
    std::u16string pageUri = UriOf(page);
    win::ComPtr<IPrintReadStream> input;
    if (FAILED(hr = page->GetStream(input.Put()))) return hr;
    win::ComPtr<ISAXContentHandler> handler;
    // Without a part uri the handler uses the page's uri as the base for profile references as
    // well.
    handler.Attach(xpsfw::NewComObject<RecolorSaxHandler>(output.Get(), this, pageUri.c_str()));
    return ParseThrough(input.Get(), handler.Get());
  });
}

// An entry leaves the list only after its deletion succeeded, so on success the list is empty for
// the next page. A page without dictionaries gives S_OK at once.
HRESULT PageRecolorer::RemoveReplacedResources(IFixedPage* page) {
  if (!page) return E_POINTER;
  HRESULT hr = S_OK;
  while (!replacedUris_.empty()) {
    if (FAILED(hr = page->DeleteResource(replacedUris_.back().c_str()))) break;
    replacedUris_.pop_back();
  }
  return hr;
}

}  // namespace xpsblack
