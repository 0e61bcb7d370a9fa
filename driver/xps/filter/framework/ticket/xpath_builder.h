// XPathBuilder: assembles the XPath queries of ticket access, one step per call, with the
// document's own framework prefix. Names are put into the queries as string literals; a name that
// is not a qualified XML name (prefix:local or local) is refused with E_INVALIDARG, so no text of
// a ticket can end a literal and change what a query selects.
#pragma once

#include "core/com_bstr.h"

#include <win/hresult.h>

namespace xpsfw {

// True for a qualified XML name: one or two NCNames joined by a colon.
bool IsQName(const char16_t* name);

class XPathBuilder {
 public:
  // frameworkPrefix: the document's framework prefix with its colon ("psf:"). Throws
  // CXDException(E_OUTOFMEMORY) when it cannot be copied.
  explicit XPathBuilder(const char16_t* frameworkPrefix);
  virtual ~XPathBuilder() = default;

  // Each appends //<psf>Feature[@name = "<prefix><name>"] and its likes; the qualified name is
  // the prefix (with colon, or empty) followed by the name.
  HRESULT AddFeature(const char16_t* prefix, const char16_t* name);
  HRESULT AddProperty(const char16_t* prefix, const char16_t* name);
  HRESULT AddScoredProperty(const char16_t* prefix, const char16_t* name);
  HRESULT AddParameterInit(const char16_t* prefix, const char16_t* name);
  // Turns the path P into P/<psf>Option | P/<psf>ScoredProperty[@name = "<prefix>OptionName"]/<psf>Value.
  HRESULT AddOption(const char16_t* prefix);
  // A copy of the path; E_POINTER for a null out, E_OUTOFMEMORY.
  HRESULT GetPath(BSTR* out) const;
  const char16_t* Path() const { return path_.Text(); }

 private:
  HRESULT AddNamed(const char16_t* format, const char16_t* prefix, const char16_t* name);

  ComBstr path_;
  ComBstr frameworkPrefix_;
};

}  // namespace xpsfw
