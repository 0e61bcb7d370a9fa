// The address report: the address export and the USB exports are found by name in the loaded
// library, as the driver's other modules find them; the pre-check runs with that library as its
// module, as the back ends run it.
#include "address_report.h"

#include "precheck/comm_precheck.h"
#include "usb/option_rules.h"
#include "usb/tray_status.h"

#include <win/error.h>
#include <win/module.h>
#include <win/spooler.h>
#include <win/text.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using AddressFn = LONG(WINAPI*)(const char16_t*, const BYTE*, char*, DWORD, DWORD*);
using GetStatusFn = UsbStatusList*(WINAPI*)(HANDLE);
using DeleteStatusFn = void(WINAPI*)(UsbStatusList*);
using SupportFn = LONG(WINAPI*)(DWORD, const UsbStatusList*);
using OptionsFn = LONG(WINAPI*)(DWORD, const UsbStatusList*, DWORD, OptionRequestItem*);
using TraysFn = LONG(WINAPI*)(DWORD, const UsbStatusList*, DWORD, UsbTrayStatus*);

constexpr DWORD kDeviceSettingsBytes = 6676;  // a caller's DeviceSettings record without a stored address
constexpr const char* kTrays[] = {"InTray1", "InTray2", "InTray3", "InTray4", "InTray5", "InTrayManual", "InTrayLCT"};

// The option features of the rule table, each once, in table order.
std::vector<const char*> Features() {
  size_t n = 0;
  const OptionRule* rules = Usb_OptionRules(&n);
  std::vector<const char*> out;
  for (size_t i = 0; i < n; ++i)
    if (out.empty() || std::strcmp(out.back(), rules[i].feature) != 0) out.push_back(rules[i].feature);
  return out;
}

int PrintUsbStatus(HMODULE module, const std::u16string& queue) {
  auto getStatus = win::GetProc<GetStatusFn>(module, "DDProc_GetPrinterStatus_USB");
  auto deleteStatus = win::GetProc<DeleteStatusFn>(module, "DDProc_DeletePrinterStatus_USB");
  auto support = win::GetProc<SupportFn>(module, "DDProc_IsSupportModel_USB");
  auto options = win::GetProc<OptionsFn>(module, "DDProc_OptionRequest_USB");
  auto trays = win::GetProc<TraysFn>(module, "DDProc_InputTrayStatus_USB");
  if (!getStatus || !deleteStatus || !support || !options || !trays) {
    std::printf("  USB status: the USB exports are missing\n");
    return 1;
  }
  HANDLE printer = nullptr;
  if (!OpenPrinterW(queue.c_str(), &printer, nullptr)) return 1;
  UsbStatusList* list = getStatus(printer);
  ClosePrinter(printer);
  if (!list) {
    std::printf("  USB status: no reply from the printer\n");
    return 1;
  }
  std::printf("  USB status: %lu record(s), supported model %ld\n", static_cast<unsigned long>(list->count),
              static_cast<long>(support(0, list)));
  std::vector<OptionRequestItem> items;
  for (const char* f : Features()) {
    OptionRequestItem item{};
    std::strncpy(item.feature, f, sizeof item.feature - 1);
    items.push_back(item);
  }
  if (options(0, list, static_cast<DWORD>(items.size()), items.data()) == 1) {
    std::printf("  options:\n");
    for (const auto& item : items) std::printf("    %-24s %s\n", item.feature, item.item[0] ? item.item : "(none)");
  }
  std::vector<UsbTrayStatus> rows(std::size(kTrays));
  for (size_t i = 0; i < rows.size(); ++i) std::strncpy(rows[i].tray, kTrays[i], sizeof rows[i].tray - 1);
  if (trays(0, list, static_cast<DWORD>(rows.size()), rows.data()) == 1) {
    std::printf("  trays:\n");
    for (const auto& t : rows)
      std::printf("    %-12s size %s, orientation %s, media %s, weight %s, colour %s, hole %s\n", t.tray, t.size,
                  t.orientation, t.mediaType, t.weight, t.colour, t.hole);
  }
  deleteStatus(list);
  return 0;
}

}  // namespace

const char* PreCheckMeaning(DWORD code) {
  constexpr const char* kMeaning[] = {
      "reachable", "bad arguments", "no address export", "queue cannot be opened", "no address and no usable USB queue",
      "bidirectional support off", "offline", "paused", "jobs waiting"};
  return code < std::size(kMeaning) ? kMeaning[code] : "?";
}

int PrintAddressReport(HMODULE module, const std::u16string& queue) {
  const std::string name = win::Utf16ToUtf8(queue);
  auto address = win::GetProc<AddressFn>(module, "DDProc_GetPrinterIPAddress");
  if (!address) {
    std::printf("%s: DDProc_GetPrinterIPAddress is missing\n", name.c_str());
    return 1;
  }
  std::vector<BYTE> settings(kDeviceSettingsBytes);
  char found[256] = {};
  DWORD needed = 0;
  const LONG result = address(queue.c_str(), settings.data(), found, sizeof found, &needed);
  std::printf("queue %s\n", name.c_str());
  std::printf("  discovered address: %s (result %ld)\n", result == 1 ? found : "(none)", static_cast<long>(result));
  DWORD isUsb = 0;
  char reached[64] = {};
  const DWORD code = Dev_PreCheck(1, module, queue.c_str(), settings.data(), &isUsb, reached, sizeof reached);
  std::printf("  pre-check: %lu (%s), is-USB %lu, address \"%s\"\n", static_cast<unsigned long>(code),
              PreCheckMeaning(code), static_cast<unsigned long>(isUsb), reached);
  if (code == kPreCheckNoQueue) return 1;
  if (code == kPreCheckReachable && isUsb == 1) return PrintUsbStatus(module, queue);
  return 0;
}
