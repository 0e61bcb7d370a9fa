// The device-option table: the model's installable units and device-side settings.
//
// The model data lists the device options in its section "DeviceOption"; each option has a
// section of its own that lists its states. At attach the loader builds from them one
// process-wide table of 148-byte records (name, index, display name and the option's item list)
// ending with an empty record, and writes each option's default state into the default
// DeviceSettings image. The state a caller chooses lives in its own DeviceSettings (one u32 item
// index per option, for the first 64 options); the table never changes after the build.
#pragma once

#include <win/types.h>

#include <cstddef>

struct ModelInfo;
struct VpdFile;

struct DeviceOptionRecord {
  DWORD size;          // 148
  char name[32];       // also the name of the option's own section; empty ends the table
  DWORD index;
  BYTE zero[8];
  WCHAR displayName[48];
  BYTE* items;         // 144-byte option items (value = position), ending with an empty key
};
static_assert(sizeof(DeviceOptionRecord) == 148);
static_assert(offsetof(DeviceOptionRecord, name) == 4 && offsetof(DeviceOptionRecord, index) == 36 &&
              offsetof(DeviceOptionRecord, displayName) == 48 && offsetof(DeviceOptionRecord, items) == 144);

inline constexpr DWORD kDeviceOptionItemSize = 144;

// The process-wide table built at attach (null until then, after detach, or when the model data
// gives none). Read-only between the two.
extern DeviceOptionRecord* g_DeviceOptionTable;

// Builds the table from the model data; writes the option count (at most 64) and the default
// item index of the first 64 options into `defaultSettings` (a 6676-byte DeviceSettings image).
// Null when "DeviceOption" is missing, a count cannot be held, an allocation fails or an option's
// own section is missing.
DeviceOptionRecord* Opt_BuildDeviceOptionTable(VpdFile* file, const ModelInfo* model, BYTE* defaultSettings);
// The item list of one option; its default item's position goes to `slot` when one is given.
BYTE* Opt_BuildDeviceOptionItems(VpdFile* file, const char* optionName, const ModelInfo* model, DWORD* slot);
// Releases the item lists up to the first empty name, then the table; null is ignored.
void Opt_FreeDeviceOptionTable(DeviceOptionRecord* table);
