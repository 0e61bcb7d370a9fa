// Prc_DeviceCapabilities: the driver's answer to the printing system's device-capability query.
//
// One capability index (DC_*) and an optional output buffer. The indexes that depend on the
// installed device options (bins, duplex, staple, media types) are answered first from the
// caller's device settings; the rest come from the public DEVMODE, the private DEVMODE, the
// model and the queue's paper list.
#pragma once

#include <win/devmode.h>
#include <win/types.h>

struct ModelInfo;

extern "C" VLDR_EXPORT LONG WINAPI Prc_DeviceCapabilities(const DEVMODEW* publicDm, const BYTE* privateDm,
                                                          const BYTE* deviceDevmode, void* passed, DWORD index,
                                                          void* output, HANDLE printer);

// The print rate (26), its unit (27) or the pages-per-minute rate (31) of the model, refined by
// the machine chosen in the "OpMachine" device option; -1 before Windows 2000.
LONG Caps_PrintRate(const ModelInfo& model, const BYTE* settings, DWORD index);
