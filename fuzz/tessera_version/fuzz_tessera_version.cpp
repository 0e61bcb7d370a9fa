// Feeds arbitrary texts to the Tessera version selection. Byte 0 picks the phase selected in the
// caller's settings (4: an index past the phase list); the rest is the "TSRAVersion" text up to
// the first NUL and the "Cache" text after it (none without a NUL). The texts go to the list
// builder as they stand (up to 4 KiB each) and, as the model holds them, into a machine entry's
// 128-byte value fields, filled whole when they are that long.
#include "device_option_table.h"
#include "device_settings.h"
#include "model_info.h"
#include "option_item.h"
#include "private_devmode.h"
#include "tessera/tessera_version.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kRawMost = 4096;
const char* const kPhases[] = {"Phase0", "Phase1", "Phase2", "Phase3"};

struct Fixture {
  ModelInfo model{};
  MachineInfoEntry entries[3]{};
  MachineInfoGroup groups[2]{};
  std::vector<BYTE> machineItems = std::vector<BYTE>(2 * kDeviceOptionItemSize);
  std::vector<BYTE> phaseItems = std::vector<BYTE>(5 * kDeviceOptionItemSize);
  DeviceOptionRecord table[3]{};
  std::vector<BYTE> settings = std::vector<BYTE>(kDeviceSettingsSize);
  Fixture() {
    std::strcpy(groups[0].name, "M");
    groups[0].entryCount = 3;
    groups[0].entries = entries;
    model.MachineInfoGroups = groups;
    model.MachineInfoGroupCount = 2;
    model.DeviceInfoCache = 1;
    std::strcpy(entries[0].key, "TSRAVersion");
    std::strcpy(entries[1].key, "Cache");
    Opt_WriteHead(machineItems.data(), kDeviceOptionItemSize, "M", 0, kOptionKind);
    for (size_t i = 0; i < 4; ++i)
      Opt_WriteHead(phaseItems.data() + i * kDeviceOptionItemSize, kDeviceOptionItemSize, kPhases[i],
                    static_cast<LONG>(i), kOptionKind);
    std::strcpy(table[0].name, "OpMachine");
    table[0].items = machineItems.data();
    std::strcpy(table[1].name, "OpMachinePhase");
    table[1].items = phaseItems.data();
  }
};

void Fill(char (&field)[128], const char* text, size_t length) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text, std::min(length, sizeof field));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture f;
  if (size == 0) return 0;
  const DWORD phase = data[0] % 5;
  const char* text = reinterpret_cast<const char*>(data + 1);
  const size_t rest = size - 1;
  const char* nul = static_cast<const char*>(std::memchr(text, 0, rest));
  const size_t versionsLength = nul ? static_cast<size_t>(nul - text) : rest;
  const char* cache = nul ? nul + 1 : nullptr;
  const size_t cacheLength = nul ? rest - versionsLength - 1 : 0;

  TsraVersionNode* list = Tsra_BuildVersionList(text, std::min(versionsLength, kRawMost), cache,
                                                std::min(cacheLength, kRawMost));
  volatile double sum = 0;
  for (const TsraVersionNode* n = list; n; n = n->next) sum = sum + n->version + n->enabled + std::strlen(n->text);
  Tsra_FreeVersionList(list);

  Fill(f.entries[0].value, text, versionsLength);
  Fill(f.entries[1].value, cache ? cache : "", cacheLength);
  Pdm_Set(f.settings.data(), Dev_OptionSlot(1), phase);
  DWORD enabled = 0;
  const double selected = SelectTsraVersion(&f.model, f.table, "M", phase < 4 ? kPhases[phase] : nullptr, &enabled);
  const double version = Tsra_GetApiVersion(&f.model, f.settings.data(), f.table);
  sum = sum + selected + version + Tsra_IsCurrentApi(version) + Tsra_GetInquiryLevel(version);
  return 0;
}
