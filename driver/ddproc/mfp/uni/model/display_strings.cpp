// The built-in display-text tables, held as data, and their loader.
#include "display_strings.h"

#include "folded_name_table.h"
#include "string_record_chain.h"
#include "vpd_file.h"

#include <win/text.h>

#include <algorithm>
#include <cstring>
#include <span>

namespace {

struct RowSpec {
  const char* key;
  LONG firstId;
};

constexpr RowSpec kCommonRows[] = {
    {"ViewPrinter", 1130}, {"ViewPaper", 1130}, {"ViewCover", 1130}, {"ViewOverlay", 1130},
    {"ViewWatermark", 1130}, {"ViewQuality", 1130}, {"PrinterInfoBT", 1201}, {"EasySet", 1131},
    {"EasySetDefaults", -1}, {"EasySetUntitled", -1}, {"SaveEasySet", 1133}, {"EditEasySet", 1134},
    {"OK", 1}, {"Cancel", 2}, {"Default", 1032}, {"Help", 9},
};
constexpr LONG kColorSettingDialogs[] = {122, 123, 124, 125, 128, 2505, 2506, 2507, 2508, 2529, 2530, 2589, 2590};
constexpr RowSpec kColorSettingRows[] = {
    {"Dlg_ColorSetting", 0}, {"RGBProf", 1632}, {"Text", 1506}, {"Text_RGBProf", 1507},
    {"Text_RGBColorMatch", 1465}, {"Text_RGBGray", 1466}, {"Text_Halftone", 1467},
    {"Text_Destination", 1589}, {"Image", 1501}, {"Img_RGBProf", 1502}, {"Img_RGBColorMatch", 1468},
    {"Img_RGBGray", 1469}, {"Img_Halftone", 1471}, {"Img_Destination", 1597}, {"Graphics", 1473},
    {"Graph_MatchText", 1475}, {"Graph_MatchImage", 1477}, {"Graph_RGBProf", 1511},
    {"Graph_RGBColorMatch", 1514}, {"Graph_RGBGray", 1517}, {"Graph_Halftone", 1520},
    {"Graph_Destination", 1582}, {"PSProfile", 1523}, {"SimulationProf", 1398},
    {"MatchPaperColor", 1526}, {"Simu_CMYKGray", 1625}, {"PSProfile2", 1630},
    {"DestinationProf", 1408}, {"Profile_Download", 1393}, {"ManageProfile", 1528},
    {"Text_Edge", 2510}, {"Img_Edge", 2509}, {"Graph_Edge", 2511},
};
constexpr RowSpec kTraySettingRows[] = {
    {"Dlg_PaperSourceTraySetting", 155}, {"MediaType_Info", 1845}, {"MediaTypeList_Tray", -1},
    {"MediaTypeList_Size", -1}, {"MediaTypeList_Orient", -1}, {"MediaTypeList_Type", -1},
    {"MediaTypeList_Weight", -1}, {"MediaTypeList_Color", -1}, {"MediaTypeList_Hole", -1},
    {"MediaType_Size", 1859}, {"MediaType_Orientation", 1861}, {"MediaType_Paper", 1005},
    {"MediaType_Weight", 1084}, {"MediaType_Color", 1089}, {"MediaType_Hole", 1097},
};
struct CaptionSpec {
  const char16_t* text;
  const char* key;
};
constexpr CaptionSpec kCaptions[] = {
    {u"Tray", "MediaTypeList_Tray"},     {u"Size", "MediaTypeList_Size"},
    {u"Orientation", "MediaTypeList_Orient"}, {u"Type", "MediaTypeList_Type"},
    {u"Weight", "MediaTypeList_Weight"}, {u"Color", "MediaTypeList_Color"},
    {u"Hole", "MediaTypeList_Hole"},
};

void Restore(std::span<DisplayStringRecord> table, std::span<const RowSpec> rows) {
  std::memset(table.data(), 0, table.size_bytes());
  for (size_t i = 0; i < rows.size(); ++i) {
    table[i].ids[0] = rows[i].firstId;
    win::StrCopy(table[i].key, sizeof table[i].key, rows[i].key);
  }
}

// Every table and caption as the row tables lay them out.
struct DisplayStrings {
  DisplayStringRecord common[std::size(kCommonRows) + 1];
  DisplayStringRecord colorSetting[std::size(kColorSettingRows) + 1];
  DisplayStringRecord traySetting[std::size(kTraySettingRows) + 1];
  MediaColumnCaption captions[std::size(kCaptions) + 1];
};

void LayOut(DisplayStrings& d) {
  Restore(d.common, kCommonRows);
  Restore(d.colorSetting, kColorSettingRows);
  std::copy(std::begin(kColorSettingDialogs), std::end(kColorSettingDialogs), d.colorSetting[0].ids);
  Restore(d.traySetting, kTraySettingRows);
  std::memset(d.captions, 0, sizeof d.captions);
  for (size_t i = 0; i < std::size(kCaptions); ++i) {
    win::StrCopy(d.captions[i].text, std::size(d.captions[i].text), kCaptions[i].text);
    win::StrCopy(d.captions[i].key, sizeof d.captions[i].key, kCaptions[i].key);
  }
}

// The built-in contents depend on the row tables alone: laid out once, copied at every attach.
const DisplayStrings& Builtin() {
  static const DisplayStrings builtin = [] {
    DisplayStrings d;
    LayOut(d);
    return d;
  }();
  return builtin;
}

DisplayStrings g_strings;

// The first row of each key in a built-in table, made once from the row tables (the keys the
// tables always hold): a record finds its row with one look-up instead of a comparison per row.
using RowIndex = FoldedNameTable<uint8_t>;
RowIndex IndexRows(std::span<const RowSpec> rows) {
  RowIndex index;
  for (size_t i = 0; i < rows.size(); ++i) index.Insert(rows[i].key, static_cast<uint8_t>(i));
  return index;
}
const RowIndex* RowIndexOf(const DisplayStringRecord* table) {
  static const RowIndex common = IndexRows(kCommonRows), colorSetting = IndexRows(kColorSettingRows),
                        traySetting = IndexRows(kTraySettingRows);
  if (table == g_strings.common) return &common;
  if (table == g_strings.colorSetting) return &colorSetting;
  if (table == g_strings.traySetting) return &traySetting;
  return nullptr;
}

// The first row whose key equals `key` without regard to case, or null; any other table than the
// built-in ones is searched row by row.
DisplayStringRecord* FindRow(DisplayStringRecord* table, const char* key, size_t keyField) {
  if (const RowIndex* index = RowIndexOf(table)) {
    const uint8_t* row = index->Find(key);
    return row ? table + *row : nullptr;
  }
  for (DisplayStringRecord* row = table; row->key[0]; ++row)
    if (win::FieldEqualNoCase(row->key, sizeof row->key, key, keyField)) return row;
  return nullptr;
}

}  // namespace

