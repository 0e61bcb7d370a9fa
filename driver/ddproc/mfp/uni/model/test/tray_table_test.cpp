// The input-tray table, "ALL_InTray" and the tray-key lists.
#include "model_fixture.h"

#include "model_info.h"
#include "option_item.h"
#include "tray_table.h"

#include <win/text.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The tray table is shared by the whole process and changed by the tests, so it is restored on
// both sides: no test depends on an earlier one, and none leaves its bins behind.
class TrayTable : public ::testing::Test {
 protected:
  void SetUp() override { Tray_RestoreTable(); }
  void TearDown() override { Tray_RestoreTable(); }
};

// A key counts only in its own column: "PPSTray1" is not found under "OHPIntTray". Column and key
// names ignore case but must match whole, so "FCover_Tray" finds nothing, and an empty key matches
// no row.
TEST_F(TrayTable, FindsBinsByColumnKey) {
  struct Case {
    const char* column;
    const char* key;
    bool found;
    LONG bin;
  } cases[] = {
      {"FCoverTray", "fcover_tray3", true, 0x0103}, {"PIFrontCover", "PIFTray2", true, 0x03EA},
      {"OHPIntTray", "PPSTray1", false, 0},         {"PerPageListPaperSrc", "PPSTraySameAsBody", true, 0x7FFF},
      {"perpagelistpapersrc", "PPSLCT", true, 0x03E8}, {"NoColumn", "FCover_Tray1", false, 0},
      {"SeparatePageTray", "SPage_LCT", false, 0},  {"FCoverTray", "", false, 0},
      {"FCoverTray", "FCover_Tray", false, 0},
  };
  for (const Case& c : cases) {
    // The marker -77 has to survive a failed look-up, since callers may keep a preset default in
    // that variable.
    LONG bin = -77;
    EXPECT_EQ(Tray_FindBinByColumn(c.column, c.key, &bin), c.found) << c.column << " " << c.key;
    EXPECT_EQ(bin, c.found ? c.bin : -77) << c.key;
  }
}

// The look-ups go through an index of the built-in keys: for every key of every column (as it
// stands, folded, cut or lengthened), the bin must be the one of the first row a walk of the live
// table finds, also after the model data changed bins.
TEST_F(TrayTable, ColumnLookUpsAgreeWithAWalkOfTheTable) {
  const char text[128] = "Tray 3";
  // The changed bin makes the comparison meaningful: an index that had kept its own copy of the
  // bins would still answer with the built-in value.
  Tray_SetFromModelData("InTray3", 0x0333, text);
  // This is the reference answer: a plain walk that takes the first row matching in the column.
  // The empty key is left out because it would otherwise match the rows that have no key in this
  // column.
  auto walk = [](size_t column, const std::string& key, LONG* bin) {
    for (const InputTrayRow* row = Tray_Table(); row->key[0]; ++row)
      if (!key.empty() && win::FieldEqualNoCase(row->columnKeys[column], 32, key.c_str(), key.size() + 1)) {
        *bin = row->bin;
        return true;
      }
    return false;
  };
  for (size_t c = 0; c < kTrayColumns; ++c) {
    for (const InputTrayRow* row = Tray_Table(); row->key[0]; ++row) {
      // The length is bounded by the 32-byte field, so a key that fills it without a terminator is
      // not read beyond its end.
      const std::string key(row->columnKeys[c], win::StrLenBounded(row->columnKeys[c], 32));
      std::string upper = key;
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      // Besides the key itself, the probes are its upper-case form, one character too many, its
      // first half, and the row's main key, which may or may not belong to this column.
      for (const std::string& probe : {key, upper, key + "x", key.substr(0, key.size() / 2), std::string(row->key)}) {
        // Both bins start at -1, so they agree after a miss only if the look-up left its output
        // alone.
        LONG expected = -1, bin = -1;
        const bool found = walk(c, probe, &expected);
        EXPECT_EQ(Tray_FindBinByColumn(kTrayColumnTable[c].section, probe.c_str(), &bin) != FALSE, found)
            << kTrayColumnTable[c].section << " " << probe;
        EXPECT_EQ(bin, expected) << kTrayColumnTable[c].section << " " << probe;
      }
    }
  }
}

TEST_F(TrayTable, ModelDataSetsBinsAndBoundedTexts) {
  char full[128];
  std::memset(full, 'T', sizeof full);
  // 0x18000 keeps its low 16 bits, 0x8000, which read back as a signed number are -32768. The key
  // matches "InTray2" whatever its case.
  Tray_SetFromModelData("intray2", 0x18000, full);  // low 16 bits, read back signed
  // An unknown tray is ignored without a report, so a stray record cannot disturb the table.
  Tray_SetFromModelData("NoSuchTray", 5, full);
  LONG bin = 0;
  ASSERT_TRUE(Tray_FindBinByColumn("FCoverTray", "FCover_Tray2", &bin));
  EXPECT_EQ(bin, -32768);
  char text[200];
  // The text fills its 128-byte field with no terminator inside, so it must be read through
  // Tray_CopyText, which adds one, and not as a C string.
  Tray_CopyText(Tray_Table()[3], text, sizeof text);
  EXPECT_EQ(std::strlen(text), 128u);  // the full field, and no byte beyond it
  Tray_RestoreTable();
  ASSERT_TRUE(Tray_FindBinByColumn("FCoverTray", "FCover_Tray2", &bin));
  EXPECT_EQ(bin, 0x0102);
}

