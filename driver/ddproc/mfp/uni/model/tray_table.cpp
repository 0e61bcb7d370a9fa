// The input-tray table: built-in rows, the model's bins and texts, tray-key lists and the per-tray
// slots of the private DEVMODE template.
#include "tray_table.h"

#include "folded_name_table.h"
#include "model_info.h"
#include "option_item.h"
#include "vpd_file.h"

#include <win/text.h>

#include <array>
#include <cstring>
#include <string_view>

// Resolves tray keys and per-column option keys to paper-bin numbers through one mutable,
// process-wide table. Tray_RestoreTable puts the built-in rows back, Tray_SetFromModelData then
// overwrites bins and texts, and the look-ups read whatever the table holds at that moment. Keys
// stay constant, so an index built once from the built-in rows serves every later state of the
// table. Tray_LoadKeyList and Tray_FillDevmodeTraySlots copy bins out by value, so they must run
// after the model's bins are stored.
const TrayColumn kTrayColumnTable[kTrayColumns] = {
    {"FCoverTray", &ModelInfo::FCoverTrayList, 0x1},
    {"BCoverTray", &ModelInfo::BCoverTrayList, 0x2},
    {"SeparatePageTray", &ModelInfo::SeparatePageTrayList, 0x4},
    {"OHPIntTray", &ModelInfo::OHPIntTrayList, 0x8},
    {"PIFrontCover", &ModelInfo::PIFrontCoverList, 0x10},
    {"PIBackCover", &ModelInfo::PIBackCoverList, 0x20},
    {"PerPageListPaperSrc", &ModelInfo::PerPageListPaperSrcList, 0x40},
};

namespace {

// A null entry in `columns` means that the column does not offer this tray; its key in the table
// then stays empty and is not indexed.
struct BuiltinTray {
  const char* key;
  SHORT bin;
  const char* columns[kTrayColumns];
};

// Row order matters: Tray_AutoBin reads row 0. That row has no column keys, so a column look-up
// cannot return it.
constexpr BuiltinTray kBuiltinTrays[kInputTrayRows] = {
    {"InTrayAuto", 0x0007, {}},
    {"SAMEASBODY", 0x7FFF, {"FCover_Auto", "BCover_Auto", "SPage_Auto", nullptr, nullptr, nullptr, "PPSTraySameAsBody"}},
    {"InTray1", 0x0101, {"FCover_Tray1", "BCover_Tray1", "SPage_Tray1", "OHPInt_Tray1", nullptr, nullptr, "PPSTray1"}},
    {"InTray2", 0x0102, {"FCover_Tray2", "BCover_Tray2", "SPage_Tray2", "OHPInt_Tray2", nullptr, nullptr, "PPSTray2"}},
    {"InTray3", 0x0103, {"FCover_Tray3", "BCover_Tray3", "SPage_Tray3", "OHPInt_Tray3", nullptr, nullptr, "PPSTray3"}},
    {"InTray4", 0x0104, {"FCover_Tray4", "BCover_Tray4", "SPage_Tray4", "OHPInt_Tray4", nullptr, nullptr, "PPSTray4"}},
    {"InTray5", 0x0105, {"FCover_Tray5", "BCover_Tray5", "SPage_Tray5", "OHPInt_Tray5", nullptr, nullptr, "PPSTray5"}},
    {"InTrayManual", 0x0004, {"FCover_Manual", "BCover_Manual", "SPage_Manual", "OHPInt_Manual", nullptr, nullptr, "PPSMANUAL"}},
    {"PITray1", 0x03E9, {nullptr, nullptr, nullptr, nullptr, "PIFTray1", "PIBTray1", "PPSPITray1"}},
    {"PITray2", 0x03EA, {nullptr, nullptr, nullptr, nullptr, "PIFTray2", "PIBTray2", "PPSPITray2"}},
    {"InTrayLCT", 0x03E8, {"FCover_LCT", "BCover_LCT", nullptr, "OHPInt_LCT", nullptr, nullptr, "PPSLCT"}},
};

using Table = std::array<InputTrayRow, kInputTrayRows + 1>;

void Fill(Table& t) {
  // Clears the texts, the absent column keys and the extra last row, which the loop below does not
  // reach and which ends the table.
  std::memset(t.data(), 0, sizeof(Table));
  for (size_t i = 0; i < kInputTrayRows; ++i) {
    win::StrCopy(t[i].key, sizeof t[i].key, kBuiltinTrays[i].key);
    t[i].bin = kBuiltinTrays[i].bin;
    for (size_t c = 0; c < kTrayColumns; ++c)
      if (kBuiltinTrays[i].columns[c])
        win::StrCopy(t[i].columnKeys[c], sizeof t[i].columnKeys[c], kBuiltinTrays[i].columns[c]);
  }
}

// The built-in contents, made once: restoring the table is one copy.
const Table& BuiltinTable() {
  static const Table table = [] {
    Table t;
    Fill(t);
    return t;
  }();
  return table;
}

Table& TheTable() {
  // The live copy starts with the built-in contents, so look-ups work even before the first
  // Tray_RestoreTable.
  static Table table = BuiltinTable();
  return table;
}

// Rows by their keys (folded as keys compare), made once from the built-in rows. The load writes
// a row's bin and text and never its keys, so the row found here is the first one a walk of the
// table would find.
struct RowIndex {
  // The values are row numbers, not pointers or bins, so they remain right when the table is
  // restored or a bin changes.
  FoldedNameTable<size_t> byTrayKey;
  std::array<FoldedNameTable<size_t>, kTrayColumns> byColumnKey;
};

const RowIndex& Rows() {
  static const RowIndex index = [] {
    RowIndex built;
    for (size_t i = 0; i < kInputTrayRows; ++i) {
      built.byTrayKey.Insert(kBuiltinTrays[i].key, i);
      for (size_t c = 0; c < kTrayColumns; ++c)
        if (kBuiltinTrays[i].columns[c]) built.byColumnKey[c].Insert(kBuiltinTrays[i].columns[c], i);
    }
    return built;
  }();
  return index;
}

// The row of a key in a look-up of Rows(), or null.
InputTrayRow* RowOf(const FoldedNameTable<size_t>& byKey, std::string_view key) {
  // The number found is applied to the live table, so the caller sees the bin last loaded rather
  // than the built-in one.
  const size_t* row = byKey.Find(key);
  return row ? Tray_Table() + *row : nullptr;
}

// The first row whose key in column `c` equals the option key, or null.
const InputTrayRow* FindRowByColumn(size_t c, std::string_view optionKey) {
  return RowOf(Rows().byColumnKey[c], optionKey);
}

// Per-tray slots of the private DEVMODE template.
namespace slot {
// Slot k starts at 180 + 45 * k: slot 0 at 180, slot 9 at 585. The block ends before byte 630, so
// the template must be at least that long.
constexpr size_t kBlock = 180, kSize = 45, kCount = 10;
constexpr size_t kKey = 0, kBin = 32, kMediaType = 36, kWeight = 38, kColor = 42, kPrePunched = 44;
constexpr size_t kTemplateMediaType = 130, kTemplateWeight = 173, kTemplateColor = 177,
                 kTemplatePrePunched = 179;
}  // namespace slot

}  // namespace

