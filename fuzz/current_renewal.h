// The current renewal list the fuzz targets check stored values against: the six categories,
// each with one fixed stamp.
#pragma once

#include "cache/renewal.h"

#include <cstring>
#include <vector>

namespace fuzzrenewal {

inline std::vector<RenewalRecord> CurrentList() {
  std::vector<RenewalRecord> list(kRenewalCategoryCount);
  for (DWORD c = 0; c < kRenewalCategoryCount; ++c) {
    list[c].category = c;
    std::strcpy(list[c].name, Renewal_CategoryName(c));
    std::memcpy(list[c].stamp, "202612310000000", 15);
  }
  return list;
}

}  // namespace fuzzrenewal