// "InTray1" and "INTRAY1" name the same row, so the second record replaces both bin and text of
// the first.
TEST_F(TrayTable, AllInTrayAppliesRecordsLaterWins) {
  modeltest::ModelFile f(R"(
section ALL_InTray
  records alltray
  row key=InTray1 bin=0x0201 text="First tray"
  row key=Unknown bin=9 text="nothing"
  row key=INTRAY1 bin=0x0301 text="Tray 1, 500 sheets"
end
)");
  Mdl_ReadAllInTray(f.get());
  EXPECT_EQ(Tray_Table()[2].bin, 0x0301);
  char text[129];
  Tray_CopyText(Tray_Table()[2], text, sizeof text);
  EXPECT_STREQ(text, "Tray 1, 500 sheets");
  // The record for "Unknown" must not end up in some other row, so the text of each remaining row
  // has to be empty still.
  for (size_t i = 0; i < kInputTrayRows; ++i)
    if (i != 2) {
      EXPECT_EQ(Tray_Table()[i].text[0], 0);
    }
}

// A key that is foreign to the column stays in the list with bin 0, as "PIFTray1" does, so the
// list mirrors the section and not the table. A section absent from the file leaves its list
// unallocated. The default bin comes from the section's title, here "FCover_Tray2".
TEST_F(TrayTable, KeyListsTakeBinsOfTheirColumn) {
  modeltest::ModelFile f(R"(
section FCoverTray
  title FCover_Tray2
  strings
  string FCover_Auto "Auto"
  string FCover_Tray2 "Tray 2"
  string PIFTray1 "Not offered here"
end
)");
  ModelInfo model{};
  Tray_LoadKeyList(f.get(), model, Tray_ColumnOfSection("FCoverTray"));
  Tray_LoadKeyList(f.get(), model, Tray_ColumnOfSection("BCoverTray"));
  EXPECT_EQ(model.BCoverTrayList.items, nullptr);
  OptionList list = Mdl_ListView(model.FCoverTrayList);
  ASSERT_EQ(Opt_CountItems(list), 3u);
  EXPECT_EQ(Opt_ItemValue(Opt_FindByKey(list, "FCover_Auto")), 0x7FFF);
  EXPECT_EQ(Opt_ItemValue(Opt_FindByKey(list, "FCover_Tray2")), 0x0102);
  EXPECT_EQ(Opt_ItemValue(Opt_FindByKey(list, "PIFTray1")), 0);
  BYTE* item = Opt_FindByKey(list, "FCover_Tray2");
  EXPECT_EQ(Opt_ItemSize(item), kTrayKeyItemSize);
  EXPECT_EQ(Opt_GetU16(item, option_field::kKind), kOptionKind);
  LONG bin = 0;
  EXPECT_TRUE(Tray_DefaultBinForColumn(f.get(), "FCoverTray", &bin));
  EXPECT_EQ(bin, 0x0102);
  Mdl_FreeList(model.FCoverTrayList);
}

// Slots start at byte 180 and are 45 bytes apart: 180, 225, 270. Each takes the key at +0 and the
// value at +32, then copies of the record's words 130, 173 and 177 at +36, +38 and +42, and of
// byte 179 at +44. The automatic tray uses no slot, so "InTray1" moves to the first.
TEST_F(TrayTable, DevmodeSlotsSkipTheAutomaticTray) {
  ModelInfo model{};
  ASSERT_TRUE(Mdl_AllocList(model.InTrayList, 3, 256));
  Opt_WriteHead(Mdl_ListItem(model.InTrayList, 0), 256, "InTrayAuto", 7, kOptionKind);
  Opt_WriteHead(Mdl_ListItem(model.InTrayList, 1), 256, "InTray1", 0x101, kOptionKind);
  Opt_WriteHead(Mdl_ListItem(model.InTrayList, 2), 256, "InTrayManual", 4, kOptionKind);
  // The 0xEE filling makes each unwritten byte visible, such as the word at +40 and the whole
  // third slot.
  std::vector<BYTE> t(8088, 0xEE);
  // Most of these offsets are odd or fall between fields of natural alignment, so the words are
  // written through the accessor and not through a cast pointer.
  Opt_SetU16(t.data(), 130, 12);
  Opt_SetU16(t.data(), 173, 3);
  Opt_SetU16(t.data(), 177, 5);
  t[179] = 1;
  Tray_FillDevmodeTraySlots(model, t.data());
  EXPECT_STREQ(reinterpret_cast<char*>(&t[180]), "InTray1");
  EXPECT_EQ(Opt_GetU32(t.data(), 180 + 32), 0x101u);
  EXPECT_EQ(Opt_GetU16(t.data(), 180 + 36), 12);
  EXPECT_EQ(Opt_GetU16(t.data(), 180 + 38), 3);
  EXPECT_EQ(Opt_GetU16(t.data(), 180 + 40), 0xEEEE);  // unchanged
  EXPECT_EQ(Opt_GetU16(t.data(), 180 + 42), 5);
  EXPECT_EQ(t[180 + 44], 1);
  EXPECT_STREQ(reinterpret_cast<char*>(&t[225]), "InTrayManual");
  EXPECT_EQ(t[270], 0xEE);  // third slot untouched
  Mdl_FreeList(model.InTrayList);

  // Only the automatic tray: every slot stays.
  ASSERT_TRUE(Mdl_AllocList(model.InTrayList, 1, 256));
  Opt_WriteHead(Mdl_ListItem(model.InTrayList, 0), 256, "InTrayAuto", 7, kOptionKind);
  std::vector<BYTE> u(8088, 0xEE);
  Tray_FillDevmodeTraySlots(model, u.data());
  // Bytes 180 to 629 are 450 bytes, ten steps of 45, and none of them may change when no tray
  // qualifies.
  EXPECT_EQ(std::vector<BYTE>(u.begin() + 180, u.begin() + 630), std::vector<BYTE>(450, 0xEE));
  Mdl_FreeList(model.InTrayList);
}

}  // namespace
