// Texts handed in by the spooler's callers, taken with a length bound.
#pragma once

#include <win/text.h>
#include <win/types.h>

#include <string>

namespace plat::spool {

// A caller's text of at most max characters (null reads as empty); false when longer.
inline bool TakeText(LPCWSTR p, size_t max, std::u16string* out) {
  out->clear();
  if (!p) return true;
  const size_t n = win::StrLenBounded(p, max + 1);
  if (n > max) return false;
  out->assign(p, n);
  return true;
}

}  // namespace plat::spool
