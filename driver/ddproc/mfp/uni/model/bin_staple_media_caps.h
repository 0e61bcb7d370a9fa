// Device capabilities that depend on the installed device options: input bins, duplex,
// stapling and media types.
//
// The bins and media types come from the model's input-tray and media-type lists, filtered by
// the device options selected in the caller's DeviceSettings. Custom media types (values 1001 to
// 1040) take their names from the DeviceSettings' twenty custom-media slots: the model's media
// records are renamed for the caller, so the process-wide media names are rewritten per call.
// One lock covers every such rewrite and the read that follows it, so two callers with different
// custom names each read their own; the device inquiry takes the same lock when it renames them.
#pragma once

#include <win/sync.h>
#include <win/types.h>

#include <string>

struct DeviceOptionRecord;
struct MediaLists;
struct ModelInfo;

inline constexpr LONG kCustomMediaFirst = 1001;       // first side of slot k: 1001 + k
inline constexpr LONG kCustomMediaSecondFirst = 1021;  // second side of slot k: 1021 + k
inline constexpr LONG kCustomMediaLast = 1040;
inline constexpr const char16_t* kBuiltInSide2Suffix = u"(Side2)";
inline constexpr size_t kSide2SuffixChars = 256;

// The lock of the process-wide media names (recursive).
CRITICAL_SECTION* Media_NamesLock();

// The capability answer of the options: 1 when `index` was answered (answer in `result`).
BOOL Caps_DeviceOptionCapabilities(ModelInfo* model, const DeviceOptionRecord* table, const BYTE* privateDm,
                                   const BYTE* settings, DWORD index, void* output, LONG* result);

// The export answers from the library's own model and device-option table: the first two
// arguments come from outside callers and are never followed.
extern "C" VLDR_EXPORT BOOL WINAPI DDProc_DeviceCapabilities(void* model, void* table, const BYTE* privateDm,
                                                             const BYTE* settings, DWORD index, void* output,
                                                             LONG* result);

// The selected item of a device option record (its position in the table gives its slot), or
// null when it has no slot or the selection lies outside its item list.
const BYTE* Opt_SelectedItem(const DeviceOptionRecord* table, size_t position, const BYTE* settings);
// The first record of that exact name, with its position; null when there is none.
const DeviceOptionRecord* Opt_FindDeviceOption(const DeviceOptionRecord* table, const char* name, size_t* position);
// The same with the name compared without regard to case (whole name).
const DeviceOptionRecord* Opt_FindDeviceOptionNoCase(const DeviceOptionRecord* table, const char* name,
                                                     size_t* position);
// The position of the first item keyed `key` (case-insensitive, whole key) in a device option's
// item list; false when the list has none.
bool Opt_FindItemPosition(const BYTE* items, const char* key, DWORD* position);

BOOL Bin_IsEnabled(const DeviceOptionRecord* table, const BYTE* settings, const BYTE* trayItem);
BOOL Media_IsUsable(const ModelInfo& model, LONG value, const BYTE* settings);
// Renames the model's custom media records after the slots of `settings` (asks the sibling
// user-interface module once per process for the second-side suffix). Callers hold the lock.
void Media_RefreshCustomNames(ModelInfo& model, const BYTE* settings);
// The same renaming, without the user-interface module, in the model's records and in the media
// types of the tray lists. Callers hold the lock.
void Media_RefreshCustomNamesInLists(ModelInfo& model, MediaLists* lists, const BYTE* settings);
// Names the custom media record of `value` (1001 to 1040) `name` followed by `suffix`, cut so
// that both (the suffix kept whole where it fits) and the terminator fit its display name; 1 when
// the model has that record. Callers hold the lock.
BOOL Media_SetCustomName(ModelInfo& model, LONG value, const std::u16string& name, const std::u16string& suffix);
// Writes `name` followed by `suffix` into a text field of `chars` units, cut so that both and the
// terminator fit: the suffix is kept whole where it fits and the name shortened.
void Media_StoreCutName(WCHAR* field, size_t chars, const std::u16string& name, const std::u16string& suffix);
// Replaces the second-side suffix by a text read within `chars` units, terminated within the
// suffix's 256 units; takes the lock.
void Media_SetSide2Suffix(const WCHAR* suffix, size_t chars);
// Frees the user-interface module and puts back the built-in suffix (detach).
void Media_ReleaseUiModule();
// The current second-side suffix (for tests and the inspector).
void Media_GetSide2Suffix(WCHAR* dest, size_t capacity);
