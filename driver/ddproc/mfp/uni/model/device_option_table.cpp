// Building and releasing the device-option table.
//
// The counts come from the model data: each allocation is (count + 1) records, checked for
// overflow and refused when the file cannot hold the count's index entries; names and display
// texts are cut to their fields. Both the table and each item list are page-granular, zero-filled
// blocks.
#include "device_option_table.h"

#include "default_value_readers.h"
#include "device_settings.h"
#include "model_info.h"
#include "model_list.h"
#include "option_item.h"
#include "vpd_file.h"

#include <win/memory.h>
#include <win/text.h>

#include <cstring>

namespace {

constexpr DWORD kOptionRecordSize = 28;  // {u32 name offset; ...; u32 display-name offset at 8}

void* AllocZeroed(DWORD count, DWORD size) {
  DWORD bytes;
  if (!win::CheckedMulAdd(count, size, size, &bytes)) return nullptr;  // (count + 1) * size
  return VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}
void Free(void* p) {
  if (p) VirtualFree(p, 0, MEM_RELEASE);
}

bool RecordOffset(VpdFile* file, const VpdSectionHeader& header, DWORD i, DWORD* at) {
  return Vpd_ReadDword(file, header.indexOffset + 4 * i, at);
}

// Whether the items of `option` are filtered for the model's authentication setup, and whether
// the item `key` of such an option is left out.
bool FiltersForAuthentication(const char* option, const ModelInfo* model) {
  return model && model->InterimAuthenticSetting == 0 && Vpd_TextEqualNoCase(option, "DevUserAuthentication");
}
bool DroppedByAuthentication(const char* key, const ModelInfo* model) {
  if (std::strcmp(key, "DevUserAuthentic_InterSV") == 0) return true;
  return std::strcmp(key, "DevUserAuthentic_EngineandISV") == 0 && model->AuthUseEngine == 0;
}

}  // namespace

DeviceOptionRecord* g_DeviceOptionTable = nullptr;

BYTE* Opt_BuildDeviceOptionItems(VpdFile* file, const char* optionName, const ModelInfo* model, DWORD* slot) {
  VpdSectionHeader header;
  if (!optionName || !Vpd_OpenSectionHeader(file, optionName, &header) || !Mdl_CountFitsIndex(file, header))
    return nullptr;
  char defaultKey[kDefaultKeyCapacity];
  bool hasDefault = Dm_ReadTitleKey(file, header, defaultKey);
  auto* items = static_cast<BYTE*>(AllocZeroed(header.count, kDeviceOptionItemSize));
  if (!items) return nullptr;
  const bool filtered = FiltersForAuthentication(optionName, model);
  DWORD p = 0;
  for (DWORD j = 0; j < header.count; ++j) {
    DWORD at = 0;
    VpdStringRecord record;
    if (!RecordOffset(file, header, j, &at) || !Vpd_ReadStringRecord(file, at, &record)) continue;
    // A key the reader refuses reads as empty.
    char key[kDefaultKeyCapacity];
    key[0] = 0;
    Vpd_ReadText(file, record.keyOffset, key, sizeof key);
    if (filtered && DroppedByAuthentication(key, model)) continue;
    BYTE* item = items + kDeviceOptionItemSize * p;
    Opt_WriteHead(item, kDeviceOptionItemSize, key, static_cast<LONG>(p), kOptionKind);
    // The list is zero-filled and each item written once, so a text the reader refuses leaves the
    // item's text empty.
    if (record.textOffset)
      Vpd_ReadWideTextToField(file, record.textOffset, item + option_field::kText, option_field::kTextChars);
    if (slot && hasDefault && Vpd_TextEqualNoCase(key, defaultKey)) *slot = p;
    ++p;
  }
  Opt_SetU32(items + kDeviceOptionItemSize * p, option_field::kSize, kDeviceOptionItemSize);
  return items;
}

DeviceOptionRecord* Opt_BuildDeviceOptionTable(VpdFile* file, const ModelInfo* model, BYTE* settings) {
  if (settings) {
    Pdm_Set(settings, dset::kOptionSlotCount, 0);
    std::memset(settings + dset::kOptionSlots, 0, 4 * dset::kOptionSlotMax);
  }
  VpdSectionHeader header;
  if (!Vpd_OpenSectionHeader(file, "DeviceOption", &header) || !Mdl_CountFitsIndex(file, header)) return nullptr;
  auto* table = static_cast<DeviceOptionRecord*>(AllocZeroed(header.count, sizeof(DeviceOptionRecord)));
  if (!table) return nullptr;
  for (DWORD i = 0; i < header.count; ++i) {
    DeviceOptionRecord& r = table[i];
    BYTE option[kOptionRecordSize] = {};
    DWORD at = 0;
    if (RecordOffset(file, header, i, &at)) Vpd_ReadRecord28(file, at, option);
    DWORD nameAt, textAt;
    std::memcpy(&nameAt, option, 4);
    std::memcpy(&textAt, option + 8, 4);
    r.size = sizeof(DeviceOptionRecord);
    Vpd_ReadText(file, nameAt, r.name, sizeof r.name);
    r.index = i;
    // The record is zero-filled, so a text the reader refuses leaves the name empty.
    if (textAt) Vpd_ReadWideText(file, textAt, r.displayName, std::size(r.displayName));
    DWORD slot = 0;
    bool hasSlot = settings && i < dset::kOptionSlotMax;
    r.items = Opt_BuildDeviceOptionItems(file, r.name, model, hasSlot ? &slot : nullptr);
    if (hasSlot) Pdm_Set(settings, Dev_OptionSlot(i), slot);
    if (!r.items) {
      Opt_FreeDeviceOptionTable(table);
      return nullptr;
    }
  }
  table[header.count].size = sizeof(DeviceOptionRecord);
  if (settings)
    Pdm_Set(settings, dset::kOptionSlotCount, header.count < dset::kOptionSlotMax ? header.count : dset::kOptionSlotMax);
  return table;
}

void Opt_FreeDeviceOptionTable(DeviceOptionRecord* table) {
  if (!table) return;
  // Every built record holds its item list and the terminator holds none; a record whose name the
  // file left empty still owns its list, so the walk goes by the lists, not by the names.
  for (DeviceOptionRecord* r = table; r->items; ++r) Free(r->items);
  Free(table);
}
