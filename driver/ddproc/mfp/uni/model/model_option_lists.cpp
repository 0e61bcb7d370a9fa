// Model-data option lists: the section table and the common loader.
#include "model_option_lists.h"

#include "folded_name_table.h"
#include "model_info.h"
#include "option_item.h"
#include "paper_records.h"
#include "vpd_file.h"

#include <cstring>
#include <string_view>

namespace {

enum class Record : BYTE { kString, kStandard, kTray, kNumbers, kResolution };
enum class Stop : BYTE {
  kKeyOrTable,  // at a zero key offset, or a zero record offset in the index table
  kKeyOnly,     // only at a zero key offset
  kNever,       // read every record
};
enum class Extra : BYTE {
  kNone, kDensity, kInTray, kResolution, kTabPaper, kCollate, kLastDigit, kZeroValue,
  kColorMode, kColorModeFlags, kCustomMedia, kEasySetIcon, kJobRetentionEnd,
};

struct ListSection {
  const char* section;
  ModelList ModelInfo::*list;
  Record record;
  DWORD itemSize;
  DWORD textChars;     // wide display text at 48 (0: none)
  DWORD text2At;       // char[128] copied from the record's text2 (0: none)
  bool kind;           // kind word in every filled item
  bool finalSize;      // the terminator's size is set
  Stop stop;
  Extra extra;
};

using MI = ModelInfo;
constexpr Record S = Record::kString, STD = Record::kStandard, TRAY = Record::kTray;
constexpr Stop KEY_OR_TABLE = Stop::kKeyOrTable;

constexpr ListSection kSections[] = {
    {"NME_Density", &MI::NmeDensityList, S, 144, 48, 0, true, false, KEY_OR_TABLE, Extra::kDensity},
    {"InTray", &MI::InTrayList, TRAY, 256, 32, 0, true, true, Stop::kNever, Extra::kInTray},
    {"OutputTray", &MI::OutputTrayList, STD, 272, 48, 144, true, false, KEY_OR_TABLE, Extra::kNone},
    {"MediaWeight", &MI::MediaWeightList, STD, 1648, list_item::kWeightTextChars, 1520, true, false, KEY_OR_TABLE, Extra::kNone},
    {"MediaColor", &MI::MediaColorList, STD, 240, 32, 112, true, false, KEY_OR_TABLE, Extra::kNone},
    {"Resolution", &MI::ResolutionList, Record::kResolution, 122, 32, 0, true, true, Stop::kNever, Extra::kResolution},
    {"Combination", &MI::CombinationList, STD, 240, 32, 112, false, false, KEY_OR_TABLE, Extra::kNone},
    {"Folding", &MI::FoldingList, STD, 272, 48, 144, false, false, KEY_OR_TABLE, Extra::kNone},
    {"HolePunch", &MI::HolePunchList, STD, 288, 32, 112, true, false, KEY_OR_TABLE, Extra::kNone},
    {"OutputOrder", &MI::OutputOrderList, STD, 240, 32, 112, true, false, KEY_OR_TABLE, Extra::kNone},
    {"PerPageListPrintType", &MI::PerPageListPrintTypeList, STD, 240, 32, 112, true, false, KEY_OR_TABLE, Extra::kNone},
    {"MediaPrePunched", &MI::MediaPrePunchedList, STD, 240, 32, 112, true, false, KEY_OR_TABLE, Extra::kNone},
    {"Staple", &MI::StapleList, STD, 288, 32, 112, true, false, KEY_OR_TABLE, Extra::kNone},
    {"PerPageListStaple", &MI::PerPageListStapleList, STD, 240, 32, 112, true, false, KEY_OR_TABLE, Extra::kNone},
    {"OutputMethod", &MI::OutputMethodList, STD, 272, 48, 144, true, false, KEY_OR_TABLE, Extra::kNone},
    {"JobRetention", &MI::JobRetentionList, STD, 144, 48, 0, true, false, KEY_OR_TABLE, Extra::kJobRetentionEnd},
    {"OvlForm_Location", &MI::OvlFormLocationList, STD, 272, 48, 144, true, false, KEY_OR_TABLE, Extra::kNone},
    {"Prof_Location", &MI::ProfLocationList, STD, 272, 48, 144, true, false, KEY_OR_TABLE, Extra::kNone},
    {"TabPaperPaperSize", &MI::TabPaperPaperSizeList, Record::kNumbers, 156, 48, 0, true, true, Stop::kNever, Extra::kTabPaper},
    {"Collate", &MI::CollateList, TRAY, 180, 0, 0, true, true, Stop::kNever, Extra::kCollate},
    {"OHP_Interleave", &MI::OHPInterleaveList, STD, 272, 48, 144, true, false, KEY_OR_TABLE, Extra::kNone},
    {"PaperArrangement", &MI::PaperArrangementList, STD, 272, 48, 144, true, false, Stop::kKeyOnly, Extra::kNone},
    {"Smoothing_op", &MI::SmoothingList, S, 144, 48, 0, true, false, KEY_OR_TABLE, Extra::kLastDigit},
    {"Thinning_op", &MI::ThinningList, S, 144, 48, 0, true, false, KEY_OR_TABLE, Extra::kLastDigit},
    {"BindingEdge_MFP", &MI::BindingEdgeMfpList, S, 144, 48, 0, true, false, KEY_OR_TABLE, Extra::kZeroValue},
    {"DoubleSides", &MI::DoubleSidesList, STD, 144, 48, 0, true, false, KEY_OR_TABLE, Extra::kNone},
    {"SelectColor", &MI::SelectColorList, STD, 304, 48, 0, true, false, KEY_OR_TABLE, Extra::kColorMode},
    {"SelectColor2", &MI::SelectColorList, Record::kNumbers, 304, 48, 0, false, false, KEY_OR_TABLE, Extra::kColorModeFlags},
    {"CustomMediaType", &MI::CustomMediaTypeList, TRAY, 432, 0, 0, true, true, Stop::kNever, Extra::kCustomMedia},
    {"EasySet_Icon_CB", &MI::EasySetIconList, S, 50, 0, 0, false, false, KEY_OR_TABLE, Extra::kEasySetIcon},
};

constexpr DWORD RecordSize(Record r) {
  switch (r) {
    case Record::kString: return 16;
    case Record::kStandard: return 148;
    case Record::kTray: return 156;
    case Record::kNumbers: return 28;
    case Record::kResolution: return 40;
  }
  return 16;
}
constexpr DWORD kLargestRecord = RecordSize(Record::kTray);

// Offsets inside the records.
constexpr size_t kRecKey = 0, kRecText = 8, kRecValue = 12, kRecStdText2 = 16, kRecTrayFlag = 24,
                 kRecTrayText2 = 28, kRecStringExtra = 12;

// The rows by folded section name, made once: a load costs one look-up per section.
const ListSection* FindSection(const char* name) {
  static const auto index = [] {
    FoldedNameTable<const ListSection*> rows;
    for (const ListSection& s : kSections) rows.Insert(s.section, &s);
    return rows;
  }();
  if (!name) return nullptr;
  const ListSection* const* found = index.Find(name);
  return found ? *found : nullptr;
}

LONG DensityValue(const char* key) {
  if (Vpd_TextEqualNoCase(key, "NME_Density_Dark")) return 3;
  if (Vpd_TextEqualNoCase(key, "NME_Density_Light")) return 1;
  return 2;
}

// The number that starts at the last decimal digit of the key: that digit.
LONG LastDigitValue(const char* key) {
  LONG v = 0;
  for (const char* p = key; *p; ++p)
    if (*p >= '0' && *p <= '9') v = *p - '0';
  return v;
}

// All decimal digits of the key in order, as one number (wrapping as unsigned 32-bit arithmetic).
LONG AllDigitsValue(const char* key) {
  DWORD v = 0;
  for (const char* p = key; *p; ++p)
    if (*p >= '0' && *p <= '9') v = v * 10u + static_cast<DWORD>(*p - '0');
  return static_cast<LONG>(v);
}

void ColorModeFlags(BYTE* item, const BYTE* record) {
  for (size_t j = 0; j < 10; ++j)
    for (size_t bit = 0; bit < 4; ++bit)
      Opt_SetU32(item, list_item::kColorModeFlags + 16 * j + 4 * bit, (record[16 + j] >> bit) & 1u);
}

// Copies a char field of a record into a field of a new (zero-filled) item: at most field - 1
// characters, which is what Opt_SetChars leaves there.
void CopyChars(BYTE* item, size_t at, size_t field, const BYTE* from) {
  std::memcpy(item + at, from, Opt_TextLength(reinterpret_cast<const char*>(from), field - 1));
}

// Fills one item of a new (zero-filled) list from its record. Key and text are read straight into
// their fields.
void FillItem(VpdFile* file, const ListSection& s, ModelInfo& model, BYTE* item, const BYTE* rec,
              DWORD index) {
  if (s.extra == Extra::kInTray) {
    // The tray text always; key, text, value and kind only for a tray the record marks.
    CopyChars(item, list_item::kInTrayText, 128, rec + kRecTrayText2);
    Opt_SetU32(item, option_field::kSize, s.itemSize);
    if (Opt_GetU32(rec, kRecTrayFlag) == 0) return;
  }
  char* key = reinterpret_cast<char*>(item + option_field::kKey);
  if (const DWORD keyOffset = Opt_GetU32(rec, kRecKey))
    Vpd_ReadText(file, keyOffset, key, option_field::kKeyChars);
  const DWORD textOffset = Opt_GetU32(rec, kRecText);
  if (s.textChars && textOffset) Vpd_ReadWideTextToField(file, textOffset, item + option_field::kText, s.textChars);
  LONG value = s.record == Record::kString ? 0 : static_cast<LONG>(Opt_GetU32(rec, kRecValue));

  switch (s.extra) {
    case Extra::kDensity: value = DensityValue(key); break;
    case Extra::kLastDigit: value = LastDigitValue(key); break;
    case Extra::kZeroValue: value = 0; break;
    case Extra::kResolution: value = static_cast<LONG>(index); break;
    case Extra::kEasySetIcon: value = AllDigitsValue(key); break;
    default: break;
  }
  Opt_WriteHeadAroundKey(item, s.itemSize, value, s.kind ? kOptionKind : 0);
  if (s.text2At) {
    const size_t from = s.record == Record::kTray ? kRecTrayText2 : kRecStdText2;
    CopyChars(item, s.text2At, 128, rec + from);
  }

  switch (s.extra) {
    case Extra::kResolution: {
      for (size_t k = 0; k < 3; ++k)
        Opt_SetU16(item, list_item::kResolutionX + 2 * k, static_cast<WORD>(Opt_GetU32(rec, 20 + 4 * k)));
      const DWORD bits = Opt_GetU32(rec, 32);
      Opt_SetU16(item, list_item::kResolutionBits, static_cast<WORD>(bits == 1 || bits == 24 ? bits : 24));
      Opt_SetU16(item, list_item::kResolutionPlanes, Opt_GetU32(rec, 36) == 8 ? 8 : 4);
      break;
    }
    case Extra::kTabPaper:
      for (size_t k = 0; k < 3; ++k)
        Opt_SetU32(item, list_item::kTabPaperWords + 4 * k, Opt_GetU32(rec, 16 + 4 * k));
      break;
    case Extra::kCollate:
      Opt_SetU32(item, list_item::kCollateFlag, Opt_GetU32(rec, kRecTrayFlag));
      CopyChars(item, list_item::kCollateFirst, 64, rec + 28);
      CopyChars(item, list_item::kCollateSecond, 64, rec + 92);
      break;
    case Extra::kColorMode:
    case Extra::kColorModeFlags:
      if (s.extra == Extra::kColorModeFlags) ColorModeFlags(item, rec);
      if (Vpd_TextEqualNoCase(key, "2Color")) model.TwoColorMode = 1;
      break;
    case Extra::kCustomMedia: {
      const MediaTypeRecord* media = Mdl_FindMediaTypeByKey(model, key);
      if (media) {
        Opt_SetWide(item, option_field::kText, 32, media->displayName);
        Opt_SetChars(item, offsetof(MediaTypeRecord, text2), 128, media->text2);
        Opt_SetU32(item, option_field::kValue, static_cast<DWORD>(media->head.value));
      } else {
        Opt_SetU32(item, option_field::kValue, 0);
      }
      break;
    }
    case Extra::kEasySetIcon:
      Opt_SetU16(item, list_item::kEasySetIcon, static_cast<WORD>(Opt_GetU32(rec, kRecStringExtra)));
      break;
    default:
      break;
  }
}

// Builds the list of one table row; false when the section is absent, refused or unallocated.
bool BuildList(VpdFile* file, const ListSection& s, ModelInfo& model, ModelList& out,
               VpdSectionHeader& header) {
  if (!file || !Vpd_OpenSectionHeader(file, s.section, &header)) return false;
  if (!Mdl_CountFitsIndex(file, header)) return false;
  ModelList list{};
  if (!Mdl_AllocList(list, header.count, s.itemSize)) return false;
  const DWORD recordSize = RecordSize(s.record);
  static constexpr BYTE kNoRecord[kLargestRecord] = {};
  BYTE buffer[kLargestRecord];
  for (DWORD i = 0; i < header.count; ++i) {
    const DWORD at = Vpd_U32At(file, header.indexOffset + 4 * i);
    if (s.stop == Stop::kKeyOrTable && at == 0) break;
    const BYTE* rec = at ? Vpd_RecordOrZerosAt(file, at, recordSize, buffer) : kNoRecord;
    if (s.stop != Stop::kNever && Opt_GetU32(rec, kRecKey) == 0) break;
    // Custom media types copy the model's media types; without them the items stay zero.
    if (s.extra == Extra::kCustomMedia && !model.MediaTypeList.items) continue;
    FillItem(file, s, model, Mdl_ListItem(list, i), rec, i);
  }
  BYTE* last = Mdl_ListItem(list, header.count);
  if (s.finalSize) Opt_SetU32(last, option_field::kSize, s.itemSize);
  if (s.extra == Extra::kJobRetentionEnd) Opt_WriteHead(last, s.itemSize, "", 0, kOptionKind);
  out = list;
  return true;
}

}  // namespace

