// Bins, duplex, staple and media-type capabilities filtered by the selected device options, and
// the custom media names with their second-side suffix.
#include "bin_staple_media_caps.h"

#include "device_option_table.h"
#include "device_settings.h"
#include "media_lists.h"
#include "model_info.h"
#include "paper_records.h"
#include "private_devmode.h"
#include "sibling_path.h"

#include <win/devcaps.h>
#include <win/module.h>
#include <win/text.h>

#include <algorithm>
#include <cstring>

namespace {

// Answers capability queries for bins, duplex, stapling and media types from the model's lists,
// and writes the custom media names those answers carry. An option's position in the device-option
// table is also its slot in the settings; the slot holds an item index, and that item's key
// decides whether a tray or unit counts. Media names go the other way: slot names from the
// settings are written into the model's shared records and then read back out. Those records and
// the second-side suffix are shared by the whole process, so rename and read belong under one hold
// of the names lock.
constexpr size_t kBinNameChars = 24;
constexpr size_t kMediaNameSlotChars = 64;
constexpr size_t kTrayDisplayNameAt = 48;
constexpr size_t kTrayDisplayNameChars = 32;
constexpr const char16_t* kUiModuleName = u"VLDRUIMD.DLL";
constexpr const char16_t* kOwnModuleName = u"VLDRPROC.DLL";
using GetSide2StringFn = BOOL(WINAPI*)(WCHAR*, DWORD);

struct NamesLock {
  CRITICAL_SECTION cs;
  NamesLock() { InitializeCriticalSection(&cs); }
  ~NamesLock() { DeleteCriticalSection(&cs); }
};

// The suffix and the user-interface module, written on first use under the names lock.
WCHAR g_side2Suffix[kSide2SuffixChars] = u"(Side2)";
// Set before the load is attempted, so a missing module or export is not tried again until
// Media_ReleaseUiModule clears it.
bool g_uiModuleTried = false;
HMODULE g_uiModule = nullptr;

void AskUiModuleForSuffix() {
  if (g_uiModuleTried) return;
  g_uiModuleTried = true;
  WCHAR path[MAX_PATH] = {};
  if (!Mod_BuildSiblingPath(path, kOwnModuleName, kUiModuleName)) return;
  g_uiModule = LoadLibraryW(path);
  if (!g_uiModule) return;
  if (auto fn = win::GetProc<GetSide2StringFn>(g_uiModule, "GetCustomMediaSide2String")) {
    WCHAR suffix[kSide2SuffixChars] = {};
    // A call that fails leaves the built-in suffix.
    if (fn(suffix, kSide2SuffixChars)) {
      suffix[kSide2SuffixChars - 1] = 0;
      win::StrCopy(g_side2Suffix, kSide2SuffixChars, suffix);
    }
  }
}

// The table ends at a record with an empty name. Only that record is tested, not the ones before
// it, so an index must come from a scan that started at 0.
const DeviceOptionRecord* Record(const DeviceOptionRecord* table, size_t i) {
  return table && table[i].name[0] ? &table[i] : nullptr;
}

// Counts up to the item with an empty key; a null list counts as 0, which makes every selection
// out of range.
size_t ItemCount(const BYTE* items) {
  size_t n = 0;
  while (items && !Opt_ItemKeyEmpty(items + n * kDeviceOptionItemSize)) ++n;
  return n;
}

// A value of 0 ends the list here even if the view has more items, so looking up 0 finds nothing.
MediaTypeRecord* MediaByValue(ModelInfo& model, LONG value) {
  const OptionList list = Mdl_ListView(model.MediaTypeList);
  for (BYTE* item = Opt_FirstItem(list); item; item = Opt_NextItem(list, item)) {
    if (Opt_ItemValue(item) == 0) break;
    if (Opt_ItemValue(item) == value) return reinterpret_cast<MediaTypeRecord*>(item);
  }
  return nullptr;
}

// Name, or name and suffix cut so that both and the terminator fit in `chars` units.
std::u16string SlotName(const BYTE* settings, size_t k) {
  WCHAR name[dset::kCustomMediaNameChars + 1] = {};
  Pdm_GetWideText(settings, Dev_CustomMediaName(static_cast<unsigned>(k)), name, std::size(name));
  return name;
}
}  // namespace

