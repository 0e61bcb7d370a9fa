// Reading and asking the fixed-settings record of a queue.
#include "fixed_settings.h"

#include <win/error.h>
#include <win/spooler.h>
#include <win/text.h>

#include <cstdint>
#include <cstring>

BOOL Fix_StoreFixedSettings(const BYTE* value, DWORD size, FixedSettingsRecord* record) {
  if (!record) return FALSE;
  std::memset(record, 0, sizeof *record);
  // The record is already zeroed here, so a refused value leaves a count of 0 and lookups find
  // nothing.
  if (!value || size != sizeof *record) return FALSE;
  std::memcpy(record, value, sizeof *record);
  if (record->count > kFixedSettingsNames) record->count = kFixedSettingsNames;
  return TRUE;
}

BOOL Fix_HasFixedSetting(const FixedSettingsRecord* record, const char* name) {
  if (!record || !name) return FALSE;
  // Limits the count again for records that were not filled through Fix_StoreFixedSettings; the
  // loop would otherwise run past the seven names.
  DWORD count = record->count < kFixedSettingsNames ? record->count : kFixedSettingsNames;
  for (DWORD i = 0; i < count; ++i)
    if (win::FieldEqualNoCase(record->names[i], kFixedSettingsNameField, name, SIZE_MAX)) return TRUE;
  return FALSE;
}

BOOL Fix_ReadFixedSettings(HANDLE printer, FixedSettingsRecord* record) {
  if (!record) return FALSE;
  std::memset(record, 0, sizeof *record);
  BYTE value[sizeof(FixedSettingsRecord)] = {};
  DWORD type = 0, needed = 0;
  // A value larger than the buffer makes this call fail; a shorter one succeeds, and its size in
  // `needed` gets it refused by Fix_StoreFixedSettings.
  if (GetPrinterDataW(printer, kFixedSettingsValueName, &type, value, sizeof value, &needed) != ERROR_SUCCESS)
    return FALSE;
  return Fix_StoreFixedSettings(value, needed, record);
}
