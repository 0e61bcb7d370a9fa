// The wipe behind every secret holder: a plain zero fill, then a compiler barrier that declares
// the memory read through the pointer, so the fill is never treated as a dead store and elided.
// (The fill runs at memset speed: attach wipes several key tables.)
#include "secret_wipe.h"

#include <cstring>

namespace device {

void SecureWipe(void* p, size_t n) {
  if (!p) return;
  std::memset(p, 0, n);
  __asm__ __volatile__("" : : "r"(p) : "memory");
}

}  // namespace device
