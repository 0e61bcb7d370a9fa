// Bounds on what the pipeline accepts from a package: the inflated size of a part and of the
// whole package, the size of the markup it parses itself, and the number of zip items.
#pragma once

#include <cstdint>

namespace xpspipe {

struct PackageLimits {
  uint64_t maxPartBytes = 512ull << 20;       // one part, all of its pieces together
  uint64_t maxPackageBytes = 4ull << 30;      // every part of the package together
  uint64_t maxMarkupBytes = 16ull << 20;      // content types, relationships, sequence, documents
  uint64_t maxItems = 200000;                 // zip items
};

}  // namespace xpspipe
