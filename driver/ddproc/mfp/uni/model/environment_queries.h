// Option tests and environment queries shared by the DEVMODE code, the capability queries and the
// device services: whether a device option selects an item, whether the output method is fixed
// to secure printing, the queue's printer and driver names, the per-user spreadsheet job-control
// switch, the Windows version class and the user's locale.
#pragma once

#include <win/types.h>

struct DeviceOptionRecord;
struct ModelInfo;

// 1 when a device option named `option` (exact) selects its item keyed `item` (exact) in
// `settings` (a DeviceSettings record). Only the first 64 options have a selection slot; an
// option from the 65th on is never selected.
BOOL Opt_IsOptionSelected(const BYTE* settings, const DeviceOptionRecord* table, const char* option, const char* item);
BOOL Opt_IsSecurePrintFixedByOption(const ModelInfo* model, const BYTE* settings, const DeviceOptionRecord* table);
BOOL Opt_IsSecurePrintFixed(const ModelInfo* model, const BYTE* settings, const DeviceOptionRecord* table, HANDLE printer);

// The queue's printer name (level 1) and driver name into `buffer` of `capacity` characters, at
// most capacity - 1 of them and a terminator; a capacity of 0 is refused.
bool Prn_GetPrinterName(HANDLE printer, WCHAR* buffer, DWORD capacity);
bool Prn_GetDriverName(HANDLE printer, WCHAR* buffer, DWORD capacity);

// The per-user "ExcelJobCtrl" value under HKEY_CURRENT_USER\Software\<vendor>\<driver>\<printer>
// (a 4-byte REG_DWORD only); `value` starts as the model's default. 1 when the value was read.
BOOL Env_ReadExcelJobCtrl(const ModelInfo* model, HANDLE printer, DWORD* value, const WCHAR* vendorName);
DWORD Env_IsExcelJobCtrl(const ModelInfo* model, HANDLE printer, const WCHAR* vendorName);
// A 4-byte REG_DWORD value of the queue's per-user key under HKEY_CURRENT_USER
// (Software\<vendor>\<driver>\<printer without leading backslashes>); *value is left as it
// was unless it was read. 1 when read.
BOOL Env_ReadUserPrinterDword(HANDLE printer, const WCHAR* vendorName, const WCHAR* valueName, DWORD* value);

// -1, 0 (NT 4), 1 to 3 (5.0 to 5.2) or 4 (later).
int Env_GetOsVersionClass();
// The user's country code (LOCALE_ICOUNTRY), 0 when it cannot be read.
DWORD Env_GetUserCountryCode();
// True when the user's measurement system is the US one (inches).
bool Env_IsUsMeasure();
