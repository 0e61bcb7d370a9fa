// Feeds arbitrary bytes to the reader of the enciphered device values: a mode byte, a byte that
// picks the value, then the stored bytes, checked against a fixed current renewal list.
#include "../cipher_modes.h"
#include "../current_renewal.h"

#include "cache/device_value_cache.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  fuzzmodes::UseMode(data[0]);
  static const DeviceValueKind* kKinds[] = {&kEncryptionInfoValue, &kHeaderFooterValue, &kOverlayValue};
  const DeviceValueKind& kind = *kKinds[data[1] % 3];
  static const std::vector<RenewalRecord> current = fuzzrenewal::CurrentList();
  const DWORD stored = static_cast<DWORD>(size - 2);
  // As the reader sizes it: the larger of the value and the item, and room for the cipher.
  std::vector<BYTE> buffer(std::max(stored, kind.itemBytes) + kDeviceValueSlack, 0);
  std::memcpy(buffer.data(), data + 2, stored);
  DevValue_Open(nullptr, kind, buffer.data(), stored, static_cast<DWORD>(buffer.size()),
                {current.data(), kRenewalCategoryCount});
  return 0;
}
