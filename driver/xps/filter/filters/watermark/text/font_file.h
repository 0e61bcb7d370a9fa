// The font file of a selected face, read through GetFontData-shaped calls: a plain file as it
// is, and a face inside a TrueType collection rebuilt into a standalone file whose table
// records point into the new file (tables on 4-byte boundaries; checksums kept as they are).
#pragma once

#include <win/hresult.h>
#include <win/types.h>

#include <functional>
#include <vector>

namespace xpswmk {

// Reads like GetFontData(table, offset, buffer, size): the bytes copied, the size available for
// a null buffer, GDI_ERROR on failure (with a last error).
using FontDataReader = std::function<DWORD(DWORD table, DWORD offset, void* buffer, DWORD size)>;

// The face's file: the last error's HRESULT when data cannot be read, E_FAIL for a file that is
// neither a plain font nor a collection, E_OUTOFMEMORY.
HRESULT ReadFontFile(const FontDataReader& read, std::vector<BYTE>* file);

}  // namespace xpswmk