void Media_StoreCutName(WCHAR* field, size_t chars, const std::u16string& name, const std::u16string& suffix) {
  if (!field || chars == 0) return;
  const size_t room = chars - 1;
  // The suffix takes its room first and the name gets the rest. With chars 12, "Glossy" and
  // "(Side2)": room is 11, the suffix keeps 7, the name keeps 4, giving "Glos(Side2)".
  const size_t keepSuffix = std::min(suffix.size(), room);
  const size_t keepName = std::min(name.size(), room - keepSuffix);
  std::u16string text = name.substr(0, keepName) + suffix.substr(0, keepSuffix);
  // Zeroing the whole field supplies the terminator and removes the tail of a longer earlier name.
  std::fill_n(field, chars, u'\0');
  std::copy(text.begin(), text.end(), field);
}

namespace {
void StoreName(WCHAR* field, size_t chars, const std::u16string& name, const std::u16string& suffix) {
  Media_StoreCutName(field, chars, name, suffix);
}

// Calls `rename` twice for each slot that has a name, first side before second: slot 3 gives 1004
// and then 1024. Unnamed slots are skipped, and null settings rename nothing.
template <typename Rename>
void RenameCustomTypes(const BYTE* settings, Rename rename) {
  if (!settings) return;
  for (size_t k = 0; k < dset::kCustomMediaCount; ++k) {
    const std::u16string name = SlotName(settings, k);
    if (name.empty()) continue;
    rename(kCustomMediaFirst + static_cast<LONG>(k), name, false);
    rename(kCustomMediaSecondFirst + static_cast<LONG>(k), name, true);
  }
}

void CopySlot(WCHAR* dest, size_t slotChars, const WCHAR* src, size_t srcChars) {
  const size_t n = std::min(win::StrLenBounded(src, srcChars), slotChars - 1);
  std::fill_n(dest, slotChars, u'\0');
  std::copy_n(src, n, dest);
}

}  // namespace

// The local static is built on the first call, so the lock exists before any user can enter it,
// whatever the order of static initialisation.
CRITICAL_SECTION* Media_NamesLock() {
  static NamesLock lock;
  return &lock.cs;
}

void Media_GetSide2Suffix(WCHAR* dest, size_t capacity) {
  win::ScopedLock hold(Media_NamesLock());
  win::StrCopy(dest, capacity, g_side2Suffix);
}

void Media_SetSide2Suffix(const WCHAR* suffix, size_t chars) {
  if (!suffix) return;
  // The text is bounded and terminated in a local buffer first, so the lock covers only the copy.
  // A null suffix changes nothing, while an empty one removes the suffix.
  WCHAR text[kSide2SuffixChars] = {};
  const size_t n = std::min(win::StrLenBounded(suffix, chars), kSide2SuffixChars - 1);
  std::copy_n(suffix, n, text);
  win::ScopedLock hold(Media_NamesLock());
  std::copy_n(text, kSide2SuffixChars, g_side2Suffix);
}

void Media_ReleaseUiModule() {
  win::ScopedLock hold(Media_NamesLock());
  if (g_uiModule) FreeLibrary(g_uiModule);
  g_uiModule = nullptr;
  // Clearing the flag together with the handle lets a later refresh load the module again.
  g_uiModuleTried = false;
  win::StrCopy(g_side2Suffix, kSide2SuffixChars, kBuiltInSide2Suffix);
}

const DeviceOptionRecord* Opt_FindDeviceOption(const DeviceOptionRecord* table, const char* name, size_t* position) {
  for (size_t i = 0; const DeviceOptionRecord* r = Record(table, i); ++i)
    if (std::strncmp(r->name, name, sizeof r->name) == 0) {
      if (position) *position = i;
      return r;
    }
  return nullptr;
}

const DeviceOptionRecord* Opt_FindDeviceOptionNoCase(const DeviceOptionRecord* table, const char* name,
                                                     size_t* position) {
  if (!name) return nullptr;
  for (size_t i = 0; const DeviceOptionRecord* r = Record(table, i); ++i)
    if (Opt_FieldEqualsNoCase(r->name, sizeof r->name, name)) {
      if (position) *position = i;
      return r;
    }
  return nullptr;
}

