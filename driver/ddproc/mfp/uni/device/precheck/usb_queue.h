// Whether a queue prints through a USB printer, and the queue state that decides whether it is
// ready: the USB printer devices (enumerator "USBPRINT") name their port in their hardware key
// ("PortName").
#pragma once

#include <win/types.h>

// 1 when a USBPRINT device has that port (NT 5 and later; else 0).
DWORD Usb_IsUsbPort(const char16_t* port);
// 1 when the queue's port (GetPrinterW level 5) is such a port.
DWORD Usb_IsUsbQueue(HANDLE printer);
// Status and attributes (level 2), and whether at least one job waits (EnumJobsW of the first
// job without a buffer fails with ERROR_INSUFFICIENT_BUFFER). 1/0.
DWORD Prn_GetQueueState(HANDLE printer, DWORD* status, DWORD* attributes, DWORD* hasJobs);
