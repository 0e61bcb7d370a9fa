// ICC header reading for the ContextColor decisions.
#include "profile_color_space.h"

#include <cstring>

namespace xpsblack {
namespace {

constexpr size_t kSpaceOffset = 16;
constexpr size_t kSignatureOffset = 36;

// The signature holds four characters and a terminator, but just the four are compared. The
// trailing blank of "RGB " is therefore part of the match.
struct NamedSpace {
  const char signature[5];
  ProfileColorSpace space;
};

constexpr NamedSpace kSpaces[] = {
    {"RGB ", {ProfileColorSpace::Rgb, 3}},
    {"CMYK", {ProfileColorSpace::Cmyk, 4}},
    {"GRAY", {ProfileColorSpace::Gray, 1}},
};

}  // namespace

ProfileColorSpace ReadProfileColorSpace(const BYTE* header, size_t size) {
  // The size test comes first in the chain, so the comparisons at bytes 36 to 39 and 16 to 19 stay
  // within the header.
  if (!header || size < kIccHeaderBytes || std::memcmp(header + kSignatureOffset, "acsp", 4) != 0) return {};
  const char* space = reinterpret_cast<const char*>(header + kSpaceOffset);
  for (const auto& named : kSpaces)
    if (std::memcmp(space, named.signature, 4) == 0) return named.space;
  // 'nCLR': n is one hex digit, 2 to F.
  if (std::memcmp(space + 1, "CLR", 3) == 0) {
    char n = space[0];
    // '6CLR' gives 6 and 'ACLR' gives 10. '1CLR' or a lower-case digit such as 'a' gives 0, which
    // falls through to Unknown.
    int count = n >= '2' && n <= '9' ? n - '0' : n >= 'A' && n <= 'F' ? n - 'A' + 10 : 0;
    if (count) return {ProfileColorSpace::NColor, count};
  }
  return {};
}

}  // namespace xpsblack
