// Enciphered device-information values of the per-user DeviceInfo cache: the device's encryption
// setting ("EncryptionInfo", 64 bytes), its header and footer settings ("HeaderFooter", 20004
// bytes) and its overlay settings ("Overlay", 18404 bytes). Each stored value is the item, the
// u32 count and the renewal records of "RenewalInfo" as they were when it was written, the whole
// enciphered by Cry_EncryptDeviceValue (in the plain mode followed by 32 zero bytes); a read gives
// the item only while its renewal stamps are still the current ones.
//
// One table holds the three values; the readers and writers differ only by their row.
#pragma once

#include "cache/device_cache.h"
#include "cache/renewal.h"

#include <win/types.h>

#include <vector>

// A row of the table.
struct DeviceValueKind {
  DWORD item;         // the renewal item checked (DeviceItem)
  DWORD itemBytes;
};
extern const DeviceValueKind kEncryptionInfoValue;
extern const DeviceValueKind kHeaderFooterValue;
extern const DeviceValueKind kOverlayValue;

// Room after the image for the cipher's padding.
constexpr DWORD kDeviceValueSlack = 32;

// Deciphers a stored value in place (`storedBytes` of a buffer of `capacity`) and checks its
// renewal records against `current`: 1 with the item at the buffer's start when it is whole and
// current. Null-safe; no registry access.
BOOL DevValue_Open(HANDLE printer, const DeviceValueKind& kind, BYTE* buffer, DWORD storedBytes, DWORD capacity,
                   RenewalList current);
// The stored form of an item with the renewal records (enciphered; in the plain mode followed by
// the 32 zero bytes). FALSE without records or when the cipher fails.
BOOL DevValue_Seal(HANDLE printer, const DeviceValueKind& kind, const void* item, RenewalList records,
                   std::vector<BYTE>* sealed);
// The stored value of `kind`, as a new zero-initialised global block of the item's size (the
// caller frees it), or null when it is missing, unreadable or stale.
void* DevValue_Read(const DeviceValueKind& kind, const DevCacheNames& names, HANDLE printer);
// Stores `item` with the current "RenewalInfo"; 0 (nothing stored) without renewal records or
// when the cipher fails. `user` and `domain` choose another account's hive when both are given.
DWORD DevValue_Write(const DeviceValueKind& kind, LPCWSTR user, LPCWSTR domain, const DevCacheNames& names,
                     const void* item, HANDLE printer);

// The readers and writers by value, as the back ends call them. `itemBytes` must be the value's
// item size.
void* DevCache_ReadEncryptionInfo(LPCWSTR vendor, LPCWSTR printerName, LPCWSTR driverName, HANDLE printer,
                                  DWORD itemBytes);
void* DevCache_ReadHeaderFooter(LPCWSTR vendor, LPCWSTR printerName, LPCWSTR driverName, HANDLE printer,
                                DWORD itemBytes);
void* DevCache_ReadOverlay(LPCWSTR vendor, LPCWSTR printerName, LPCWSTR driverName, HANDLE printer, DWORD itemBytes);
DWORD DevCache_WriteEncryptionInfo(LPCWSTR user, LPCWSTR domain, LPCWSTR vendor, LPCWSTR printerName,
                                   LPCWSTR driverName, const void* item, HANDLE printer, DWORD itemBytes);
DWORD DevCache_WriteHeaderFooter(LPCWSTR user, LPCWSTR domain, LPCWSTR vendor, LPCWSTR printerName,
                                 LPCWSTR driverName, const void* item, HANDLE printer, DWORD itemBytes);
DWORD DevCache_WriteOverlay(LPCWSTR user, LPCWSTR domain, LPCWSTR vendor, LPCWSTR printerName, LPCWSTR driverName,
                            const void* item, HANDLE printer, DWORD itemBytes);