bool Opt_FindItemPosition(const BYTE* items, const char* key, DWORD* position) {
  if (!items || !key) return false;
  for (DWORD i = 0; !Opt_ItemKeyEmpty(items + i * kDeviceOptionItemSize); ++i)
    if (Opt_ItemKeyEquals(items + i * kDeviceOptionItemSize, key)) {
      if (position) *position = i;
      return true;
    }
  return false;
}

const BYTE* Opt_SelectedItem(const DeviceOptionRecord* table, size_t position, const BYTE* settings) {
  const DeviceOptionRecord* r = Record(table, position);
  if (!r || !settings || position >= dset::kOptionSlotMax || !r->items) return nullptr;
  const DWORD selected = Pdm_Get(settings, Dev_OptionSlot(static_cast<unsigned>(position)));
  // A stored index can exceed the list: with three items, 0 to 2 are accepted and 3 yields null.
  if (selected >= ItemCount(r->items)) return nullptr;
  return r->items + selected * kDeviceOptionItemSize;
}

// Builds the option name by putting "Op" before the tray's key, so a key "InTray2" looks up
// "OpInTray2". A tray without such an option, or without a valid selection, counts as enabled;
// otherwise the selected item's key must begin with "EnaOpInTray".
BOOL Bin_IsEnabled(const DeviceOptionRecord* table, const BYTE* settings, const BYTE* trayItem) {
  char name[40] = "Op";
  Opt_GetChars(trayItem, option_field::kKey, option_field::kKeyChars, name + 2, sizeof name - 2);
  size_t position = 0;
  if (!Opt_FindDeviceOption(table, name, &position)) return 1;
  const BYTE* item = Opt_SelectedItem(table, position, settings);
  if (!item) return 1;
  return std::strncmp(Opt_ItemKey(item), "EnaOpInTray", 11) == 0;
}

BOOL Media_IsUsable(const ModelInfo& model, LONG value, const BYTE* settings) {
  // Only second-side values 1021 to 1040 can be refused. For 1025 the base type of slot 4 is
  // looked up, and the value is usable if that type has a second key or is not in the model.
  if (value <= 1020 || value > kCustomMediaLast || !settings) return 1;
  const WORD base = Pdm_Get(settings, Dev_CustomMediaBase(static_cast<unsigned>(value - kCustomMediaSecondFirst)));
  const MediaTypeRecord* record = MediaByValue(const_cast<ModelInfo&>(model), base);
  if (!record) return 1;
  return record->secondKey[0] != 0;
}

BOOL Media_SetCustomName(ModelInfo& model, LONG value, const std::u16string& name, const std::u16string& suffix) {
  MediaTypeRecord* r = value >= kCustomMediaFirst && value <= kCustomMediaLast ? MediaByValue(model, value) : nullptr;
  if (!r) return FALSE;
  StoreName(r->displayName, std::size(r->displayName), name, suffix);
  return TRUE;
}

void Media_RefreshCustomNames(ModelInfo& model, const BYTE* settings) {
  bool askedThisCall = false;
  RenameCustomTypes(settings, [&](LONG value, const std::u16string& name, bool second) {
    MediaTypeRecord* r = MediaByValue(model, value);
    if (!r) return;
    if (second && !askedThisCall) {
      askedThisCall = true;
      // The module is asked only while this second-side record has no name yet, so the test has to
      // come before StoreName fills it.
      if (!r->displayName[0]) AskUiModuleForSuffix();
    }
    // The suffix is read after the possible request, so a newly fetched one already applies to
    // this record.
    StoreName(r->displayName, std::size(r->displayName), name, second ? std::u16string(g_side2Suffix) : u"");
  });
}

void Media_RefreshCustomNamesInLists(ModelInfo& model, MediaLists* lists, const BYTE* settings) {
  RenameCustomTypes(settings, [&](LONG value, const std::u16string& name, bool second) {
    const std::u16string suffix = second ? std::u16string(g_side2Suffix) : u"";
    if (MediaTypeRecord* r = MediaByValue(model, value)) StoreName(r->displayName, std::size(r->displayName), name, suffix);
    if (!lists || !lists->mediaTypes) return;
    // The scan goes on after a match, so every list entry with this value is renamed. An empty key
    // ends the list.
    for (MediaListItem* item = lists->mediaTypes; item->key[0]; ++item)
      if (item->value == value) StoreName(item->text, std::size(item->text), name, suffix);
  });
}

