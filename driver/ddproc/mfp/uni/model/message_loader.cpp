// Loading the message texts along the chain of the section's string records.
#include "message_loader.h"

#include "message_buffer.h"
#include "string_record_chain.h"
#include "vpd_file.h"

#include <win/text.h>

// Walks the section's record chain and copies each text into the slot numbered by its key, so a
// later record with the same number replaces the earlier one. The caller keeps the buffer locked
// throughout.
BOOL Mdl_LoadMessages(VpdFile* file, const char* section, WCHAR* buffer, DWORD slotLength) {
  VpdSectionEntry entry;
  VpdSectionHeader header;
  if (!buffer || slotLength == 0 || !Vpd_OpenSection(file, section, &entry, &header)) return FALSE;
  Mdl_ForEachChainedRecord(file, entry, header, [&](const VpdStringRecord& record) {
    char key[32] = {};
    Vpd_ReadText(file, record.keyOffset, key, sizeof key);
    int32_t slot = Vpd_ParseNumberInText(key);
    if (slot < 0 || static_cast<DWORD>(slot) >= kMessageSlotCount) return;
    // Zeroed for each record, so one without a text empties its slot.
    char16_t text[kVpdMaxText] = {};
    if (record.textOffset) Vpd_ReadWideText(file, record.textOffset, text, kVpdMaxText);
    win::StrCopy(buffer + static_cast<size_t>(slot) * slotLength, slotLength, text);
  });
  return TRUE;
}
