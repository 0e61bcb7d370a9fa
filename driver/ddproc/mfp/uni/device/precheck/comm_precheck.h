// The communication pre-check of the back ends: can the printer be reached over the network
// (its address found through VLDRPROC's own address export), or through a USB queue that is
// ready?
#pragma once

#include <win/types.h>

enum PreCheckResult : DWORD {
  kPreCheckReachable = 0,      // address returned, or a ready USB queue (is-USB 1)
  kPreCheckBadArguments = 1,
  kPreCheckNoAddressExport = 2,
  kPreCheckNoQueue = 3,
  kPreCheckUnreachable = 4,    // no network address and no usable USB queue
  kPreCheckBidiOff = 5,
  kPreCheckOffline = 6,
  kPreCheckPaused = 7,
  kPreCheckJobsWaiting = 8,
};

// `deviceSettings` is the caller's DeviceSettings record, handed to DDProc_GetPrinterIPAddress
// (whose stored address it may hold). The address goes into `address` (zeroed first, at most
// size - 1 characters); a ready USB queue leaves it empty.
DWORD Dev_PreCheck(DWORD allowUsb, HMODULE module, const char16_t* printerName, const BYTE* deviceSettings,
                   DWORD* isUsb, char* address, DWORD size);