// With a null `output` only the count is returned, which lets a caller size its buffer before
// asking for the data; no capacity is passed in. Entries that are filtered out leave no gap,
// because `count` advances only for those kept.
BOOL Caps_DeviceOptionCapabilities(ModelInfo* model, const DeviceOptionRecord* table, const BYTE*,
                                   const BYTE* settings, DWORD index, void* output, LONG* result) {
  if (!model || !result) return 0;
  switch (index & 0xFFFF) {
    case DC_BINS:
    case DC_BINNAMES: {
      const bool names = (index & 0xFFFF) == DC_BINNAMES;
      LONG count = 0;
      const OptionList trays = Mdl_ListView(model->InTrayList);
      for (BYTE* tray = Opt_FirstItem(trays); tray; tray = Opt_NextItem(trays, tray)) {
        if (!Bin_IsEnabled(table, settings, tray)) continue;
        if (output && names) {
          WCHAR* slot = static_cast<WCHAR*>(output) + count * kBinNameChars;
          WCHAR text[kTrayDisplayNameChars + 1] = {};
          Opt_GetWide(tray, kTrayDisplayNameAt, kTrayDisplayNameChars, text, std::size(text));
          // A tray name can have 32 units but its slot has 24, so at most 23 are copied, plus the
          // terminator.
          CopySlot(slot, kBinNameChars, text, std::size(text));
        } else if (output) {
          const WORD bin = static_cast<WORD>(Opt_ItemValue(tray));
          std::memcpy(static_cast<BYTE*>(output) + 2 * count, &bin, 2);
        }
        ++count;
      }
      *result = count;
      return 1;
    }
    case DC_DUPLEX:
      *result = 1;
      return 1;
    case DC_STAPLE: {
      if (!Record(table, 0)) return 1;  // no options: the caller's preset answer stands
      size_t position = 0;
      if (!Opt_FindDeviceOption(table, "OpOutTrayUnit", &position)) {
        *result = 0;
        return 1;
      }
      // Without a valid selection the answer is 0, the opposite of Bin_IsEnabled, where a missing
      // selection means enabled.
      const BYTE* item = Opt_SelectedItem(table, position, settings);
      *result = item && std::strncmp(Opt_ItemKey(item), "DisOpOutTrayUnit", option_field::kKeyChars) != 0;
      return 1;
    }
    case DC_MEDIATYPENAMES:
    case DC_MEDIATYPES: {
      const bool names = (index & 0xFFFF) == DC_MEDIATYPENAMES;
      // Held until the case returns, so the names copied out are those written for this caller's
      // settings.
      win::ScopedLock hold(Media_NamesLock());
      if (names && model->CustomMediaType) Media_RefreshCustomNames(*model, settings);
      LONG count = 0;
      const OptionList list = Mdl_ListView(model->MediaTypeList);
      for (BYTE* item = Opt_FirstItem(list); item; item = Opt_NextItem(list, item)) {
        const LONG value = Opt_ItemValue(item);
        // Stops at value 0 just as MediaByValue does, so a listed type is also one that can be
        // renamed.
        if (value == 0) break;
        if (!Media_IsUsable(*model, value, settings)) continue;
        if (output && names) {
          const auto* r = reinterpret_cast<const MediaTypeRecord*>(item);
          CopySlot(static_cast<WCHAR*>(output) + count * kMediaNameSlotChars, kMediaNameSlotChars, r->displayName,
                   std::size(r->displayName));
        } else if (output) {
          const DWORD v = static_cast<DWORD>(value);
          std::memcpy(static_cast<BYTE*>(output) + 4 * count, &v, 4);
        }
        ++count;
      }
      *result = count;
      return 1;
    }
    default:
      // Any other index is left unanswered and `result` stays untouched.
      return 0;
  }
}

extern "C" VLDR_EXPORT BOOL WINAPI DDProc_DeviceCapabilities(void*, void*, const BYTE* privateDm, const BYTE* settings,
                                                             DWORD index, void* output, LONG* result) {
  return Caps_DeviceOptionCapabilities(g_ModelInfo, g_DeviceOptionTable, privateDm, settings, index, output, result);
}
