// The colour space of an ICC profile, read from the profile's 128-byte header: the data colour
// space signature at bytes 16 to 19 ('RGB ', 'CMYK', 'GRAY', or '2CLR' to 'FCLR' for two to fifteen
// colourants), checked by the profile file signature 'acsp' at bytes 36 to 39. A ContextColor
// decides what white and black are from it.
#pragma once

#include <win/types.h>

#include <cstddef>

namespace xpsblack {

struct ProfileColorSpace {
  enum Kind : int { Unknown = 0, Rgb, Cmyk, Gray, NColor };
  Kind kind = Unknown;
  int channels = 0;  // colourants of the space (3 RGB, 4 CMYK, 1 GRAY, n nCLR); 0 when unknown
};

inline constexpr size_t kIccHeaderBytes = 128;

// The space named by a profile's header; Unknown when the bytes are no ICC header (too short, no
// 'acsp') or name another space (Lab, XYZ, ...).
ProfileColorSpace ReadProfileColorSpace(const BYTE* header, size_t size);

}  // namespace xpsblack
