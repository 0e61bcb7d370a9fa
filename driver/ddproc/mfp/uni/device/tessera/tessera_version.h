// The road to a queue's printer and the Tessera API version to announce to it.
//
// The device option "OpMachine" selected in the caller's DeviceSettings names an entry of the
// model's "MachineInfo"; that entry's item "TSRAVersion" lists one API version name per machine
// phase ("VERSION_4_2, VERSION_5_0") and its item "Cache" says, phase by phase, whether the
// Tessera road is enabled ("Disable, Enable"). The device option "OpMachinePhase" selects the
// phase. The Tessera road is taken only when the model keeps a device-information cache
// ("DeviceInfoCache") and the selected phase is enabled; otherwise the back ends take the Bdc road.
#pragma once

#include <win/types.h>

#include <cstddef>

struct DeviceOptionRecord;
struct ModelInfo;

// One version name of the table.
struct TsraVersionName {
  const char* name;
  double value;
};
// The version names, scanned in order; a name not in it is version 0.0.
extern const TsraVersionName kTsraVersionNames[];
extern const size_t kTsraVersionNameCount;

constexpr double kTsraVersion42 = 4.2;
constexpr double kTsraVersion50 = 5.0;
constexpr double kTsraVersion521 = 5.21;

// One phase of the "TSRAVersion" list, built per query: one zero-filled, locked movable global
// block per node, its element text stored behind the fixed fields.
struct TsraVersionNode {
  char* text;            // the element, trimmed (points behind the node's fixed fields)
  alignas(8) double version;  // 0.0 when the element names no version
  DWORD enabled;         // 1 when the "Cache" element at the same position is "Enable"
  TsraVersionNode* next;
};
static_assert(sizeof(TsraVersionNode) == 24 && offsetof(TsraVersionNode, version) == 8 &&
              offsetof(TsraVersionNode, enabled) == 16 && offsetof(TsraVersionNode, next) == 20);

// The list for a "TSRAVersion" text and a "Cache" text (null: every flag 0). Elements are
// separated by ','; blanks before and after each are dropped. An allocation that fails ends the
// list where it stands. Null for a null version text or when not even the first node can be had.
TsraVersionNode* Tsra_BuildVersionList(const char* versions, size_t versionsLength, const char* cache,
                                       size_t cacheLength);
void Tsra_FreeVersionList(TsraVersionNode* list);
// The value of a version name (case-insensitive, whole name), 0.0 for any other.
double Tsra_VersionOfName(const char* name, size_t length);

// The version of the machine `machineKey` at the phase `phaseKey` (the key of an "OpMachinePhase"
// item, or null), and its enabled flag into *enabled (left untouched when no list exists: no
// model, no machine key, no such entry, no "TSRAVersion" item). A list of one element answers
// every phase; a phase past the list is 0.0 and not enabled.
double SelectTsraVersion(const ModelInfo* model, const DeviceOptionRecord* table, const char* machineKey,
                         const char* phaseKey, DWORD* enabled);
// The same without the "Cache" item and the flag.
double Tsra_GetApiVersionFor(const ModelInfo* model, const DeviceOptionRecord* table, const char* machineKey,
                             const char* phaseKey);
// The version of the machine and phase selected in `settings` (0.0 without a selected machine).
// The model's "DeviceInfoCache" switch is not asked.
double Tsra_GetApiVersion(const ModelInfo* model, const BYTE* settings, const DeviceOptionRecord* table);

// The key of the item selected for "OpMachine" / "OpMachinePhase" (option names compared without
// regard to case); null when an argument is null, the table has no such option, or the stored
// index lies past the option's item list.
const char* Opt_GetSelectedMachine(const BYTE* settings, const DeviceOptionRecord* table);
const char* Opt_GetSelectedMachinePhase(const BYTE* settings, const DeviceOptionRecord* table);

// True when the attached model keeps a device-information cache and the phase selected in
// `settings` for the selected machine is enabled. The printer handle is not used.
BOOL IsTsraSupported(const BYTE* settings, HANDLE printer);

// 0 for the versions that are not current (0.0, 3.0, 3.1, 3.3, 4.0, 51.1; exact comparisons),
// else 1.
DWORD Tsra_IsCurrentApi(double version);
// The level the device inquiry of the Tessera road is asked with: 1 for 4.2, 2 for 5.0, 3 for
// 5.21, 0 for any other version.
DWORD Tsra_GetInquiryLevel(double version);

// The queue's printer and driver names for the Tessera road: two zeroed 260-character LocalAlloc
// blocks go into the out pointers first (the caller frees both with LocalFree whatever the
// result); 1 when the road is supported and both names were read and are not empty.
DWORD Tsra_GetQueueNames(const BYTE* settings, WCHAR** printerName, WCHAR** driverName, HANDLE printer);
