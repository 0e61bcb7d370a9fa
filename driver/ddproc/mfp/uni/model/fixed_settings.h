// The fixed-settings record "DD-FixSetting" of a print queue.
//
// An administrator can fix some settings of a queue so that users cannot change them; the queue
// keeps their names in its printer data "DD-FixSetting", a record of exactly 452 bytes: a count
// and seven 64-byte name fields. The value is outside input: only a value of exactly that size is
// taken, a count above seven is read as seven, and names are compared within their fields.
#pragma once

#include <win/types.h>

#include <cstddef>

inline constexpr size_t kFixedSettingsNames = 7;
inline constexpr size_t kFixedSettingsNameField = 64;
inline constexpr const char16_t* kFixedSettingsValueName = u"DD-FixSetting";

struct FixedSettingsRecord {
  DWORD count;
  char names[kFixedSettingsNames][kFixedSettingsNameField];
};
static_assert(sizeof(FixedSettingsRecord) == 452 && offsetof(FixedSettingsRecord, names) == 4);

// Takes a stored value into `record` (cleared first): 1 when it is exactly 452 bytes, else 0
// with a record that holds no names. A count above 7 becomes 7.
BOOL Fix_StoreFixedSettings(const BYTE* value, DWORD size, FixedSettingsRecord* record);
// Reads the queue's "DD-FixSetting" into `record`; 1 when the value exists and is exactly 452
// bytes long. A null record gives 0 and nothing is read.
BOOL Fix_ReadFixedSettings(HANDLE printer, FixedSettingsRecord* record);
// 1 when one of the record's first `count` names (at most seven) equals `name`, compared without
// regard to ASCII case within the 64-byte field; 0 for a null record or name.
BOOL Fix_HasFixedSetting(const FixedSettingsRecord* record, const char* name);