InputTrayRow* Tray_Table() { return TheTable().data(); }
void Tray_RestoreTable() { TheTable() = BuiltinTable(); }
LONG Tray_AutoBin() { return Tray_Table()[0].bin; }

int Tray_ColumnOfSection(const char* section) {
  if (!section) return -1;
  for (size_t c = 0; c < kTrayColumns; ++c)
    if (Vpd_TextEqualNoCase(section, kTrayColumnTable[c].section)) return static_cast<int>(c);
  return -1;
}

// On failure `*value` is left untouched, so a caller may preset a fallback; `value` may be null to
// test only whether the key exists.
BOOL Tray_FindBinByColumn(const char* columnSection, const char* optionKey, LONG* value) {
  int c = Tray_ColumnOfSection(columnSection);
  if (c < 0 || !optionKey || !*optionKey) return FALSE;
  const InputTrayRow* row = FindRowByColumn(static_cast<size_t>(c), optionKey);
  if (!row) return FALSE;
  if (value) *value = row->bin;
  return TRUE;
}

// An unknown tray key is ignored and adds no row. `text128` must have 128 readable bytes, since
// the whole field is copied whatever the text's length.
void Tray_SetFromModelData(const char* trayKey, DWORD bin, const char* text128) {
  if (!trayKey || !*trayKey) return;
  InputTrayRow* row = RowOf(Rows().byTrayKey, trayKey);
  if (!row) return;
  // For example, 0x00010102 is stored as 0x0102, while 0x8001 becomes -32767 and stays negative
  // when widened to LONG.
  row->bin = static_cast<SHORT>(static_cast<WORD>(bin));
  std::memcpy(row->text, text128, sizeof row->text);
}

void Tray_CopyText(const InputTrayRow& row, char* dst, size_t capacity) {
  Opt_GetChars(reinterpret_cast<const BYTE*>(row.text), 0, sizeof row.text, dst, capacity);
}

