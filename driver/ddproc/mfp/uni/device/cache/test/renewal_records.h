// Renewal records and lists as the device would report them, for the cache tests.
#pragma once

#include "cache/renewal.h"

#include <cstring>
#include <string>
#include <vector>

namespace renewaltest {

inline RenewalRecord Record(const char* name, const std::string& stamp, DWORD number = 0) {
  RenewalRecord r{};
  r.category = number;
  std::memcpy(r.name, name, std::strlen(name) < sizeof r.name ? std::strlen(name) : sizeof r.name);
  std::memcpy(r.stamp, stamp.data(), stamp.size() < sizeof r.stamp ? stamp.size() : sizeof r.stamp);
  return r;
}

// Six records in category order, each stamped `prefix` plus the category digit (15 characters).
inline std::vector<RenewalRecord> Stamped(const std::string& prefix = "20261231120000") {
  std::vector<RenewalRecord> list;
  for (DWORD c = 0; c < kRenewalCategoryCount; ++c) list.push_back(Record(Renewal_CategoryName(c), prefix + char('0' + c), c));
  return list;
}

inline RenewalList View(const std::vector<RenewalRecord>& v) { return {v.data(), static_cast<DWORD>(v.size())}; }

}  // namespace renewaltest
