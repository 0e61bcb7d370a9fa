// Dev_PreCheck (comm_precheck.h).
//
// The address export is found by name in the module, as an outside caller would, and asked
// with a 64-byte buffer. An answer that does not fit that buffer is no address: the export then
// reports it found with the size it needs, but nothing was written.
#include "comm_precheck.h"

#include "usb_queue.h"
#include "../opened_printer.h"
#include "../system_module.h"

#include <win/module.h>
#include <win/spooler.h>

#include <algorithm>
#include <cstring>

namespace {

using AddressExportFn = LONG(WINAPI*)(const char16_t*, const BYTE*, char*, DWORD, DWORD*);
constexpr DWORD kAddressBytes = 64;

void Give(const char* text, char* buffer, DWORD size) {
  if (!buffer || size == 0) return;
  std::memset(buffer, 0, size);
  std::memcpy(buffer, text, std::min<size_t>(std::strlen(text), size - 1));
}

struct StateRule {
  DWORD attributesAbsent, attributesPresent, statusPresent;
  bool jobs;
  DWORD result;
};
// In order: the first rule that holds gives the result.
constexpr StateRule kStateRules[] = {
    {PRINTER_ATTRIBUTE_ENABLE_BIDI, 0, 0, false, kPreCheckBidiOff},
    {0, PRINTER_ATTRIBUTE_WORK_OFFLINE, 0, false, kPreCheckOffline},
    {0, 0, PRINTER_STATUS_OFFLINE, false, kPreCheckOffline},
    {0, 0, PRINTER_STATUS_PAUSED, false, kPreCheckPaused},
    {0, 0, 0, true, kPreCheckJobsWaiting},
};

DWORD QueueStateResult(HANDLE queue) {
  DWORD status = 0, attributes = 0, hasJobs = 0;
  if (!Prn_GetQueueState(queue, &status, &attributes, &hasJobs)) return kPreCheckReachable;  // counts as ready
  for (const StateRule& r : kStateRules) {
    if (r.attributesAbsent && !(attributes & r.attributesAbsent)) return r.result;
    if (r.attributesPresent && (attributes & r.attributesPresent)) return r.result;
    if (r.statusPresent && (status & r.statusPresent)) return r.result;
    if (r.jobs && hasJobs) return r.result;
  }
  return kPreCheckReachable;
}

}  // namespace

DWORD Dev_PreCheck(DWORD allowUsb, HMODULE module, const char16_t* printerName, const BYTE* deviceSettings,
                   DWORD* isUsb, char* address, DWORD size) {
  if (!module || !printerName || !deviceSettings) return kPreCheckBadArguments;
  const auto getAddress = win::GetProc<AddressExportFn>(module, "DDProc_GetPrinterIPAddress");
  if (!getAddress) return kPreCheckNoAddressExport;
  OpenedPrinter queue(printerName);
  if (!queue) return kPreCheckNoQueue;
  char found[kAddressBytes] = {};
  DWORD needed = 0;
  if (getAddress(printerName, deviceSettings, found, kAddressBytes, &needed) == 1 && needed <= kAddressBytes &&
      found[0]) {
    found[kAddressBytes - 1] = '\0';
    if (isUsb) *isUsb = 0;
    Give(found, address, size);
    return kPreCheckReachable;
  }
  const OsVersion os = Os_GetVersion();
  if (!allowUsb || !os.IsNt() || os.major < 6 || !Usb_IsUsbQueue(queue.get())) return kPreCheckUnreachable;
  if (const DWORD state = QueueStateResult(queue.get()); state != kPreCheckReachable) return state;
  if (isUsb) *isUsb = 1;
  Give("", address, size);
  return kPreCheckReachable;
}
