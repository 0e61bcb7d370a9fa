// Display texts: a built-in table finds its rows through its key index, any other table row by
// row; both must fill the same rows with the same texts.
#include "model_fixture.h"

#include "display_strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using modeltest::ModelFile;

TEST(DisplayStrings, IndexedAndScannedTablesTakeTheSameTexts) {
  const std::string longKey(40, 'k'), longText(300, 't');
  ModelFile f(R"(
section Dlg_ColorSetting
  strings
  string text_rgbprof "Text profile"
  string TEXT_RGBPROF "second record of the same row wins"
  string Text_RGBPro "one short"
  string Text_RGBProfX "one long"
  string Graph_Edge "A display text longer than the sixty-four units of the row's text field, cut there"
  string Dlg_ColorSetting ""
  string )" + longKey + R"( "long key"
  string Img_Edge )" + longText + R"(
  string Unknown "nobody's"
end
)");
  Mdl_RestoreDisplayStrings();
  DisplayStringRecord* builtin = Mdl_DisplayTable(DisplayTable::ColorSetting);
  size_t rows = 0;
  while (builtin[rows].key[0]) ++rows;
  // Every row given a text beforehand, so that an emptied text shows.
  for (size_t i = 0; i < rows; ++i) std::memcpy(builtin[i].text, u"before", sizeof u"before");
  std::vector<DisplayStringRecord> copy(builtin, builtin + rows + 1);

  ASSERT_EQ(TRUE, Mdl_LoadDisplayStrings(f.get(), "Dlg_ColorSetting", builtin));
  ASSERT_EQ(TRUE, Mdl_LoadDisplayStrings(f.get(), "Dlg_ColorSetting", copy.data()));
  for (size_t i = 0; i <= rows; ++i)
    EXPECT_EQ(0, std::memcmp(&builtin[i], &copy[i], sizeof copy[i])) << builtin[i].key;
  EXPECT_EQ(u"second record of the same row wins", std::u16string(builtin[3].text));
  EXPECT_EQ(63u, std::u16string(builtin[32].text).size());  // "Graph_Edge", cut to its field
  EXPECT_EQ(u"", std::u16string(builtin[0].text));           // an empty text empties the row
  EXPECT_EQ(u"", std::u16string(builtin[31].text));          // "Img_Edge": a text past the limit
  EXPECT_EQ(u"before", std::u16string(builtin[1].text));     // no record for "RGBProf"
  Mdl_RestoreDisplayStrings();
}

}  // namespace
