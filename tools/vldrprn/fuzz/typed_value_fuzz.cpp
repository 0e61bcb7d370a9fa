// Fuzz target: typed value texts and the showing of stored bytes. The first byte picks the type;
// the rest is parsed as a value text and, as it is, shown as stored data of that type.
#include "src/typed_value.h"

#include <win/registry.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const DWORD kTypes[] = {REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD, REG_QWORD, REG_BINARY, REG_NONE, 99};
  const DWORD type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string why;
  if (auto bytes = vldrprn::ParseData(type, text, &why))
    (void)vldrprn::FormatData(type, bytes->data(), bytes->size());
  (void)vldrprn::FormatData(type, data + 1, size - 1, 64);
  return 0;
}