DisplayStringRecord* Mdl_DisplayTable(DisplayTable which) {
  switch (which) {
    case DisplayTable::Common: return g_strings.common;
    case DisplayTable::ColorSetting: return g_strings.colorSetting;
    case DisplayTable::TraySetting: return g_strings.traySetting;
  }
  return nullptr;
}

MediaColumnCaption* Mdl_MediaColumnCaptions() { return g_strings.captions; }

void Mdl_RestoreDisplayStrings() { std::memcpy(&g_strings, &Builtin(), sizeof g_strings); }

BOOL Mdl_LoadDisplayStrings(VpdFile* file, const char* section, DisplayStringRecord* table) {
  VpdSectionEntry entry;
  VpdSectionHeader header;
  if (!table || !Vpd_OpenSection(file, section, &entry, &header)) return FALSE;
  Mdl_ForEachChainedRecord(file, entry, header, [&](const VpdStringRecord& record) {
    char key[128];
    key[0] = 0;  // a key the reader refuses reads as empty
    Vpd_ReadText(file, record.keyOffset, key, sizeof key);
    DisplayStringRecord* row = FindRow(table, key, sizeof key);
    if (!row) return;
    // The text is cut straight into the row; a text the reader refuses empties it.
    row->text[0] = 0;
    if (record.textOffset) Vpd_ReadWideText(file, record.textOffset, row->text, std::size(row->text));
  });
  return TRUE;
}

void Mdl_ApplyMediaColumnCaptions() {
  for (const DisplayStringRecord* row = g_strings.traySetting; row->key[0]; ++row) {
    if (row->ids[0] != -1 || row->text[0] == 0) continue;
    for (MediaColumnCaption* c = g_strings.captions; c->key[0]; ++c) {
      if (std::strncmp(c->key, row->key, sizeof c->key) != 0) continue;
      char16_t text[sizeof(DisplayStringRecord::text) / sizeof(WCHAR) + 1] = {};
      std::memcpy(text, row->text, sizeof row->text);
      win::StrCopy(c->text, std::size(c->text), text);
      break;
    }
  }
}
