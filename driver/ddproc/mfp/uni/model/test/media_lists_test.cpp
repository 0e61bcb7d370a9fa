// Media-type lists with their unknown-choice items, and the tray-dialog column queries.
#include "model_fixture.h"

#include "media_lists.h"
#include "model_info.h"
#include "model_option_lists.h"
#include "paper_records.h"

#include <win/memory.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using modeltest::ModelFile;

// Builds media-type lists from a small compiled model and checks what each list holds and how it
// ends. The fixture keeps the model file open and loads four option lists into a model block; the
// builder takes both, the options from the block and the unknown-choice texts from the file. A
// list is walked by the helper below until an item with an empty key, so a missing terminator
// would run past the end. The last test needs no file and checks tray columns on plain model
// blocks.
std::vector<std::string> Keys(const MediaListItem* list) {
  std::vector<std::string> keys;
  for (; list && list->key[0]; ++list) keys.push_back(list->key);
  return keys;
}

// The rows are chosen for their edge cases: a key that differs from a skipped one only in case, an
// unknown-choice key in lower case, one without text, and no weight records.
const char* const kModel = R"(
section OutPaperSize
  records outpaper
  row key=UsePaperSize value=1
  row key=usepapersize text="kept: case differs" value=2
  row key=PaperSizeTwice value=3
  row key=OutPaperAuto value=4
  row key=A4 text="A4" value=9
end
section MediaType2
  records mediatype
  row key=Plain text="Plain" value=1 secondKey=PlainB
end
section MediaColor
  records standard
  row key=White text="White" value=1
end
section MediaPrePunched
  records standard
  row key=Punched text="Pre-punched" value=1
end
section MediaTypeList_Size
  strings
  string MediaTypeList_Size_Unknown "Unknown size"
end
section MediaTypeList_Orient
  strings
  string MediaTypeList_Landscape "Landscape"
  string MediaTypeList_Orient_Unknown "Unknown orientation"
end
section MediaTypeList_Type
  strings
  string mediatypelist_type_unknown "Unknown type"
end
section MediaTypeList_Weight
  strings
  string MediaTypeList_Weight_Unknown
end
section MediaTypeList_Hole
  strings
  string MediaTypeList_Hole_Unknown "Unknown punching"
end
)";

class Media : public ::testing::Test {
 protected:
  Media() : f_(kModel) {
    Mdl_LoadOutputPaperSizes(f_.get(), model_);
    Mdl_LoadMediaTypes(f_.get(), model_);
    Mdl_LoadOptionList(f_.get(), model_, "MediaColor");
    Mdl_LoadOptionList(f_.get(), model_, "MediaPrePunched");
  }
  // The body runs before the members are destroyed, so the lists are released while the file is
  // still open. Lists the constructor did not load are passed as well, in their value-initialised
  // state.
  ~Media() override {
    for (size_t i = 0; i < kModelListFieldCount; ++i) Mdl_FreeList(model_.*kModelListFields[i].field);
  }
  ModelFile f_;
  ModelInfo model_{};
};

