// Feeds arbitrary reply bytes through the reader of the USB status (the profile reader of the
// layer into a status list) and every answer made from the list: no read outside the list or
// the caller's records, every item key terminated within its field, and the list left as it was.
#include "usb/option_rules.h"
#include "usb/tray_status.h"
#include "usb/usb_status_list.h"

#include <plat/testing.h>
#include <win/file.h>
#include <win/sync.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
LONG WINAPI DDProc_IsSupportModel_USB(DWORD, const UsbStatusList*);
LONG WINAPI DDProc_OptionRequest_USB(DWORD, const UsbStatusList*, DWORD, OptionRequestItem*);
LONG WINAPI DDProc_InputTrayStatus_USB(DWORD, const UsbStatusList*, DWORD, UsbTrayStatus*);
void WINAPI DDProc_DeletePrinterStatus_USB(UsbStatusList*);
}

namespace {

std::string ReplyPath() {
  static const std::string path = [] {
    char root[] = "/tmp/vldr-fuzz-usb-XXXXXX";
    plat::testing::SetSetting("ROOT", ::mkdtemp(root));
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "reply.ini";
  }();
  return path;
}

void Terminated(const char* field, size_t size) {
  if (!std::memchr(field, 0, size)) std::abort();
}

constexpr const char* kTrays[] = {"InTray1", "InTray2", "InTray3", "InTray4", "InTray5", "InTrayManual", "InTrayLCT", "intraylct"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = ReplyPath();
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return 0;
  DWORD written = 0;
  WriteFile(f, data, static_cast<DWORD>(size), &written, nullptr);
  CloseHandle(f);
  UsbStatusList* list = Usb_ReadStatusReply(path.c_str());
  DeleteFileA(path.c_str());
  if (!list) return 0;
  const std::vector<unsigned char> before(reinterpret_cast<unsigned char*>(list),
                                          reinterpret_cast<unsigned char*>(list + 1) + list->count * sizeof(UsbStatusRecord));
  for (DWORD i = 0; i < list->count; ++i) {
    Terminated(list->records[i].key, sizeof list->records[i].key);
    Terminated(list->records[i].value, sizeof list->records[i].value);
  }
  DDProc_IsSupportModel_USB(0, list);
  size_t n = 0;
  const OptionRule* rules = Usb_OptionRules(&n);
  std::vector<OptionRequestItem> items(n + 1);
  for (size_t i = 0; i < n; ++i) std::memcpy(items[i].feature, rules[i].feature, std::strlen(rules[i].feature));
  std::memset(items[n].feature, 'F', sizeof items[n].feature);  // a feature name that fills its field
  DDProc_OptionRequest_USB(0, list, static_cast<DWORD>(items.size()), items.data());
  for (const auto& item : items) Terminated(item.item, sizeof item.item);
  std::vector<UsbTrayStatus> trays(std::size(kTrays));
  for (size_t i = 0; i < trays.size(); ++i) std::strcpy(trays[i].tray, kTrays[i]);
  DDProc_InputTrayStatus_USB(0, list, static_cast<DWORD>(trays.size()), trays.data());
  for (const auto& t : trays)
    for (const char* field : {t.size, t.orientation, t.mediaType, t.weight, t.colour, t.hole}) Terminated(field, 32);
  if (std::memcmp(before.data(), list, before.size()) != 0) std::abort();
  DDProc_DeletePrinterStatus_USB(list);
  return 0;
}
