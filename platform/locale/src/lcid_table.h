// The locale ids Windows gives to glibc's language_TERRITORY names.
#pragma once

#include <win/types.h>

#include <string>

namespace plat::locale {
// The LCID of "ll_CC" (codeset and modifier already removed), or 0 when it has none here.
LCID LcidOfName(const std::string& name);
// The "ll_CC" name of an LCID, or empty.
std::string NameOfLcid(LCID lcid);
}  // namespace plat::locale
