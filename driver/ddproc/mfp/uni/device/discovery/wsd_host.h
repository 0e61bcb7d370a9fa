// The host of a WSD printer, found from the device id that its port's transceiver gives
// ("DeviceID") in the machine's device entries: on Windows 6.0 and 6.1 the UMB entries of the
// device (class "WSDPrintDevice") and then those of the IP bus enumerator, on 6.2 and later the
// entry of the WSD provider. The answer goes into a wide buffer of `size` characters.
#pragma once

#include <win/spooler.h>
#include <win/types.h>

bool FindWsdDeviceHost(HANDLE transceiver, XcvDataWFn xcvData, char16_t* buffer, DWORD size);
bool FindWsdProviderHost(HANDLE transceiver, XcvDataWFn xcvData, char16_t* buffer, DWORD size);