TEST_F(Media, ListsEndWithTheirUnknownChoice) {
  MediaLists* lists = Media_BuildLists(f_.get(), &model_);
  ASSERT_NE(lists, nullptr);
  // The pseudo sizes are dropped by exact key, so of five rows "usepapersize" and "A4" stay, and
  // the unknown choice comes third.
  EXPECT_EQ(Keys(lists->sizes), (std::vector<std::string>{"usepapersize", "A4", "MediaTypeList_Size_Unknown"}));
  EXPECT_EQ(lists->sizes[2].value, -1);
  EXPECT_EQ(std::u16string(lists->sizes[2].text), u"Unknown size");
  EXPECT_EQ(Keys(lists->orientations),
            (std::vector<std::string>{"MediaTypeList_Landscape", "MediaTypeList_Orient_Unknown"}));
  EXPECT_EQ(lists->orientations[0].value, 2);
  // The section spells this key in lower case, but the item carries the builder's own spelling.
  EXPECT_EQ(Keys(lists->mediaTypes), (std::vector<std::string>{"Plain", "MediaTypeList_Type_Unknown"}));
  EXPECT_STREQ(lists->mediaTypes[0].secondKey, "PlainB");
  EXPECT_EQ(std::u16string(lists->mediaTypes[0].text), u"Plain");
  EXPECT_EQ(Keys(lists->weights), std::vector<std::string>{});  // no weights, no unknown text
  EXPECT_EQ(Keys(lists->colors), std::vector<std::string>{"White"});
  EXPECT_EQ(Keys(lists->holes), (std::vector<std::string>{"Punched", "MediaTypeList_Hole_Unknown"}));
  EXPECT_EQ(lists->holes[1].value, 255);
  EXPECT_EQ(lists->holes[1].size, 176u);
  Media_FreeLists(lists);
}

TEST_F(Media, ModelWithoutOrientSectionHasAnEmptyOrientationList) {
  ModelFile bare("section Other\n  strings\nend\n");
  MediaLists* lists = Media_BuildLists(bare.get(), &model_);
  ASSERT_NE(lists, nullptr);
  EXPECT_EQ(lists->orientations[0].key[0], 0);
  // The colours come from the model block, so a file without any media section still gives them.
  EXPECT_EQ(Keys(lists->colors), std::vector<std::string>{"White"});
  Media_FreeLists(lists);
  EXPECT_EQ(Media_BuildLists(nullptr, &model_), nullptr);
  EXPECT_EQ(Media_BuildLists(bare.get(), nullptr), nullptr);
  Media_FreeLists(nullptr);
}

TEST_F(Media, EveryFailedAllocationFreesWhatWasBuilt) {
  // The baseline already counts the open file and the fixture's lists.
  const size_t live = win::LiveBlockCount();
  for (unsigned nth = 1; nth <= 7; ++nth) {
    plat::testing::FailAllocation(nth);
    EXPECT_EQ(Media_BuildLists(f_.get(), &model_), nullptr) << nth;
    plat::testing::FailAllocation(0);
    EXPECT_EQ(win::LiveBlockCount(), live) << nth;
  }
}

TEST_F(Media, LookupTextIsBoundedAndWhole) {
  WCHAR text[8];
  EXPECT_TRUE(Media_LookupText(f_.get(), "MediaTypeList_Orient", "mediatypelist_landscape", text, 8));
  // Eight units hold seven characters and the terminator, so "Landscape" is cut after "Landsca".
  EXPECT_EQ(std::u16string(text), u"Landsca");
  EXPECT_FALSE(Media_LookupText(f_.get(), "MediaTypeList_Orient", "MediaTypeList_Land", text, 8));
  // A key that is only a prefix does not match, and the miss clears the text of the call before.
  EXPECT_EQ(text[0], 0);
}

TEST(TrayColumns, FollowTheDialogVariant) {
  struct Case {
    DWORD variant;
    DWORD weight, color, hole;
  } cases[] = {{1, 1, 1, 1}, {2, 0, 1, 1}, {3, 0, 0, 0}, {0, 1, 1, 1}};
  for (const Case& c : cases) {
    ModelInfo m{};
    // All three features are on, so the variant alone decides each column.
    m.MediaWeight = m.MediaColor = m.MediaPrePunched = 1;
    m.Dlg_MediaType = c.variant;
    EXPECT_EQ(Mdl_TrayWeightEnabled(&m), c.weight) << c.variant;
    EXPECT_EQ(Mdl_TrayColorEnabled(&m), c.color) << c.variant;
    EXPECT_EQ(Mdl_TrayHoleEnabled(&m), c.hole) << c.variant;
  }
  ModelInfo off{};
  EXPECT_EQ(Mdl_TrayColorEnabled(&off), 0u);
}

}  // namespace
