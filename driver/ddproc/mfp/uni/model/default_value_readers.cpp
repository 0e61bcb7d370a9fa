// Reading section defaults from the model data.
#include "default_value_readers.h"

#include "model_info.h"
#include "private_devmode.h"
#include "vpd_file.h"

#include <win/text.h>

#include <cstring>

namespace {
constexpr size_t kOptionValueAt = 12;
constexpr DWORD kPaperArrangementRecordSize = 148;
}  // namespace

bool Dm_ReadTitleKey(VpdFile* file, const VpdSectionHeader& header, char* key) {
  std::memset(key, 0, kDefaultKeyCapacity);
  VpdStringRecord title;
  if (!Vpd_ReadStringRecord(file, header.titleOffset, &title)) return false;
  // The text is cut to the capacity; a key that fills it (127 characters or more) is refused and
  // leaves nothing behind.
  if (!Vpd_ReadText(file, title.keyOffset, key, kDefaultKeyCapacity)) return false;
  if (key[kDefaultKeyCapacity - 2] != 0) {
    std::memset(key, 0, kDefaultKeyCapacity);
    return false;
  }
  return key[0] != 0;
}

bool Dm_ReadDefaultKey(VpdFile* file, const char* section, char* key) {
  if (!key) return false;
  VpdSectionHeader header;
  if (Vpd_OpenSectionHeader(file, section, &header)) return Dm_ReadTitleKey(file, header, key);
  std::memset(key, 0, kDefaultKeyCapacity);
  return false;
}

bool Dm_ReadOptionDefault(VpdFile* file, const char* section, DWORD recordSize, LONG* value) {
  VpdSectionHeader header;
  if (!value || recordSize < kOptionValueAt + 4 || !Vpd_OpenSectionHeader(file, section, &header) ||
      header.titleOffset == 0)
    return false;
  // Only the record's head up to the value is read: whether a record of any size reads (at least
  // its first byte lies in the file) and the zero fill past the end do not depend on the bytes
  // behind it.
  BYTE head[kOptionValueAt + sizeof *value];
  if (!Vpd_ReadRecord(file, header.titleOffset, head, sizeof head)) return false;
  std::memcpy(value, head + kOptionValueAt, sizeof *value);
  return true;
}

bool Dm_ReadRangeDefault(VpdFile* file, const char* section, LONG* value) {
  DWORD at = Vpd_FindSection(file, section);
  VpdRange range;
  if (!value || at == 0 || at > 0xFFFFFFFFu - (kVpdEntrySize + sizeof(VpdSectionHeader)) ||
      !Vpd_ReadRangeRecord(file, at + kVpdEntrySize + sizeof(VpdSectionHeader), &range))
    return false;
  *value = range.defaultValue;
  return true;
}

BYTE* Dm_FindDefaultItem(VpdFile* file, const char* section, const OptionList& list) {
  char key[kDefaultKeyCapacity];
  if (!list.first || !Dm_ReadDefaultKey(file, section, key)) return nullptr;
  return Opt_FindByKey(list, key);
}

void Dm_DefaultOptionByte(VpdFile* file, const char* section, const OptionList& list, BYTE* out) {
  if (BYTE* item = Dm_FindDefaultItem(file, section, list); item && out)
    *out = static_cast<BYTE>(Opt_ItemValue(item));
}

BOOL Dm_DefaultOptionWord(VpdFile* file, const char* section, const OptionList& list, WORD* out,
                          char16_t* text) {
  BYTE* item = Dm_FindDefaultItem(file, section, list);
  if (!item) return FALSE;
  if (out) *out = static_cast<WORD>(Opt_ItemValue(item));
  if (text) {
    char16_t display[option_field::kTextChars + 1] = {};
    if (Opt_ItemSize(item) >= option_field::kText + 2 * option_field::kTextChars)
      Opt_GetWide(item, option_field::kText, option_field::kTextChars, display, std::size(display));
    for (size_t i = 0; i < kDefaultTextUnits; ++i) text[i] = 0;
    for (size_t i = 0; i < kDefaultTextUnits && display[i]; ++i) text[i] = display[i];
  }
  return TRUE;
}

void Dm_DefaultLocation(VpdFile* file, const char* section, const OptionList& list, BYTE* dm) {
  bool overlay = win::StrEqualNoCase(section, "OvlForm_Location");
  bool profile = win::StrEqualNoCase(section, "Prof_Location");
  if (!dm || (!overlay && !profile)) return;
  BYTE* item = Dm_FindDefaultItem(file, section, list);
  if (!item) return;
  DWORD value = static_cast<DWORD>(Opt_ItemValue(item));
  if (overlay) {
    Pdm_Set(dm, pdm::kOverlayFormLocation, value);
    return;
  }
  for (uint16_t slot : pdm::kLocatedProfileSlots) Pdm_Set(dm, Pdm_ProfileField(slot, pdm::profile::kLocation), value);
}

void Dm_DefaultPaperArrangement(VpdFile* file, const ModelInfo* model, BYTE* dm) {
  if (!model || !dm || !model->PaperArrangement || !model->PaperArrangementList.items) return;
  LONG value = 0;
  if (Dm_ReadOptionDefault(file, "PaperArrangement", kPaperArrangementRecordSize, &value) && value != 0)
    Pdm_Set(dm, pdm::kPaperArrangement, static_cast<BYTE>(value));
}
