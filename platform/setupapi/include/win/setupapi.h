// Device installation queries: the devices the machine knows, one property of a device and its
// hardware key.
//
// Devices are kept where Windows keeps them, in the machine hive under
// SYSTEM\CurrentControlSet\Enum\<enumerator>\<device id>\<instance>: the enumerator is the first
// part of the path ("USBPRINT", "SWD", "IPBusEnumRoot"), the instance key holds the device's
// values ("Class", "LocationInformation" …) and its hardware key is the instance's
// "Device Parameters" subkey (where a printer device keeps "PortName"). A test or a tool seeds
// devices by writing those keys.
#pragma once

#include <win/guid.h>
#include <win/types.h>

using HDEVINFO = void*;

struct SP_DEVINFO_DATA {
  DWORD cbSize;
  GUID ClassGuid;
  DWORD DevInst;
  ULONG_PTR Reserved;
};
static_assert(sizeof(SP_DEVINFO_DATA) == 28);

#define DIGCF_DEFAULT 0x00000001u
#define DIGCF_PRESENT 0x00000002u
#define DIGCF_ALLCLASSES 0x00000004u
#define DIGCF_PROFILE 0x00000008u

#define SPDRP_DEVICEDESC 0x00000000u
#define SPDRP_HARDWAREID 0x00000001u
#define SPDRP_CLASS 0x00000007u
#define SPDRP_LOCATION_INFORMATION 0x0000000Du
#define SPDRP_ENUMERATOR_NAME 0x00000016u

#define DICS_FLAG_GLOBAL 0x00000001u
#define DIREG_DEV 0x00000001u

#ifndef ERROR_INVALID_FLAGS
#define ERROR_INVALID_FLAGS 1004L
#endif
#ifndef ERROR_INVALID_REG_PROPERTY
#define ERROR_INVALID_REG_PROPERTY 0xE0000209L
#endif
#ifndef ERROR_NO_SUCH_DEVINST
#define ERROR_NO_SUCH_DEVINST 0xE000020BL
#endif

extern "C" {
// The devices of all classes (DIGCF_ALLCLASSES is required), of one enumerator when one is
// named; a snapshot taken now. INVALID_HANDLE_VALUE on failure.
PLATAPI HDEVINFO WINAPI SetupDiGetClassDevsW(const GUID* classGuid, LPCWSTR enumerator, HWND parent, DWORD flags);
// The device at an index of the set; ERROR_NO_MORE_ITEMS past the end. cbSize must be set.
PLATAPI BOOL WINAPI SetupDiEnumDeviceInfo(HDEVINFO set, DWORD index, SP_DEVINFO_DATA* device);
// SPDRP_ENUMERATOR_NAME, SPDRP_CLASS, SPDRP_DEVICEDESC, SPDRP_LOCATION_INFORMATION (REG_SZ) or
// SPDRP_HARDWAREID (REG_MULTI_SZ); a short buffer gives ERROR_INSUFFICIENT_BUFFER and the size
// needed in bytes, a property the device lacks ERROR_INVALID_DATA.
PLATAPI BOOL WINAPI SetupDiGetDeviceRegistryPropertyW(HDEVINFO set, SP_DEVINFO_DATA* device, DWORD property,
                                                      LPDWORD regType, LPBYTE buffer, DWORD size, LPDWORD required);
// The hardware key (DICS_FLAG_GLOBAL, DIREG_DEV) of the device, opened with `access`; the caller
// closes it with RegCloseKey. INVALID_HANDLE_VALUE on failure.
PLATAPI HKEY WINAPI SetupDiOpenDevRegKey(HDEVINFO set, SP_DEVINFO_DATA* device, DWORD scope, DWORD hwProfile,
                                         DWORD keyType, REGSAM access);
PLATAPI BOOL WINAPI SetupDiDestroyDeviceInfoList(HDEVINFO set);
}
