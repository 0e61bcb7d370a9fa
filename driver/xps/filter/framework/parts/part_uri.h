// Part names and the references between parts. A part is named by an absolute path in the
// package ("/Documents/1/Pages/1.fpage"); markup refers to other parts by absolute paths or by
// paths relative to its own part's folder, which may climb with ".." and "." segments.
#pragma once

#include <win/bstr.h>
#include <win/hresult.h>

#include <string>

namespace xpsfw {

// The reference as an absolute part name: an absolute path, or a relative one joined to the
// folder of base (base split at "/" only, its last segment the file name), with the dot
// segments removed and ".." stopping at the root; white space around the reference is dropped.
// A reference with a scheme ("http:...") is returned as it stands. Empty base or reference:
// E_INVALIDARG.
HRESULT ResolveRelativeUri(const std::u16string& base, const std::u16string& reference, std::u16string* absolute);
// The same into a new BSTR that the caller frees.
HRESULT ResolveRelativeUri(const char16_t* base, const char16_t* reference, BSTR* absolute);

// A part name reported without its leading "/" gets one. E_POINTER for null, E_INVALIDARG for an
// empty name.
HRESULT MakeAbsoluteUri(std::u16string* uri);

// The folder of a part name with its trailing "/" ("/Documents/1/Resources/" for
// "/Documents/1/Resources/a.dict", "/" for a part at the root).
std::u16string FolderOf(const std::u16string& uri);

}  // namespace xpsfw
