// The refresh of the stored job-control record: at print start and when the property sheets
// open, the back ends obtain the device's authentication setting and, when the device
// authenticates through an intermediate server, fetch the job-control record again only when the
// renewal number reported with that setting differs from the one stored in "RenewalFlag". A new
// record is stored enciphered, counted in "UpdateCount", and the interim form rebuilt from it.
//
// "UpdateFlag" (under "Middle Server Setting") steers it: 0 never refresh; 1 (or absent) refresh;
// 2 marks a print-start conversation that may refresh, and a conversation that leaves 2 behind
// without a current or new record has its stored record deleted.
#pragma once

#include "tessera/tsra_context.h"

#include <win/types.h>

// Obtains the setting from the cache when it holds one, else from the device (the answer is kept
// in the session and the cache), then refreshes. `allowed` is the caller's permission to refresh;
// with `exclusive` set only the "MiddleServer" place qualifies, else also "DeviceAndExtServer".
// 1 when the setting was obtained.
DWORD Usr_RefreshControlInfo(TsraSession* session, TsraComContext* cache, HANDLE printer, DWORD allowed,
                             DWORD exclusive);
// The same with a Bdc authentication-capability report the caller holds, converted into the
// session after the session's access is made sure.
DWORD Usr_RefreshControlInfo(TsraSession* session, TsraComContext* cache, HANDLE printer, DWORD allowed,
                             const BYTE* capabilityRecord, DWORD exclusive);
