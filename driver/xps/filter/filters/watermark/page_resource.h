// PageResource: a part that a watermarked page needs besides its own markup (the resource
// dictionary of the watermark brush, the embedded font of its text). The job's part cache looks
// the part up by its cache name, and only when the job has no part of that name yet asks for a
// part name, creates the part and has the resource write it once. Equal cache names therefore
// promise equal bytes.
#pragma once

#include <win/bstr.h>
#include <win/hresult.h>
#include <win/print_streams.h>
#include <win/unknown.h>

namespace xpswmk {

class PageResource {
 public:
  virtual ~PageResource() = default;

  // Writes the part's bytes into the write stream of the part the cache has just created.
  virtual HRESULT WriteContent(IUnknown* part, IPrintWriteStream* stream) = 0;
  // The text under which the part is cached for the job; E_PENDING while it is empty.
  virtual HRESULT GetCacheName(BSTR* name) = 0;
  // The name to give a newly created part; E_PENDING while it is empty.
  virtual HRESULT GetPartName(BSTR* name) = 0;
};

}  // namespace xpswmk
