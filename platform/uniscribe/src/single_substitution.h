// Single substitutions read from a font's GSUB table: the substitute of a glyph in one lookup,
// read within the table's bounds.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat::uniscribe {

// The glyph that lookup `lookup` of the GSUB table (`gsub`, `size` bytes) substitutes for
// `glyph` when the lookup is a single substitution (directly or through an extension); false
// when it is not one or does not cover the glyph.
bool SingleSubstitute(const unsigned char* gsub, size_t size, unsigned lookup, unsigned glyph, unsigned* out);

}  // namespace plat::uniscribe