void Mdl_LoadOptionList(VpdFile* file, ModelInfo& model, const char* section) {
  const ListSection* s = FindSection(section);
  if (!s) return;
  ModelList& target = model.*s->list;
  VpdSectionHeader header{};
  if (s->extra == Extra::kColorMode) model.TwoColorMode = 0;
  if (s->extra == Extra::kEasySetIcon) model.EasySetIconCount = 0;
  ModelList built{};
  if (!BuildList(file, *s, model, built, header)) return;
  // A list built again (the colour modes of "SelectColor2") replaces the old one only now that
  // it stands.
  Mdl_FreeList(target);
  target = built;
  if (s->extra == Extra::kEasySetIcon) {
    model.EasySetIconCount = header.count;
    char title[32] = {};
    if (Vpd_ReadSectionTitle(file, s->section, title, sizeof title)) {
      BYTE* icon = Opt_FindByKey(Mdl_ListView(target), title);
      if (icon) model.EasySetDefaultIcon = static_cast<SHORT>(Opt_GetU16(icon, list_item::kEasySetIcon));
    }
  }
}

void Mdl_LoadTrayMediaTypeNames(VpdFile* file, ModelInfo& model) {
  constexpr DWORD kItemSize = 112;
  const OptionList trays = Mdl_ListView(model.InTrayList);
  if (!file || !trays.first) return;
  const DWORD n = Opt_CountItems(trays);
  ModelList list{};
  if (!Mdl_AllocList(list, n, kItemSize)) return;
  for (DWORD i = 0; i < n; ++i) {
    BYTE* item = Mdl_ListItem(list, i);
    std::memcpy(item, Mdl_ListItem(model.InTrayList, i), option_field::kHeadSize);
    Opt_SetU32(item, option_field::kSize, kItemSize);
  }
  Opt_SetU32(Mdl_ListItem(list, n), option_field::kSize, kItemSize);

  VpdSectionEntry entry{};
  VpdSectionHeader header{};
  if (Vpd_OpenSection(file, "MediaTypeList_Tray", &entry, &header)) {
    // The chain is walked for at most as many records as the header counts and the file can hold.
    const DWORD limit = header.count < Vpd_FileSize(file) / sizeof(VpdStringRecord)
                            ? header.count : Vpd_FileSize(file) / sizeof(VpdStringRecord);
    DWORD at = entry.firstRecord;
    for (DWORD r = 0; r < limit && at; ++r) {
      VpdStringRecord record{};
      if (!Vpd_ReadStringRecord(file, at, &record) || record.keyOffset == 0) break;
      at = record.next;
      char key[128] = {};
      if (!Vpd_ReadText(file, record.keyOffset, key, sizeof key) || !key[0]) continue;
      const std::string_view whole(key);
      for (DWORD i = 0; i < n; ++i) {
        BYTE* item = Mdl_ListItem(list, i);
        const std::string_view itemKey(Opt_ItemKey(item), Opt_TextLength(Opt_ItemKey(item), 32));
        if (itemKey.empty() || itemKey.size() >= whole.size() ||
            !Vpd_TextEqualNoCase(itemKey, whole.substr(whole.size() - itemKey.size())))
          continue;
        // The longer key keeps at most 31 characters and its terminator.
        Opt_SetChars(item, option_field::kKey, option_field::kKeyChars, key);
        WCHAR text[32] = {};
        if (record.textOffset) Vpd_ReadWideText(file, record.textOffset, text, 32);
        Opt_SetWide(item, option_field::kText, 32, text);
        break;
      }
    }
  }
  Mdl_FreeList(model.MediaTypeTrayList);
  model.MediaTypeTrayList = list;
}
