// The device report (device_report.h).
#include "device_report.h"

#include "address_report.h"
#include "bin_staple_media_caps.h"
#include "acquisition/acquisition.h"
#include "cache/device_cache.h"
#include "cache/user_key.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "inquiry/device_inquiry.h"
#include "media_lists.h"
#include "message_buffer.h"
#include "model_data_loader.h"
#include "model_info.h"
#include "opened_printer.h"
#include "option_item.h"
#include "paper_records.h"
#include "precheck/comm_precheck.h"
#include "private_devmode.h"
#include "vendor_name.h"

#include <plat/settings.h>
#include <win/error.h>
#include <win/sync.h>
#include <win/text.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Every step of the acquisition; the renewal step makes the second run take the cache.
constexpr DWORD kPaperNamesFlag = 0x8000;
constexpr DWORD kFlags = 0x1 | 0x2 | 0x4 | 0x10 | 0x20 | 0x40 | 0x100 | 0x200 | 0x400 | 0x4000 | kPaperNamesFlag;
constexpr const char* kResults[] = {"done", "a required argument is missing", "an export is missing",
                                    "the printer cannot be opened", "", "", "", "", "",
                                    "not one of the model's devices", "the Bdc library cannot be used",
                                    "no answer", "out of memory", "USB option request failed",
                                    "USB tray status failed", "", "communication failed"};

void PrintSelections(const char* when, const BYTE* settings) {
  std::printf("device options %s:\n", when);
  for (DWORD i = 0; g_DeviceOptionTable && g_DeviceOptionTable[i].name[0] && i < dset::kOptionSlotMax; ++i) {
    const DeviceOptionRecord& r = g_DeviceOptionTable[i];
    const DWORD chosen = Pdm_Get(settings, Dev_OptionSlot(i));
    const char* key = "?";
    for (DWORD j = 0; r.items && !Opt_ItemKeyEmpty(r.items + j * kDeviceOptionItemSize); ++j)
      if (j == chosen) key = Opt_ItemKey(r.items + j * kDeviceOptionItemSize);
    std::printf("  %-22s %s\n", r.name, key);
  }
}

// The key of the list item a tray field holds (the lists store -1 for "unknown", the field its
// low bits).
std::string ItemName(const MediaListItem* list, DWORD value, DWORD mask) {
  for (const MediaListItem* item = list; item && item->key[0]; ++item)
    if ((static_cast<DWORD>(item->value) & mask) == value) return std::string(item->key, strnlen(item->key, sizeof item->key));
  return "?";
}

void PrintTrays(const BYTE* settings) {
  std::printf("tray records:\n");
  for (unsigned k = 0; k < dset::kTrayRecordCount; ++k) {
    const DWORD number = Pdm_Get(settings, Dev_TrayField(k, PdmScalar<DWORD>{32}));
    if (!number) continue;
    const DWORD size = Pdm_Get(settings, Dev_TrayField(k, dset::tray::kPaperSize));
    const DWORD orientation = Pdm_Get(settings, Dev_TrayField(k, PdmScalar<WORD>{38}));
    const DWORD media = Pdm_Get(settings, Dev_TrayField(k, dset::tray::kMediaType));
    std::printf("  %u: tray %lu, size %lu %s, orientation %lu %s, media type %lu %s\n", k,
                static_cast<unsigned long>(number), static_cast<unsigned long>(size),
                ItemName(g_MediaLists->sizes, size, 0xFFFF).c_str(), static_cast<unsigned long>(orientation),
                ItemName(g_MediaLists->orientations, orientation, 0xFFFF).c_str(), static_cast<unsigned long>(media),
                ItemName(g_MediaLists->mediaTypes, media, 0xFFFF).c_str());
  }
}

void PrintCustomMedia(const char* when) {
  std::printf("custom media names %s:\n", when);
  win::ScopedLock hold(Media_NamesLock());
  const OptionList list = Mdl_ListView(g_ModelInfo->MediaTypeList);
  for (LONG v = kCustomMediaFirst; v <= kCustomMediaLast; ++v) {
    const BYTE* item = Opt_FindByValue(list, v);
    if (!item) continue;
    const auto* r = reinterpret_cast<const MediaTypeRecord*>(item);
    if (r->displayName[0]) std::printf("  %ld: %s\n", static_cast<long>(v), win::Utf16ToUtf8(r->displayName).c_str());
  }
}

