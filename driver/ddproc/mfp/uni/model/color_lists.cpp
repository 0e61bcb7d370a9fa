// Reloading the colour lists and the destination lists from the model data.
//
// The key tables give the option value of each profile, colour-matching, grey and halftone key;
// a key is the object prefix ("Text_", "Img_", "Graph_") followed by the name of the row.
#include "color_lists.h"

#include "builtin_option_lists.h"
#include "option_item.h"
#include "vpd_file.h"

#include <win/memory.h>
#include <win/text.h>

#include <array>
#include <cstring>
#include <span>

namespace {

constexpr DWORD kItem = kOptionFormText;  // 144-byte items

struct KeyRow {
  LONG value;
  const char* name;
  unsigned columns;  // bit 0 text, bit 1 image, bit 2 graphics
};
constexpr unsigned kAll = 7, kGraphicsOnly = 4;
constexpr KeyRow kRgbProfileKeys[] = {
    {0, "DeviceRGB", kAll},     {1, "sRGB", kAll},          {128, "AdobeRGB1998", kAll},
    {129, "AppleRGB", kAll},    {130, "CIERGB", kAll},      {131, "ColorMatchRGB", kAll},
    {132, "NTSC1953", kAll},    {133, "PAL", kAll},         {134, "SMPTE_C", kAll},
    {135, "sRGB_MS", kAll},     {136, "WideGamutRGB", kAll}, {137, "SMPTE_240M", kAll},
    {138, "EFIRGB", kAll},      {139, "sRGB_Standard", kAll}, {140, "ProPhotoRGB", kAll},
    {141, "BlueAdjust", kAll},
};
constexpr KeyRow kColorMatchKeys[] = {{0, "Vivid", kAll}, {1, "Photographic", kAll}, {2, "Proof", kAll}, {3, "Match", kAll}};
constexpr KeyRow kGrayKeys[] = {{0, "4Color", kAll}, {1, "BandG", kAll}, {2, "BlackOnly", kAll}};
constexpr KeyRow kHalftoneKeys[] = {
    {0, "UltraDetail", kAll}, {1, "Detail", kAll}, {2, "Smooth", kAll},
    {3, "HalftoneText", kGraphicsOnly}, {4, "HalftoneImage", kGraphicsOnly},
};
constexpr std::span<const KeyRow> kKeyTables[] = {kRgbProfileKeys, kColorMatchKeys, kGrayKeys, kHalftoneKeys};
constexpr const char* kPrefixes[] = {"Text_", "Img_", "Graph_"};

struct SimulationKey {
  const char* key;
  LONG value;
};
constexpr SimulationKey kSimulationKeys[] = {
    {"Simu_None", 0}, {"Simu_SWOP", 1}, {"Simu_Euroscale", 2}, {"Simu_CommercialPress", 3},
    {"Simu_TOYO", 4}, {"Simu_DIC", 5}, {"Simu_JapanColor", 6},
};

enum class ValueRule { Position, KeyTable, Simulation };
struct ColorSection {
  const char* section;
  DWORD room;  // items, including the empty one that ends the list
  ValueRule rule;
  int table;   // KeyTable: which key table
  int column;  // KeyTable: which key column
  const char* shortList;  // the profile lists' short form, or null
};
// The colour sections in the order the loader reads them.
constexpr ColorSection kColorSections[] = {
    {"RGBProf", 3, ValueRule::Position, 0, 0, nullptr},
    {"Text_RGBProf", 17, ValueRule::KeyTable, 0, 0, kTextRgbShortList},
    {"Text_RGBColorMatch", 5, ValueRule::KeyTable, 1, 0, nullptr},
    {"Text_RGBGray", 4, ValueRule::KeyTable, 2, 0, nullptr},
    {"Text_Halftone", 4, ValueRule::KeyTable, 3, 0, nullptr},
    {"Img_RGBProf", 17, ValueRule::KeyTable, 0, 1, kImageRgbShortList},
    {"Img_RGBColorMatch", 5, ValueRule::KeyTable, 1, 1, nullptr},
    {"Img_RGBGray", 4, ValueRule::KeyTable, 2, 1, nullptr},
    {"Img_Halftone", 4, ValueRule::KeyTable, 3, 1, nullptr},
    {"Graph_RGBProf", 17, ValueRule::KeyTable, 0, 2, kGraphicsRgbShortList},
    {"Graph_RGBColorMatch", 5, ValueRule::KeyTable, 1, 2, nullptr},
    {"Graph_RGBGray", 4, ValueRule::KeyTable, 2, 2, nullptr},
    {"Graph_Halftone", 6, ValueRule::KeyTable, 3, 2, nullptr},
    {"SimulationProf", 8, ValueRule::Simulation, 0, 0, nullptr},
    {"DestinationProf", 2, ValueRule::Position, 0, 0, nullptr},
    {"Simu_CMYKGray", 4, ValueRule::Position, 0, 0, nullptr},
};
constexpr DWORD kShortRoom = 3;

// A record's key, and its display text as far as an item's text field takes it.
struct Record {
  char key[128];
  char16_t text[option_field::kTextChars];
};

// Record i of the section by its index entry; false ends the section (a key offset or an index
// table of 0, or a read past the file). A text the reader refuses reads as empty.
bool ReadRecord(VpdFile* file, const VpdSectionHeader& header, DWORD i, Record* r) {
  DWORD at = 0;
  VpdStringRecord record;
  if (header.indexOffset == 0 || !Vpd_ReadDword(file, header.indexOffset + 4 * i, &at) ||
      !Vpd_ReadStringRecord(file, at, &record) || record.keyOffset == 0)
    return false;
  r->key[0] = 0;
  r->text[0] = 0;
  Vpd_ReadText(file, record.keyOffset, r->key, sizeof r->key);
  if (record.textOffset) Vpd_ReadWideText(file, record.textOffset, r->text, std::size(r->text));
  return true;
}

void WriteItem(BYTE* item, const char* key, LONG value, const char16_t* text) {
  std::memset(item, 0, kItem);
  Opt_WriteHead(item, kItem, key, value, kOptionKind);
  Opt_SetWide(item, option_field::kText, option_field::kTextChars, text);
}

void Clear(BYTE* list, DWORD room) {
  if (list) std::memset(list, 0, static_cast<size_t>(room) * kItem);
}

LONG ValueOf(const ColorSection& s, const Record& r, DWORD position) {
  if (s.rule == ValueRule::Position) return static_cast<LONG>(position);
  LONG v = Mdl_ColorKeyValue(s.table, s.column, r.key);
  return v < 0 ? 0 : v;
}

// The built-in list and short list of each colour section, looked up once: the lists keep their
// addresses for the life of the process.
struct SectionLists {
  BYTE* list;
  BYTE* shortList;
};
const SectionLists& ListsOf(size_t section) {
  static const auto lists = [] {
    std::array<SectionLists, std::size(kColorSections)> found{};
    for (size_t i = 0; i < found.size(); ++i)
      found[i] = {Opt_BuiltinList(kColorSections[i].section),
                  kColorSections[i].shortList ? Opt_BuiltinList(kColorSections[i].shortList) : nullptr};
    return found;
  }();
  return lists[section];
}

void LoadSection(VpdFile* file, size_t index) {
  const ColorSection& s = kColorSections[index];
  BYTE* list = ListsOf(index).list;
  BYTE* shortList = ListsOf(index).shortList;
  VpdSectionHeader header;
  if (!list || !Vpd_OpenSectionHeader(file, s.section, &header)) {
    // Without its section the graphics profile list is left empty; the others keep theirs.
    if (list && std::strcmp(s.section, "Graph_RGBProf") == 0) {
      Clear(list, s.room);
      Clear(shortList, kShortRoom);
    }
    return;
  }
  Clear(list, s.room);
  Clear(shortList, kShortRoom);
  DWORD next = 0;  // position of the next item
  DWORD count = Vpd_BoundCount(file, header.indexOffset, 4, header.count);
  for (DWORD i = 0; i < count && next + 1 < s.room; ++i) {
    Record r;
    if (!ReadRecord(file, header, i, &r)) break;
    if (s.rule == ValueRule::Simulation) {
      const SimulationKey* known = nullptr;
      for (const SimulationKey& k : kSimulationKeys)
        if (Vpd_TextEqualNoCase(k.key, r.key)) known = &k;
      if (!known) continue;
      WriteItem(list + kItem * next++, r.key, known->value, r.text);
      continue;
    }
    LONG value = ValueOf(s, r, i);
    WriteItem(list + kItem * next++, r.key, value, r.text);
    if (shortList && i < kShortRoom - 1) WriteItem(shortList + kItem * i, r.key, value, r.text);
  }
}

struct DestinationSection {
  DWORD which;
  const char* section;
};
constexpr DestinationSection kDestinations[] = {{1, "Text_Destination"}, {2, "Img_Destination"}, {4, "Graph_Destination"}};
constexpr DWORD kDestinationRoom = 2;

}  // namespace

