// Feeds arbitrary printer data to the fixed-settings reader and asks it for names.
#include "fixed_settings.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FixedSettingsRecord record;
  Fix_StoreFixedSettings(data, static_cast<DWORD>(size), &record);
  Fix_HasFixedSetting(&record, "OutputMethod");
  Fix_HasFixedSetting(&record, "");
  return 0;
}