// Removes the calling user's DeviceInfo key of the queue, so that the first run asks the device
// for everything. A queue never asked has none.
void ClearCache(const std::u16string& queue) {
  OpenedPrinter printer(queue.c_str());
  const QueueNames names(printer.get());
  WCHAR path[kDevCacheKeyPathChars];
  HKEY hive = nullptr;
  if (!printer || !names.ok || !DevCache_BuildKeyPath(names.names(), path) ||
      Reg_OpenUserKey(FALSE, nullptr, &hive) != ERROR_SUCCESS)
    return;
  const LSTATUS status = RegDeleteTreeW(hive, path);
  RegCloseKey(hive);
  std::printf("cache %s: %s\n", win::Utf16ToUtf8(path).c_str(),
              status == ERROR_SUCCESS ? "cleared" : status == ERROR_FILE_NOT_FOUND ? "none yet" : "not cleared");
}

std::streamoff LogEnd(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return in ? static_cast<std::streamoff>(in.tellg()) : 0;
}

// The device calls logged since `from` (the load and unload lines are left out).
void PrintCalls(const std::string& log, std::streamoff from) {
  std::ifstream in(log, std::ios::binary);
  in.seekg(from);
  size_t n = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find(" call ") != std::string::npos) {
      std::printf("    %s\n", line.c_str());
      ++n;
    }
  std::printf("    (%zu device calls)\n", n);
}

// The report on the loaded model data.
int Report(HMODULE vldrproc, const std::u16string& queue, const std::string& community) {
  if (!g_ModelInfo || !g_DeviceOptionTable || !g_MediaLists) {
    std::printf("the model data has no device options\n");
    return 1;
  }
  std::vector<BYTE> settings(Dev_DefaultSettingsImage(), Dev_DefaultSettingsImage() + kDeviceSettingsSize);
  DWORD isUsb = 0;
  char address[64] = {};
  const DWORD check = Dev_PreCheck(1, vldrproc, queue.c_str(), settings.data(), &isUsb, address, sizeof address);
  if (check != kPreCheckReachable) {
    std::printf("queue %s: pre-check %lu (%s); no inquiry\n", win::Utf16ToUtf8(queue).c_str(),
                static_cast<unsigned long>(check), PreCheckMeaning(check));
    return 1;
  }
  std::printf("queue %s: %s road, address \"%s\"\n", win::Utf16ToUtf8(queue).c_str(), isUsb ? "USB" : "network",
              address);
  PrintSelections("before", settings.data());
  PrintCustomMedia("before");
  if (!isUsb) ClearCache(queue);
  const BYTE* lists[kTrayValueLists] = {
      reinterpret_cast<const BYTE*>(g_MediaLists->sizes),   reinterpret_cast<const BYTE*>(g_MediaLists->orientations),
      reinterpret_cast<const BYTE*>(g_MediaLists->mediaTypes), reinterpret_cast<const BYTE*>(g_MediaLists->weights),
      reinterpret_cast<const BYTE*>(g_MediaLists->colors),  reinterpret_cast<const BYTE*>(g_MediaLists->holes)};
  const std::string log = plat::SettingOr("SIBLING_LOG", "");
  bool done = true;  // a failed run ends the report
  for (int run = 1; run <= (isUsb ? 1 : 2); ++run) {
    const std::streamoff from = log.empty() ? 0 : LogEnd(log);
    DWORD states[6] = {}, optionsChanged = 0, traysChanged = 0;
    // The paper names are the network road's: a USB queue has no address to ask them at.
    const DWORD flags = isUsb ? kFlags & ~kPaperNamesFlag : kFlags;
    const DWORD code = Dev_InquireDevice(flags, 0, isUsb, address, vldrproc, queue.c_str(), 1, 1, g_ModelInfo,
                                         g_DeviceOptionTable, lists, settings.data(), &optionsChanged, &traysChanged,
                                         community.c_str(), isUsb ? nullptr : states, 0, 0, nullptr, nullptr, nullptr,
                                         nullptr);
    std::printf("run %d: %lu (%s), options changed %lu, trays changed %lu", run, static_cast<unsigned long>(code),
                code < std::size(kResults) ? kResults[code] : "?", static_cast<unsigned long>(optionsChanged),
                static_cast<unsigned long>(traysChanged));
    if (!isUsb)
      std::printf(", renewal states %u %u %u %u %u %u (0 changed, 1 unchanged, 2 asked)", states[0], states[1],
                  states[2], states[3], states[4], states[5]);
    std::printf("\n");
    if (!log.empty() && !isUsb) PrintCalls(log, from);
    if (code != kInquiryDone) {
      done = false;
      break;
    }
  }
  PrintSelections("after", settings.data());
  PrintTrays(settings.data());
  PrintCustomMedia("after");
  return done ? 0 : 1;
}

}  // namespace

int PrintDeviceReport(HMODULE vldrproc, const std::u16string& modelPath, const std::u16string& queue,
                      const std::string& community) {
  Msg_AllocBuffer();
  Vendor_SetBuiltInName();
  Mdl_LoadModelDataFrom(modelPath.c_str());
  const int status = Report(vldrproc, queue, community);
  Mdl_ReleaseModelData();
  Msg_FreeBuffer();
  return status;
}
