// The exports of VLDRPROC whose whole body is the entry itself: the constant answers, the
// printer-address export over the device settings' stored address, and the entries that check
// their arguments before the body they lead to. Exports that share one entry point in the
// delivered module are one function here with its second name as an alias of the first.
#include "device_settings.h"
#include "discovery/address_discovery.h"
#include "private_devmode.h"

#include <win/text.h>
#include <win/types.h>

#include <algorithm>

// Unlike the argument checks below, the constant exports read and change nothing.
extern "C" {

VLDR_EXPORT LONG WINAPI SetChildInfo() { return 0; }

VLDR_EXPORT LONG WINAPI DDProc_CheckPPSSettingChangeCBTray(void*) { return 0; }
VLDR_EXPORT LONG WINAPI DDProc_FeatureNameItemTable(void*) __attribute__((alias("DDProc_CheckPPSSettingChangeCBTray")));
VLDR_EXPORT LONG WINAPI DDProc_FeatureNameValuePtr(void*, void*, void*, void*) { return 0; }
VLDR_EXPORT LONG WINAPI DDProc_InfinitePaperStatus(void*, void*, void*) { return 0; }
VLDR_EXPORT LONG WINAPI DDProc_CheckStopEntryPaper(void*, void*, void*, void*, void*, void*, void*) { return 0; }
VLDR_EXPORT LONG WINAPI DDProc_CheckStopPBCoverTray(void*, void*, void*, void*, void*, void*, void*, void*, void*,
                                                    void*, void*, void*, void*) {
  return 0;
}
VLDR_EXPORT LONG WINAPI DDProc_lGetMaxCheckValue(void*, void*) { return 0; }
VLDR_EXPORT LONG WINAPI Bidi_DevicePropertySheets_Init(void*, void*, void*, void*, void*, void*, void*, void*, void*) {
  return 0;
}
VLDR_EXPORT LONG WINAPI DDProc_Chk_AvailablePunch(void*, void*, void*, void*, void*, void*) { return 1; }
VLDR_EXPORT LONG WINAPI DDProc_Chk_AvailableStaple(void*, void*, void*, void*) { return 1; }
VLDR_EXPORT LONG WINAPI DDProc_Chk_ChangeMessage_Punch(void*, void*, void*, void*) __attribute__((alias("DDProc_Chk_AvailableStaple")));
VLDR_EXPORT LONG WINAPI DDProc_Chk_ChangeMessage_Staple(void*, void*, void*, void*, void*) { return 1; }
VLDR_EXPORT LONG WINAPI MIB_IsAccessOK(const char*, const char*) { return 1; }
VLDR_EXPORT LONG WINAPI DDProc_BdcGroupTableCnt() { return 6; }
VLDR_EXPORT void WINAPI DrawLogoImage(void*, void*, void*, void*) {}
VLDR_EXPORT void WINAPI DrawLogoVersionTab(void*, void*, void*, void*) __attribute__((alias("DrawLogoImage")));

// The device address kept in the device settings, as ANSI text; without a stored address the
// queue's printer is looked up by the address discovery of the device services.
VLDR_EXPORT LONG WINAPI DDProc_GetPrinterIPAddress(const WCHAR* printerName, const BYTE* settings, char* buffer,
                                                   DWORD size, DWORD* needed) {
  if (!settings) return 0;
  if (Pdm_Get(settings, dset::kAddressStored) == 0) return static_cast<LONG>(Addr_GetPrinterAddress(printerName, buffer, size, needed));
  // The stored text is bounded by its field, whether or not it ends inside it.
  WCHAR address[dset::kDeviceAddress.chars + 1] = {};
  Pdm_GetWideText(settings, dset::kDeviceAddress, address, std::size(address));
  if (!address[0]) return 0;
  const int n = WideCharToMultiByte(CP_ACP, 0, address, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return 0;
  if (size < static_cast<DWORD>(n)) {
    if (needed) *needed = static_cast<DWORD>(n);
    return 0;
  }
  return WideCharToMultiByte(CP_ACP, 0, address, -1, buffer, static_cast<int>(size), nullptr, nullptr) > 0 ? 1 : 0;
}

}  // extern "C"
