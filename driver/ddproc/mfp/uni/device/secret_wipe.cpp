// The wipe behind every secret holder: byte stores through a volatile pointer, then a compiler
// barrier that declares the memory read, so neither the stores nor the loop can be elided.
#include "secret_wipe.h"

namespace device {

void SecureWipe(void* p, size_t n) {
  if (!p) return;
  volatile uint8_t* b = static_cast<volatile uint8_t*>(p);
  for (size_t i = 0; i < n; ++i) b[i] = 0;
  __asm__ __volatile__("" : : "r"(p) : "memory");
}

}  // namespace device
