// Paper, output-paper and media-type records, and the "PaperSize" readers.
#include "model_fixture.h"

#include "model_info.h"
#include "model_option_lists.h"
#include "paper_records.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using modeltest::ModelFile;

// The rows are chosen for their edge cases: a block whose flag is 0, a country list broken by a 0,
// two custom papers whose keys differ in case, and a second size with an empty text. Rows of
// title-row count from 1, so 2 makes A4 the default.
const char* const kPapers = R"(
section PaperSize
  title-row 2
  records paper
  row key=Letter text="Letter" value=1 width=2159 length=2794 alt="8.5x11" country0=1 country1=0 country2=7
  row key=A4 text="A4" value=9 width=2100 length=2970 flagA=0 a0=55 flagB=1 b0=66 flagC=1 c0=10 c3=13 label="iso" country0=49 country1=33 country2=81
  row key=userpaper value=256 width=100 length=200 word32=1 word36=2 flagC=1 c0=77 flagD=1 d0=88
  row key=UserPaper value=256 width=300 length=400 word32=3 word36=4 secondKey=A4R second0=5 secondText=""
  row key=Postcard value=43 secondKey=PostcardR second0=1 secondText="rotated"
end
section OutPaperSize
  records outpaper
  row key=OutPaperAuto text="Same as paper" value=0
  row key=A3 text="A3" value=8 alt="297x420" w312=12 w320=20
end
section MediaType2
  records mediatype
  row key=Plain text="Plain paper" value=1 text2="plain" secondKey=PlainB flags="01 02 04 08 0F"
  row key=Thick text="Thick" value=2
end
)";

// The three lists are loaded from one compiled file and must be released one by one in the
// destructor, since model_ is a plain structure that frees nothing itself.
class Papers : public ::testing::Test {
 protected:
  Papers() : f_(kPapers) {
    Mdl_LoadPaperSizes(f_.get(), model_);
    Mdl_LoadOutputPaperSizes(f_.get(), model_);
    Mdl_LoadMediaTypes(f_.get(), model_);
  }
  ~Papers() override {
    Mdl_FreeList(model_.PaperSizeList);
    Mdl_FreeList(model_.OutPaperSizeList);
    Mdl_FreeList(model_.MediaTypeList);
  }
  ModelFile f_;
  ModelInfo model_{};
};

TEST_F(Papers, RecordsCarryTheirFields) {
  // The look-up ignores case: "a4" finds the record whose key is "A4".
  const PaperRecord* a4 = Mdl_FindPaperByKey(model_, "a4");
  ASSERT_NE(a4, nullptr);
  EXPECT_EQ(a4->head.size, 1268u);
  EXPECT_EQ(a4->head.value, 9);
  EXPECT_EQ(a4->head.kind, 0x7F03);
  EXPECT_EQ(std::u16string(a4->displayName2), u"A4");
  EXPECT_EQ(a4->width, 2100u);
  // The row does give a0=55, but a block is taken over only if its flag is set, so the number is
  // dropped and the block stays zero.
  EXPECT_EQ(a4->blockA[0], 0u);  // flag A not set
  EXPECT_EQ(a4->blockB[0], 66u);
  EXPECT_EQ(a4->blockC[3], 13u);
  EXPECT_STREQ(a4->text, "iso");
  EXPECT_EQ(a4->countryCodes[2], 81u);
  const PaperRecord* letter = Mdl_FindPaperByValue(model_, 1);
  ASSERT_NE(letter, nullptr);
  EXPECT_STREQ(letter->head.key, "Letter");
  EXPECT_EQ(std::u16string(letter->alternativeName2), u"8.5x11");
  EXPECT_EQ(letter->countryCodes[1], 0u);
  // The row lists 1, 0, 7: reading stops at the 0, so the 7 behind it is not stored.
  EXPECT_EQ(letter->countryCodes[2], 0u);  // 0 ended the list
  EXPECT_EQ(Mdl_FindPaperByValue(model_, 12345), nullptr);
  EXPECT_EQ(model_.PaperSizeList.count, 5u);
  // The item after the five records is the end marker. It carries the record size too, so code
  // that steps by the size in the head can rely on it there.
  EXPECT_EQ(reinterpret_cast<PaperRecord*>(model_.PaperSizeList.items)[5].head.size, 1268u);
}

TEST_F(Papers, SecondSizeAndCustomPaper) {
  // A second size counts only if it has a text: "rotated" sets the flag, an empty text does not.
  EXPECT_EQ(Mdl_FindPaperByKey(model_, "Postcard")->secondSizeFlag, 1u);
  EXPECT_EQ(Mdl_FindPaperByKey(model_, "UserPaper")->secondSizeFlag, 0u);  // second text empty
  // Two records keyed "UserPaper": the later one's numbers stand.
  EXPECT_EQ(model_.CustomPaper.width, 300u);
  EXPECT_EQ(model_.CustomPaper.length, 400u);
  EXPECT_EQ(model_.CustomPaper.word36, 4u);
  // The second record sets width, length and word36 but has no flag C, so the block is not cleared
  // in between. The custom paper is thus a mixture of both records, and their order in the file
  // matters.
  EXPECT_EQ(model_.CustomPaper.blockC[0], 77u);  // left by the first one's flag C
}