// Every early return leaves the model's list as it was; the new list is assigned only at the end.
void Tray_LoadKeyList(VpdFile* file, ModelInfo& model, int column) {
  if (column < 0 || column >= static_cast<int>(kTrayColumns) || !file) return;
  const TrayColumn& col = kTrayColumnTable[column];
  VpdSectionHeader header{};
  // The count comes from the file, so it is checked against the index before it sizes an
  // allocation and bounds the loop.
  if (!Vpd_OpenSectionHeader(file, col.section, &header) || !Mdl_CountFitsIndex(file, header)) return;
  ModelList list{};
  if (!Mdl_AllocList(list, header.count, kTrayKeyItemSize)) return;
  for (DWORD i = 0; i < header.count; ++i) {
    // The list is zero-filled: key and text are read straight into their fields.
    BYTE* item = Mdl_ListItem(list, i);
    Opt_SetU32(item, option_field::kSize, kTrayKeyItemSize);
    // The index is an array of 4-byte record offsets: entry 3 lies at indexOffset + 12. An offset
    // of 0 means no record.
    const DWORD at = Vpd_U32At(file, header.indexOffset + 4 * i);
    BYTE raw[sizeof(VpdStringRecord)];
    // The result may point into `raw`, so `record` must not be used beyond this pass of the loop.
    const BYTE* record = at ? Vpd_RecordAt(file, at, sizeof raw, raw) : nullptr;
    const DWORD keyOffset = record ? Opt_GetU32(record, offsetof(VpdStringRecord, keyOffset)) : 0;
    // The first entry without a record or key ends the filling, but the list is still stored;
    // items after this one stay zero-filled.
    if (!keyOffset) break;
    char* key = reinterpret_cast<char*>(item + option_field::kKey);
    Vpd_ReadText(file, keyOffset, key, option_field::kKeyChars);
    if (const DWORD textOffset = Opt_GetU32(record, offsetof(VpdStringRecord, textOffset)))
      Vpd_ReadWideTextToField(file, textOffset, item + option_field::kText, option_field::kTextChars);
    const std::string_view optionKey(key);
    // A key that is empty or unknown to the column still gets an item, with bin 0.
    const InputTrayRow* row = optionKey.empty() ? nullptr : FindRowByColumn(static_cast<size_t>(column), optionKey);
    // The key already sits in the item, so the head is written around it.
    Opt_WriteHeadAroundKey(item, kTrayKeyItemSize, row ? row->bin : 0, kOptionKind);
  }
  model.*col.list = list;
}

// Fails when the section has no title, the title is empty, or no row has that key in the column.
BOOL Tray_DefaultBinForColumn(VpdFile* file, const char* columnSection, LONG* value) {
  char key[32] = {};
  if (!Vpd_ReadSectionTitle(file, columnSection, key, sizeof key) || !key[0]) return FALSE;
  return Tray_FindBinByColumn(columnSection, key, value);
}

void Tray_FillDevmodeTraySlots(const ModelInfo& model, BYTE* t) {
  if (!t) return;
  const OptionList trays = Mdl_ListView(model.InTrayList);
  const LONG autoBin = Tray_AutoBin();
  size_t k = 0;
  for (BYTE* item = Opt_FirstItem(trays); item && k < slot::kCount; item = Opt_NextItem(trays, item)) {
    // The automatic tray takes no slot, and `k` advances only for trays written, so slots stay
    // contiguous: with bins 7, 0x101 and 0x102, the last two fill slots 0 and 1, at 180 and 225.
    if (Opt_ItemValue(item) == autoBin) continue;
    BYTE* s = t + slot::kBlock + slot::kSize * k++;
    std::memcpy(s + slot::kKey, Opt_ItemKey(item), 32);
    // The copy takes all 32 key bytes, so the last is forced to zero to keep the slot's key
    // terminated.
    s[slot::kKey + 31] = 0;
    Opt_SetU32(s, slot::kBin, static_cast<DWORD>(Opt_ItemValue(item)));
    // Each slot takes its media settings from the template's own fields, which lie below the slot
    // block and are not altered by this loop. Slots beyond the last tray keep their previous
    // contents.
    Opt_SetU16(s, slot::kMediaType, Opt_GetU16(t, slot::kTemplateMediaType));
    Opt_SetU16(s, slot::kWeight, Opt_GetU16(t, slot::kTemplateWeight));
    Opt_SetU16(s, slot::kColor, Opt_GetU16(t, slot::kTemplateColor));
    s[slot::kPrePunched] = t[slot::kTemplatePrePunched];
  }
}
