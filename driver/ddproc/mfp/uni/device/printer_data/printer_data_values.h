// The queue's printer-data values that the device services share: the SNMP read community
// (kept enciphered, as stored), the device's MAC address record, the 4-byte numbers such as
// "WakeOnCall" (read and written by queue name, created as 0 when missing), the Tessera user
// password, and the per-user "AuthUseEngine" switch.
#pragma once

#include <win/types.h>

// 1/0; on failure *written is 0 and the buffer is as the spooler left it.
DWORD Prn_ReadCommunityData(HANDLE printer, BYTE* buffer, DWORD size, DWORD* written);
DWORD Prn_WriteMacAddress(HANDLE printer, const BYTE* data, DWORD size);
DWORD Prn_ReadMacAddress(HANDLE printer, BYTE* buffer, DWORD size, DWORD* written);

// REG_DWORD values through a queue opened by name with PRINTER_ALL_ACCESS.
DWORD Prn_WriteDword(const char16_t* printerName, const char16_t* valueName, DWORD value);
// The value, 0 on failure (a stored 0 looks the same); a missing value is first written as 0.
DWORD Prn_ReadDword(const char16_t* printerName, const char16_t* valueName);
DWORD Prn_WriteWakeOnCall(const char16_t* printerName, DWORD value);
DWORD Prn_ReadWakeOnCall(const char16_t* printerName);

// "TesseraDrvUserPass" into a buffer of kTesseraUserPassBytes bytes; null arguments give 0.
constexpr DWORD kTesseraUserPassBytes = 76;
DWORD Prn_ReadTesseraUserPass(HANDLE printer, BYTE* buffer);

// The model's default (ModelInfo AuthUseEngine, 1 without a model), replaced by the per-user
// value "AuthUseEngine" of the queue when there is one. 1 when that value was read.
DWORD Usr_ReadAuthUseEngine(HANDLE printer, DWORD* value, const char16_t* vendorName);