LONG Mdl_ColorKeyValue(int table, int column, const char* key) {
  if (table < 0 || table >= static_cast<int>(std::size(kKeyTables)) || column < 0 || column > 2 || !key) return -1;
  // The key is the column's prefix followed by a row's name, both without regard to case.
  const char* prefix = kPrefixes[column];
  const size_t prefixLength = std::strlen(prefix);
  if (!win::FieldEqualNoCase(key, prefixLength, prefix, prefixLength)) return -1;
  for (const KeyRow& row : kKeyTables[table]) {
    if (!(row.columns & (1u << column))) continue;
    if (Vpd_TextEqualNoCase(key + prefixLength, row.name)) return row.value;
  }
  return -1;
}

void Mdl_LoadColorLists(VpdFile* file) {
  for (size_t i = 0; i < std::size(kColorSections); ++i) LoadSection(file, i);
}

BOOL Mdl_LoadDestinationList(VpdFile* file, DWORD which) {
  const DestinationSection* d = nullptr;
  for (const DestinationSection& candidate : kDestinations)
    if (candidate.which == which) d = &candidate;
  BYTE* list = d ? Opt_BuiltinList(d->section) : nullptr;
  if (!list) return FALSE;
  // The built-in items, kept while the list is rewritten.
  BYTE builtin[kDestinationRoom * kItem];
  std::memcpy(builtin, list, sizeof builtin);
  VpdSectionHeader header;
  if (!Vpd_OpenSectionHeader(file, d->section, &header)) return FALSE;
  Clear(list, kDestinationRoom);
  DWORD count = Vpd_BoundCount(file, header.indexOffset, 4, header.count);
  for (DWORD i = 0; i < count && i + 1 < kDestinationRoom; ++i) {
    Record r;
    if (!ReadRecord(file, header, i, &r)) break;
    for (DWORD b = 0; b < kDestinationRoom; ++b) {
      const BYTE* item = builtin + kItem * b;
      if (Opt_ItemKeyEmpty(item) || !Opt_ItemKeyEquals(item, r.key)) continue;
      char16_t builtinText[option_field::kTextChars + 1] = {};
      Opt_GetWide(item, option_field::kText, option_field::kTextChars, builtinText, std::size(builtinText));
      WriteItem(list + kItem * i, Opt_ItemKey(item), Opt_ItemValue(item), r.text[0] ? r.text : builtinText);
      break;
    }
  }
  return TRUE;
}
