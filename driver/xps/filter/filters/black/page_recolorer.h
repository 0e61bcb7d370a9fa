// PageRecolorer: recolours one page at a time, in its own markup and in its resource
// dictionaries, for a whole job.
//
// Each resource dictionary of a page is rewritten once per job into a new dictionary part,
// named in the old dictionary's folder so that the relative references its markup carries
// (images, fonts, profiles) still lead where they led. Every page that used the old dictionary
// gets the new one attached and its Source reference rewritten, and the old one is removed from
// its resources. The page markup itself is rewritten in place through the page's write stream.
// Colour profiles are read once per job for the colour space that ContextColor values need.
#pragma once

#include "print_with_black_settings.h"
#include "profile_color_space.h"

#include "core/com_bstr.h"
#include "core/part_name_generator.h"
#include "parts/part_cache.h"

#include <win/comptr.h>
#include <win/xps_parts.h>

#include <map>
#include <string>
#include <vector>

namespace xpsblack {

class PageRecolorer {
 public:
  // Null part cache or consumer: CXDException(E_POINTER).
  PageRecolorer(const char16_t* stem, xpsfw::PartCache* partCache, IXpsDocumentConsumer* consumer, LONG enabled,
                LONG target);
  virtual ~PageRecolorer();
  PageRecolorer(const PageRecolorer&) = delete;
  PageRecolorer& operator=(const PageRecolorer&) = delete;

  // Replaces the page's dictionaries, rewrites its markup, removes the replaced dictionaries
  // from it; the first failure is returned.
  HRESULT Run(IFixedPage* page);

  HRESULT GetTarget(LONG* target) const;
  // The replacement of a replaced dictionary (a BSTR the caller frees); E_FAIL when the
  // dictionary has none, E_INVALIDARG for an empty uri.
  HRESULT LookupNewName(const char16_t* oldUri, BSTR* newUri) const;
  bool IsMapped(const char16_t* uri) const;
  HRESULT RecordMapping(const char16_t* oldUri, const char16_t* newUri);
  // A new dictionary name in the old dictionary's folder: <folder>ZQ<stem>_RD_<time>_<ticks>_<n>.xml.
  HRESULT NewDictionaryName(const char16_t* oldUri, BSTR* newUri);
  // The colour space of the profile part named uri (absolute), read from the page being
  // recoloured; Unknown when the page has no such part or its header names no known space.
  ProfileColorSpace ProfileSpaceOf(const std::u16string& uri);

  HRESULT ReplaceDictionaries(IFixedPage* page);
  HRESULT RewriteDictionary(IFixedPage* page, IPartResourceDictionary* dictionary, const char16_t* oldUri,
                            const char16_t* newUri);
  HRESULT RewritePage(IFixedPage* page);
  HRESULT RemoveReplacedResources(IFixedPage* page);

 private:
  std::map<std::u16string, std::u16string> uriMap_;  // old dictionary uri to its replacement
  xpsfw::ComBstr stem_;
  xpsfw::PartNameGenerator names_;
  xpsfw::PartCache* partCache_;
  win::ComPtr<IXpsDocumentConsumer> consumer_;
  std::vector<std::u16string> replacedUris_;
  LONG enabled_, target_;
  std::map<std::u16string, ProfileColorSpace> profileSpaces_;
  IFixedPage* currentPage_ = nullptr;  // the page of the run under way, for profile reads
};

}  // namespace xpsblack