// Each byte of the flags string fills one row of four flags, lowest bit first: 04 sets
// flags[2][2], 08 sets flags[3][3], and 0F sets all four of row 4, which is why their sum is 4.
TEST_F(Papers, OutputPapersAndMediaTypes) {
  const OptionList out = Mdl_ListView(model_.OutPaperSizeList);
  const auto* a3 = reinterpret_cast<const OutputPaperRecord*>(Opt_FindByKey(out, "A3"));
  ASSERT_NE(a3, nullptr);
  EXPECT_EQ(a3->word312, 12u);
  EXPECT_EQ(a3->word320, 20u);
  EXPECT_EQ(std::u16string(a3->alternativeName), u"297x420");
  const MediaTypeRecord* plain = Mdl_FindMediaTypeByKey(model_, "PLAIN");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(std::u16string(plain->displayName), u"Plain paper");
  EXPECT_STREQ(plain->secondKey, "PlainB");
  EXPECT_EQ(plain->flags[0][0], 1u);
  EXPECT_EQ(plain->flags[1][1], 1u);
  EXPECT_EQ(plain->flags[2][2], 1u);
  EXPECT_EQ(plain->flags[3][3], 1u);
  EXPECT_EQ(plain->flags[4][0] + plain->flags[4][1] + plain->flags[4][2] + plain->flags[4][3], 4u);
  EXPECT_EQ(plain->flags[0][1], 0u);
}

// An unknown key is not an error: like a null key, it reads the default paper. A caller that must
// know whether its key exists has to compare the value it gets. The record buffer is optional.
TEST_F(Papers, ReadPaperRecordByKeyOrDefault) {
  LONG value = 0;
  BYTE record[1136];
  EXPECT_TRUE(Mdl_ReadPaperRecord(f_.get(), "LETTER", &value, record));
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(Mdl_ReadPaperRecord(f_.get(), "NoSuchPaper", &value, nullptr));
  EXPECT_EQ(value, 9);  // the default paper (title row)
  EXPECT_TRUE(Mdl_ReadPaperRecord(f_.get(), nullptr, &value, nullptr));
  EXPECT_EQ(value, 9);
  EXPECT_EQ(Mdl_GetDefaultPaperValue(f_.get()), 9);
}

// A custom media type takes just its key from its own row. The rest comes from the media type of
// that key, so "thick" ends with value 2 from "Thick" and not with its own 77.
TEST(CustomMediaTypes, CopyTheMediaTypeOfTheirKey) {
  const std::string sections = std::string(kPapers) + R"(
section CustomMediaType
  records tray
  row key=thick value=77
  row key=NoSuchMedia value=78
end
)";
  ModelFile f(sections);
  ModelInfo model{};
  // The load order matters: with no media types to copy from, the list is allocated but its items
  // stay empty, so it has to be loaded again afterwards.
  Mdl_LoadOptionList(f.get(), model, "CustomMediaType");  // before the media types: all zero
  ASSERT_NE(model.CustomMediaTypeList.items, nullptr);
  EXPECT_TRUE(Opt_ItemKeyEmpty(model.CustomMediaTypeList.items));
  Mdl_LoadMediaTypes(f.get(), model);
  Mdl_LoadOptionList(f.get(), model, "CustomMediaType");
  const auto* thick = reinterpret_cast<const MediaTypeRecord*>(Mdl_ListItem(model.CustomMediaTypeList, 0));
  EXPECT_STREQ(thick->head.key, "thick");
  EXPECT_EQ(thick->head.value, 2);
  EXPECT_EQ(std::u16string(thick->displayName), u"Thick");
  EXPECT_EQ(thick->head.kind, 0x7F03);
  const auto* none = reinterpret_cast<const MediaTypeRecord*>(Mdl_ListItem(model.CustomMediaTypeList, 1));
  // A key without a media type keeps its place in the list with value 0, not the 78 of its row,
  // and still gets the kind of a valid item.
  EXPECT_EQ(none->head.value, 0);
  EXPECT_EQ(none->head.kind, 0x7F03);
  EXPECT_EQ(Opt_ItemSize(Mdl_ListItem(model.CustomMediaTypeList, 2)), 432u);
  Mdl_FreeList(model.CustomMediaTypeList);
  Mdl_FreeList(model.MediaTypeList);
}

// On failure the caller's value is left alone, here 5. The default value is -1 when the section is
// missing, and also when the default paper's own value is 0, so 0 is not handed out as a paper
// code.
TEST(PaperDefaults, MissingSectionOrZeroDefault) {
  ModelFile none("section Other\n  strings\nend\n");
  LONG value = 5;
  EXPECT_FALSE(Mdl_ReadPaperRecord(none.get(), "A4", &value, nullptr));
  EXPECT_EQ(value, 5);
  EXPECT_EQ(Mdl_GetDefaultPaperValue(none.get()), -1);
  ModelFile zero("section PaperSize\n  title-row 1\n  records paper\n  row key=Odd value=0\nend\n");
  EXPECT_EQ(Mdl_GetDefaultPaperValue(zero.get()), -1);
}

}  // namespace
