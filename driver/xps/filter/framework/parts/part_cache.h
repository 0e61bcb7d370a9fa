// PartCache: the job's cache of resource parts that replace or join the parts of several pages.
// A replacement is made once (BeginPart opens the new part, the caller writes it through
// WriteStream, EndPart closes it), cached under its source part's URI, and attached to every
// later page that uses the same source.
#pragma once

#include "core/com_bstr.h"

#include <win/comptr.h>
#include <win/xps_parts.h>

#include <map>
#include <string>
#include <utility>

namespace xpsfw {

class PartCache {
 public:
  PartCache() = default;
  virtual ~PartCache();
  PartCache(const PartCache&) = delete;
  PartCache& operator=(const PartCache&) = delete;

  // Whether an entry's key equals the given key (ordinal comparison).
  bool Contains(const char16_t* key) const;
  // Starts the replacement of sourceUri by a new resource dictionary named newUri; opens the
  // new part only when the source has no cached replacement yet.
  HRESULT BeginPart(IXpsDocumentConsumer* consumer, const char16_t* sourceUri, const char16_t* newUri);
  // The stream of the part being written (null when the source was already cached).
  IPrintWriteStream* WriteStream() const { return writeStream_.Get(); }
  // Closes and caches the part being written, then attaches the cached part to the page.
  HRESULT EndPart(IFixedPage* page);

 protected:
  using Entry = std::pair<ComBstr, win::ComPtr<IPartBase>>;
  std::map<std::u16string, Entry> entries_;  // by source URI or cache name, ordinal order

 private:
  win::ComPtr<IPartBase> newPart_;
  win::ComPtr<IPrintWriteStream> writeStream_;
  ComBstr sourceUri_;
  ComBstr newUri_;
};

}  // namespace xpsfw
