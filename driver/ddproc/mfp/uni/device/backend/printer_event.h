// The printer event (the queue was set up or changed): VLDRPROC refreshes the device-derived
// settings of the caller's DeviceSettings by the device inquiry and, when the device speaks the
// Tessera API, the job-control record, the authentication selections and the job-encryption key.
// The export keeps the spelling of the export table.
#pragma once

#include <win/types.h>

struct TsraComContext;

// The result when the work after the inquiry fails.
constexpr LONG kEventRefreshFailed = 15;

// The Bdc road's refresh after the inquiry: a stored session, the job-control refresh, the
// capability mapping and, when the job key is wanted, the login and the key. 1 when done.
DWORD Evt_RefreshFromStoredSession(double apiVersion, TsraComContext* context, HANDLE printer, const char* address,
                                   BYTE* devmode, BYTE* settings, DWORD authUseEngine);
// The Tessera road's: a device session from the inquiry's records, the record-driven refresh, the
// mapping and the key through the for-driver read. 1 when done.
DWORD Evt_RefreshFromDevice(double apiVersion, TsraComContext* context, HANDLE printer, const char* address,
                            BYTE* devmode, BYTE* settings, DWORD authUseEngine, DWORD* states, const BYTE* conf,
                            const BYTE* capability);

// 0 when done, or at once when AutoAcquisition is 0; else the pre-check's code, the inquiry's
// code, or kEventRefreshFailed.
extern "C" VLDR_EXPORT LONG WINAPI Bidi_PrnterEvent_Initialize(HANDLE printer, const WCHAR* printerName,
                                                               TsraComContext* context, BYTE* devmode, BYTE* settings);
