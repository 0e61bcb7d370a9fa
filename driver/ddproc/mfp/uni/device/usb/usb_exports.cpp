// The USB status exports of VLDRPROC: the status list of a USB queue's printer, its release,
// and the supported-model, option and input-tray answers read from it.
#include "option_rules.h"
#include "status_job.h"
#include "tray_status.h"
#include "usb_status_list.h"

#include <win/types.h>

#include <algorithm>
#include <cstring>

extern "C" {

// The caller owns the returned list and releases it with DDProc_DeletePrinterStatus_USB.
VLDR_EXPORT UsbStatusList* WINAPI DDProc_GetPrinterStatus_USB(HANDLE printer) {
  return printer ? Usb_GetPrinterStatus(printer) : nullptr;
}

VLDR_EXPORT void WINAPI DDProc_DeletePrinterStatus_USB(UsbStatusList* list) { Usb_FreeStatusList(list); }

VLDR_EXPORT LONG WINAPI DDProc_IsSupportModel_USB(DWORD, const UsbStatusList* list) {
  return Usb_IsSupportedModel(list) ? 1 : 0;
}

VLDR_EXPORT LONG WINAPI DDProc_OptionRequest_USB(DWORD, const UsbStatusList* list, DWORD count,
                                                 OptionRequestItem* items) {
  // The model is checked before anything is written, so a refused call leaves the caller's items
  // as they were.
  if (!Usb_IsSupportedModel(list)) return 0;
  if (count > 0 && !items) return 0;
  for (DWORD i = 0; i < count; ++i) {
    OptionRequestItem& item = items[i];
    // Clearing first makes the answer an empty string when no option is picked, and terminates a
    // shorter one.
    std::memset(item.item, 0, sizeof item.item);
    // The copy is one zero byte longer than the field, so a name that fills the field without a
    // terminator still ends.
    char feature[sizeof item.feature + 1] = {};
    std::memcpy(feature, item.feature, sizeof item.feature);
    if (const char* key = Usb_PickOption(list, feature))
      std::memcpy(item.item, key, std::min<size_t>(std::strlen(key), sizeof item.item - 1));
  }
  return 1;
}

VLDR_EXPORT LONG WINAPI DDProc_InputTrayStatus_USB(DWORD, const UsbStatusList* list, DWORD count, UsbTrayStatus* trays) {
  if (!Usb_IsSupportedModel(list)) return 0;
  if (count > 0 && !trays) return 0;
  // Trays are filled independently; an unknown tray name gets the defaults and does not fail the
  // call.
  for (DWORD i = 0; i < count; ++i) Usb_FillTray(list, &trays[i]);
  return 1;
}

}  // extern "C"
