// Feeds arbitrary bytes to the key settings parser: it must never read outside its input, and a
// refused file must leave the output wiped.
#include "cipher_keys.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto keys = std::make_unique<device::CipherKeys>();
  device::KeyFileStatus s = device::ParseCipherKeys(data, size, keys.get());
  if (s.error != device::KeyFileError::kNone) {
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(keys.get());
    for (size_t i = 0; i < sizeof(device::CipherKeys); ++i)
      if (raw[i]) std::abort();
  } else if (keys->desCount > device::kMaxKeyRecords || keys->aesCount > device::kMaxKeyRecords) {
    std::abort();
  }
  return 0;
}
