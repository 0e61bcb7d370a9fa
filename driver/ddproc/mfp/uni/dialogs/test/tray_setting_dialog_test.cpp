// The tray-setting dialogs on the sample model's tables, opened from the dialog-template module
// stand-in (templates 155, 165, 166 and the test template 9155) with the user-interface module
// stand-in beside a stand-in for VLDRPROC's own module: the variants by the model's words, the
// list refresh, custom media, changes offered to the conflict check, Cancel, the painters, the
// page and its launcher, and the live-object counts after many dialogs.
#include "bin_staple_media_caps.h"
#include "caller_records.h"
#include "devmode_template.h"
#include "dialog_dispatcher.h"
#include "dialog_globals.h"
#include "display_strings.h"
#include "media_lists.h"
#include "model_data_loader.h"
#include "model_info.h"
#include "dialog_host.h"
#include "module_handles.h"
#include "tray_setting_dialogs.h"
#include "tray_table.h"
#include "vpd_fixture.h"

#include <win/commctrl.h>
#include <win/module.h>
#include <plat/gdi_testing.h>
#include <plat/testing.h>
#include <plat/ui_resources.h>
#include <plat/ui_testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace ui = plat::ui::testing;
using namespace test_callers;
using vpdtest::BinDir;
using vpdtest::TempFolder;
using vpdtest::Wide;

// Points into the caller's own block, not at a copy, so a value written here is what the dialog
// sees, and later reads show what the dialog wrote. The caller must have a tray block.
TrayRecord* Trays(Caller& c) { return reinterpret_cast<TrayRecord*>(Drv_GetTraySettings(c.get())); }
// The custom records lie kCustomMediaRecordsAt bytes after the first tray record. That offset is
// added to the byte pointer before the cast, while j is added after it and so counts whole
// records.
CustomMediaRecord* Custom(Caller& c, size_t j) {
  return reinterpret_cast<CustomMediaRecord*>(Drv_GetTraySettings(c.get()) + kCustomMediaRecordsAt) + j;
}
using dialogtest::N;
using dialogtest::CallsNamed;
// Compares the whole recorded line, name and arguments together, so handles must be written in
// decimal as N() writes them. It says nothing about order or how often the call was made.
bool Called(const std::string& call) {
  for (const std::string& c : plat::testing::ModuleCalls())
    if (c == call) return true;
  return false;
}

std::vector<std::u16string> ColumnTitles(HWND d) {
  std::vector<std::u16string> titles;
  // No upper limit is needed: the list refuses LVM_GETCOLUMNW for the first index past the last
  // column, and that ends the loop.
  for (int i = 0;; ++i) {
    WCHAR text[64] = {};
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT;
    c.pszText = text;
    c.cchTextMax = 64;
    if (!SendDlgItemMessageW(d, kTrayList, LVM_GETCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c))) break;
    titles.push_back(text);
  }
  return titles;
}
int ColumnWidth(HWND d, int i) { return static_cast<int>(SendDlgItemMessageW(d, kTrayList, LVM_GETCOLUMNWIDTH, i, 0)); }
int Rows(HWND d) { return static_cast<int>(SendDlgItemMessageW(d, kTrayList, LVM_GETITEMCOUNT, 0, 0)); }
// The buffer starts zeroed, so a cell that yields no text reads as an empty string. At most 63
// characters come back.
std::u16string Cell(HWND d, int row, int column) {
  WCHAR text[64] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 64;
  SendDlgItemMessageW(d, kTrayList, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}
void SelectRow(HWND d, int row, bool selected = true) {
  LVITEMW state{};
  state.state = selected ? LVIS_SELECTED : 0;
  // The mask limits the change to the selection bit. With state 0 and this mask the row is
  // deselected, and its other states stay as they were.
  state.stateMask = LVIS_SELECTED;
  SendDlgItemMessageW(d, kTrayList, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
}
LRESULT Sel(HWND d, int combo) { return SendDlgItemMessageW(d, combo, CB_GETCURSEL, 0, 0); }
// The value of the chosen item of a combo (its item data is the media-list item).
LONG ChosenValue(HWND d, int combo) {
  const LRESULT at = Sel(d, combo);
  // CB_GETCURSEL gives CB_ERR (-1) when nothing is chosen. Returning early keeps a missing choice
  // from being used as an item index and its result from being read as a pointer.
  if (at < 0) return -9999;
  return reinterpret_cast<const MediaListItem*>(SendDlgItemMessageW(d, combo, CB_GETITEMDATA, at, 0))->value;
}
// Searches by the value behind each item and not by its text, because custom media can share or
// change their texts. The first match wins; -1 means the combo does not offer the value.
int IndexOfValue(HWND d, int combo, LONG value) {
  const int n = static_cast<int>(SendDlgItemMessageW(d, combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i)
    if (reinterpret_cast<const MediaListItem*>(SendDlgItemMessageW(d, combo, CB_GETITEMDATA, i, 0))->value == value) return i;
  return -1;
}
// The caption table ends at an entry with an empty key. An unknown key gives an empty text, which
// then fails to match the column title it is compared with.
std::u16string Caption(const char* key) {
  for (const MediaColumnCaption* c = Mdl_MediaColumnCaptions(); c->key[0]; ++c)
    if (std::strcmp(c->key, key) == 0) return c->text;
  return u"";
}
// Reads the control's own style bit. IsWindowVisible would also depend on the parent, and most
// tests here never call ShowWindow on the dialog.
bool Visible(HWND d, int id) { return GetWindowLongW(GetDlgItem(d, id), GWL_STYLE) & WS_VISIBLE; }

// A folder with a stand-in for VLDRPROC's own module and VLDRUIMD.DLL; the model's words and
// media-type texts are put back after each test.
class TrayHost : public ::testing::Test {
 protected:
  // Loaded once for all tests of the suite, so g_ModelInfo and g_MediaLists are shared between
  // them. That is why SetUp saves what tests change and TearDown puts it back.
  static void SetUpTestSuite() { Mdl_LoadModelDataFrom(Wide(BinDir() / "VLDRPROC.VPD").c_str()); }
  static void TearDownTestSuite() { Mdl_ReleaseModelData(); }

  void SetUp() override {
    ASSERT_NE(g_ModelInfo, nullptr);
    ASSERT_NE(g_MediaLists, nullptr);
    saved_ = *g_ModelInfo;
    // Keeps all 48 characters of each media-type text, not just the part up to the terminator, so
    // that TearDown can restore the buffers exactly.
    for (MediaListItem* i = g_MediaLists->mediaTypes; i->key[0]; ++i) texts_.emplace_back(i->text, i->text + 48);
    // The template module is copied under the name VLDRPROC.DLL into the test's folder, with
    // VLDRUIMD.DLL beside it. Loading that copy gives Mod_SetInstance a module whose path lies in
    // this folder.
    fs::copy_file(BinDir() / "VLDRMODS.DLL", folder_.path() / "VLDRPROC.DLL");
    fs::copy_file(BinDir() / "VLDRUIMD.DLL", folder_.path() / "VLDRUIMD.DLL");
    self_ = LoadLibraryW(Wide(folder_.path() / "VLDRPROC.DLL").c_str());
    Mod_SetInstance(self_);
    Mod_SetDialogModule(templates_);
    Media_ReleaseUiModule();
    // Cleared at the end of the setup so that the records a test reads begin with its own actions.
    plat::testing::ClearModuleCalls();
    ui::ClearMessageLog();
  }
  void TearDown() override {
    *g_ModelInfo = saved_;
    // k follows the same walk as in SetUp, so the list must again be the model's own with the same
    // number of entries. A test that swaps in another list has to undo that before it returns, as
    // MediaTypes does in its destructor.
    size_t k = 0;
    for (MediaListItem* i = g_MediaLists->mediaTypes; i->key[0]; ++i) std::copy(texts_[k].begin(), texts_[k].end(), i->text), ++k;
    // The user-interface module is released and both module settings are cleared before the
    // libraries are freed, so no setting is left holding a handle that has gone.
    Media_ReleaseUiModule();
    Mod_SetDialogModule(nullptr);
    Mod_SetInstance(nullptr);
    FreeLibrary(self_);
    FreeLibrary(templates_);
    FreeLibrary(opener_);
  }
  // Writes into the shared model data and has to run before the dialog or page is opened. Open()
  // takes its variant as an argument, but OpenPage() has no such argument, so the page tests
  // choose the variant through this word.
  void Words(DWORD variant, DWORD weight, DWORD colour, DWORD hole) {
    g_ModelInfo->Dlg_MediaType = variant;
    g_ModelInfo->MediaWeight = weight;
    g_ModelInfo->MediaColor = colour;
    g_ModelInfo->MediaPrePunched = hole;
  }
  // Opens the variant's dialog modelessly on the caller (template: the variant's unless given).
  HWND Open(DWORD variant, Caller& c, DWORD templateId = 0) {
    // The caller's block travels as the creation parameter and reaches the procedure with
    // WM_INITDIALOG. The dialog is modeless, so control returns to the test while it is open, and
    // the test has to destroy it.
    return CreateDialogParamW(templates_, MAKEINTRESOURCEW(templateId ? templateId : Dlg_TrayTemplate(variant)), nullptr,
                              Dlg_TrayProcedure(variant), reinterpret_cast<LPARAM>(c.get()));
  }
  // The full path matters: opener_ keeps another VLDRUIMD.DLL loaded from the binary folder, so
  // looking up the bare file name could find that one and hide whether the copy in the test folder
  // was released.
  std::u16string UimdPath() const { return Wide(folder_.path() / "VLDRUIMD.DLL"); }
  // The tray page as the property sheet shows it, inside a sheet window that logs its messages.
  HWND OpenPage(Caller& c, HWND sheet) {
    using OpenPageFn = HWND(WINAPI*)(FARPROC, HWND, LPARAM);
    auto open = win::GetProc<OpenPageFn>(opener_, "UimdTest_OpenTrayPage");
    return open(reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&DDProc_DlgProc)), sheet,
                reinterpret_cast<LPARAM>(c.get()));
  }

  TempFolder folder_;
  HMODULE self_ = nullptr;
  // Both libraries are loaded when the test object is built, before SetUp hands templates_ to
  // Mod_SetDialogModule. TearDown balances each load with one FreeLibrary.
  HMODULE templates_ = LoadLibraryW(Wide(BinDir() / "VLDRMODS.DLL").c_str());
  HMODULE opener_ = LoadLibraryW(Wide(BinDir() / "VLDRUIMD.DLL").c_str());
  ModelInfo saved_{};
  std::vector<std::vector<WCHAR>> texts_;
};

// Opens 24 dialogs, three variants times the eight settings of the weight, colour and hole words,
// and derives the expected columns, widths and visible controls from those words.
TEST_F(TrayHost, VariantsFollowTheModelWords) {
  const char* const kBase[] = {"MediaTypeList_Tray", "MediaTypeList_Size", "MediaTypeList_Orient", "MediaTypeList_Type"};
  for (DWORD variant : {1u, 2u, 3u})
    for (int words = 0; words < 8; ++words) {
      // Bit 0 is weight, bit 1 colour and bit 2 hole. For words = 5 this gives 1, 0, 1: variant 1
      // then expects six columns, variant 2 five because it has no Weight column, and variant 3
      // only the four base columns.
      const DWORD w = words & 1, c = (words >> 1) & 1, h = (words >> 2) & 1;
      Words(variant, w, c, h);
      Caller caller = MakeUi(1);
      HWND d = Open(variant, caller);
      ASSERT_NE(d, nullptr);
      const std::string name = "variant " + std::to_string(variant) + " words " + std::to_string(w) + std::to_string(c) +
                               std::to_string(h);
      // Columns: the four base columns, then Weight (variant 1), Color and Hole (not variant 3).
      std::vector<std::u16string> expected;
      for (const char* key : kBase) expected.push_back(Caption(key));
      const bool weight = variant == 1 && w, colour = variant != 3 && c, hole = variant != 3 && h;
      if (weight) expected.push_back(Caption("MediaTypeList_Weight"));
      if (colour) expected.push_back(Caption("MediaTypeList_Color"));
      if (hole) expected.push_back(Caption("MediaTypeList_Hole"));
      // The index of the column that takes the remaining width, or -1. With words 1, 0, 1 it is 5
      // in variant 1 and 4 in variant 2, the last column each time; variant 3 always has 3.
      EXPECT_EQ(ColumnTitles(d), expected) << name;
      // The stretched column: Hole, or Type in variant 3; none when Hole is not shown.
      const int stretched = variant == 3 ? 3 : hole ? static_cast<int>(expected.size()) - 1 : -1;
      RECT client{};
      GetClientRect(GetDlgItem(d, kTrayList), &client);
      int others = 0;
      for (int i = 0; i < static_cast<int>(expected.size()); ++i)
        if (i != stretched) others += ColumnWidth(d, i);
      // The stretched column must fill exactly what the others leave of the client width. The loop
      // after it checks that no other column was widened as well.
      if (stretched >= 0) { EXPECT_EQ(ColumnWidth(d, stretched), client.right - others) << name; }
      for (int i = 0; i < static_cast<int>(expected.size()); ++i)
        if (i != stretched) { EXPECT_LT(ColumnWidth(d, i), 200) << name << " column " << i << " stretched too"; }
      // Hidden pairs and filled combos.
      struct Pair {
        int caption, combo;
        bool shown;
      };
      const Pair pairs[] = {{1084, 1086, variant == 1 ? w != 0 : false},
                            {1089, 1091, variant == 3 ? false : c != 0},
                            {1097, 1094, variant == 3 ? false : h != 0}};
      for (const Pair& p : pairs) {
        if (!GetDlgItem(d, p.combo)) continue;  // the template has no such pair
        EXPECT_EQ(Visible(d, p.caption), p.shown) << name << " " << p.caption;
        EXPECT_EQ(Visible(d, p.combo), p.shown) << name << " " << p.combo;
      }
      for (int id : {3255, 3256, 3257, 3258})
        if (GetDlgItem(d, id)) { EXPECT_FALSE(Visible(d, id)) << name << " " << id; }
      for (int combo : {1860, 1862, 1003})
        EXPECT_GT(SendDlgItemMessageW(d, combo, CB_GETCOUNT, 0, 0), 0) << name << " " << combo;
      // Runs for all eight word settings, so it also requires the weight combo to be filled while
      // its word is 0 and the pair is hidden. The next line asks the same of the colour combo in
      // variant 2.
      if (variant == 1) { EXPECT_GT(SendDlgItemMessageW(d, 1086, CB_GETCOUNT, 0, 0), 0) << name; }
      if (variant == 2) { EXPECT_GT(SendDlgItemMessageW(d, 1091, CB_GETCOUNT, 0, 0), 0) << name; }
      DestroyWindow(d);
    }
}

// With the hole word 0 there is no Hole column to take the remaining width, so all four base
// columns must keep a width below 200.
TEST_F(TrayHost, AllWordsZeroInVariantOneStretchesNothing) {
  Words(1, 0, 0, 0);
  Caller c = MakeUi(1);
  HWND d = Open(1, c);
  EXPECT_EQ(ColumnTitles(d).size(), 4u);
  for (int i = 0; i < 4; ++i) { EXPECT_LT(ColumnWidth(d, i), 200) << i; }
  DestroyWindow(d);
}

TEST_F(TrayHost, ChangesNotAllowedDisableTheVariantsList) {
  struct Case {
    DWORD variant;
    std::vector<int> disabled, enabled;
  };
  const Case cases[] = {
      {1, {1844, 1860, 1862, 1003, 1086, 1091, 1094, 3257}, {IDOK, IDCANCEL}},
      {2, {1844, 1860, 1862, 1003, 1091, 1094}, {IDOK, IDCANCEL}},
      {3, {1844, 1860, 1862, 1003}, {IDOK, IDCANCEL}},
  };
  for (const Case& k : cases) {
    Words(k.variant, 1, 1, 1);
    Caller c = MakeUi(1);
    // Written into the block before the dialog opens, because the controls are checked straight
    // after the start. OK and Cancel must stay usable even when nothing may be changed.
    PutU32(c.block.data(), ctx::ui::kChangeAllowed, 0);
    HWND d = Open(k.variant, c);
    for (int id : k.disabled) { EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, id))) << k.variant << " " << id; }
    for (int id : k.enabled) { EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, id))) << k.variant << " " << id; }
    DestroyWindow(d);
  }
}

TEST_F(TrayHost, VariantsZeroAndFourOpenNothing) {
  for (DWORD variant : {0u, 4u}) {
    EXPECT_EQ(Dlg_TrayProcedure(variant), nullptr);
    Words(variant, 1, 1, 1);
    Caller c = MakeUi(1);
    // Opens the page with no parent sheet. The calls are cleared after that, so only what the
    // click causes is counted: no dialog may be started and the user-interface module may not stay
    // loaded.
    HWND page = OpenPage(c, nullptr);
    plat::testing::ClearModuleCalls();
    ui::Click(page, kTrayButton);
    EXPECT_EQ(CallsNamed("MyDialogBox"), 0u) << variant;
    EXPECT_EQ(GetModuleHandleW(UimdPath().c_str()), nullptr) << variant;
    DestroyWindow(page);
  }
}

// The model's tray list replaced by one of our own: keys T0.. with ids, the automatic tray's bin at
// `autoAt` (-1: none).
struct TrayList {
  // `list` points into `bytes`, so this object must outlive every use of the list, and a copy of
  // it would still point at the first object's storage.
  std::vector<BYTE> bytes;
  ModelList list{};
  TrayList(const ModelList& model, size_t count, int autoAt) {
    const DWORD size = model.itemSize;
    // One zeroed item follows the last tray as an end mark. It is not included in the count stored
    // in `list`.
    bytes.assign((count + 1) * size, 0);
    for (size_t i = 0; i < count; ++i) {
      BYTE* item = bytes.data() + i * size;
      const std::string key = "T" + std::to_string(i);
      // Only the id marks the automatic tray; its key and name still follow the index. With autoAt
      // = 2 the trays around it are T1 with id 0x201 and T3 with id 0x203.
      const LONG id = static_cast<int>(i) == autoAt ? Tray_AutoBin() : 0x200 + static_cast<LONG>(i);
      Opt_WriteHead(item, size, key.c_str(), id, kOptionKind);
      const std::u16string name = u"Tray " + std::u16string(1, static_cast<char16_t>(u'A' + i));
      Opt_SetWide(item, option_field::kText, 32, name.c_str());
    }
    list = {bytes.data(), static_cast<DWORD>(count), size};
  }
};

TEST_F(TrayHost, ListRefreshSkipsTheAutomaticTrayAndKeepsTenRows) {
  struct Case {
    const char* name;
    size_t count;
    int autoAt;
    int rows;
  };
  const Case cases[] = {{"automatic first", 5, 0, 4}, {"automatic in the middle", 5, 2, 4}, {"twelve trays", 12, -1, 10}};
  for (const Case& k : cases) {
    TrayList trays(g_ModelInfo->InTrayList, k.count, k.autoAt);
    // The model's list is put back at the end of each round, before `trays` goes out of scope and
    // its storage disappears.
    const ModelList original = g_ModelInfo->InTrayList;
    g_ModelInfo->InTrayList = trays.list;
    Caller c = MakeUi(1);
    // Fills all 32 key bytes so that a key the dialog fails to write, or writes without a
    // terminator, shows up in the comparison. The strnlen below is bounded for the same reason.
    for (size_t r = 0; r < kTrayDialogRecords; ++r) std::memset(Trays(c)[r].trayKey, 'x', 32);
    HWND d = Open(1, c);
    EXPECT_EQ(Rows(d), k.rows) << k.name;
    int kept = 0;
    // i walks the trays and `kept` the records, and they part at the automatic tray. With it at 2,
    // tray T3 must land in record 2 with id 0x203 and the text Tray D. With twelve trays the walk
    // stops after ten, so T10 and T11 get no row.
    for (size_t i = 0; i < k.count && kept < k.rows; ++i) {
      if (static_cast<int>(i) == k.autoAt) continue;
      const TrayRecord& r = Trays(c)[kept];
      EXPECT_EQ(std::string(r.trayKey, strnlen(r.trayKey, 32)), "T" + std::to_string(i)) << k.name << " record " << kept;
      EXPECT_EQ(r.trayId, 0x200u + i) << k.name;
      EXPECT_EQ(Cell(d, kept, 0), u"Tray " + std::u16string(1, static_cast<char16_t>(u'A' + i))) << k.name;
      ++kept;
    }
    DestroyWindow(d);
    g_ModelInfo->InTrayList = original;
  }
}

TEST_F(TrayHost, RowsShowTheRecordsTextsAndCombosFollowTheSelectedRow) {
  Words(1, 1, 1, 1);
  Caller c = MakeUi(1);
  TrayRecord* t = Trays(c);
  // Every record starts the same: trayId 0, paperSize 9, orientation, media type, weight and
  // colour 1, hole and spare 0. Only the fields changed below can then make the rows differ.
  for (size_t k = 0; k < kTrayDialogRecords; ++k) t[k] = {{}, 0, 9, 1, 1, 1, 1, 0, 0};
  t[1].orientation = 2;
  t[1].mediaType = 3;
  t[1].hole = 1;
  t[2].paperSize = 31000;  // no such paper: an empty cell, no combo choice
  HWND d = Open(1, c);
  // With all three words set the columns are 0 tray, 1 size, 2 orientation, 3 type, 4 weight, 5
  // colour and 6 hole.
  EXPECT_EQ(Cell(d, 1, 2), u"Landscape");
  EXPECT_EQ(Cell(d, 1, 3), u"Thick 1 (106-163 g/m²)");
  EXPECT_EQ(Cell(d, 1, 6), u"Pre-punched");
  EXPECT_EQ(Cell(d, 2, 1), u"");
  EXPECT_EQ(ChosenValue(d, 1862), 1) << "row 0 is selected at the start";
  SelectRow(d, 1);
  EXPECT_EQ(ChosenValue(d, 1862), 2);
  EXPECT_EQ(ChosenValue(d, 1003), 3);
  EXPECT_EQ(ChosenValue(d, 1094), 1);
  SelectRow(d, 2);
  EXPECT_EQ(Sel(d, 1860), CB_ERR);
  // Without a selected row the combos stay as they are.
  SelectRow(d, 1);
  // Deselecting and then sending LVN_ITEMCHANGED by hand makes the dialog handle a change with no
  // row selected. The orientation combo must still show 2 from row 1.
  SelectRow(d, 1, false);
  SendMessageW(d, WM_NOTIFY, kTrayList, [&] {
    // Static because the lambda has already returned when SendMessageW runs; an ordinary local
    // would be gone by the time the dialog reads the header.
    static NMHDR h{};
    h = {GetDlgItem(d, kTrayList), kTrayList, LVN_ITEMCHANGED};
    return reinterpret_cast<LPARAM>(&h);
  }());
  EXPECT_EQ(ChosenValue(d, 1862), 2);
  DestroyWindow(d);
}

// A media-type list of our own: plain paper with a second key, one without, and custom media
// 1 to 3 on both sides.
struct MediaTypes {
  // The model's list points into this vector while the object lives, so nothing may be added after
  // the constructor, and the object has to outlive the dialogs that use the list as item data.
  std::vector<MediaListItem> items;
  MediaListItem* original = nullptr;
  MediaTypes() {
    auto add = [&](const char* key, LONG value, const char16_t* text, const char* second) {
      MediaListItem i{};
      i.size = 176;
      std::strncpy(i.key, key, sizeof i.key - 1);
      i.value = value;
      std::copy_n(text, std::char_traits<char16_t>::length(text), i.text);
      std::strncpy(i.secondKey, second, sizeof i.secondKey - 1);
      items.push_back(i);
    };
    add("Plain", 1, u"Plain", "Plain");
    add("OneSided", 9, u"One-sided", "");
    // Values 1001 to 1003 are the first sides and 1021 to 1023 the second sides of the same three
    // custom media, 20 apart.
    for (LONG v : {1001, 1002, 1003, 1021, 1022, 1023}) add(("C" + std::to_string(v)).c_str(), v, u"custom", "");
    items.push_back(MediaListItem{});
    // Taken after the last push_back, since growing the vector would move the items. The previous
    // pointer is kept for the destructor.
    original = std::exchange(g_MediaLists->mediaTypes, items.data());
  }
  ~MediaTypes() { g_MediaLists->mediaTypes = original; }
  // An unknown value gives the empty end item, so a comparison with its text fails without reading
  // past the list.
  const MediaListItem& Of(LONG v) const {
    for (const MediaListItem& i : items)
      if (i.value == v) return i;
    return items.back();
  }
};

void SetCustom(Caller& c, size_t j, const std::u16string& name, SHORT base) {
  CustomMediaRecord* m = Custom(c, j);
  // Cleared first so that a shorter name leaves no tail of an older one. At most 127 characters
  // are then copied.
  std::memset(m->name, 0, sizeof m->name);
  std::copy_n(name.data(), std::min<size_t>(name.size(), 127), m->name);
  m->baseMediaType = base;
}

// Three custom media cover the cases for a second side: a base missing from the model, a base with
// a second key and a base without one. Names are checked in the list, records right after the
// start and again after Cancel.
TEST_F(TrayHost, CustomMediaNamesAreCutAndUnusableSecondSidesCorrected) {
  Words(1, 1, 1, 1);
  g_ModelInfo->CustomMediaType = 1;
  MediaTypes media;
  plat::testing::ScopedSetting side2("UIMD_SIDE2", " ~back");
  Caller c = MakeUi(1);
  const std::u16string sixty(60, u'n');
  SetCustom(c, 0, sixty, 77);  // a base the model does not have
  SetCustom(c, 1, u"Letterhead", 1);
  SetCustom(c, 2, u"Labels", 9);  // based on a media type without a second key
  TrayRecord* t = Trays(c);
  t[0].mediaType = 1021;
  t[1].mediaType = 1022;
  t[2].mediaType = 1023;
  WORD defaultType = 0;
  {
    // The access object lives only in this inner block, so it is gone before the dialog opens.
    DevmodeTemplateAccess access;
    defaultType = Pdm_Get(access.bytes(), pdm::kMediaType);
  }
  HWND d = Open(1, c);
  // The 48-character text field leaves 47 for the name and one for the terminator. On the second
  // side the six characters of the suffix come out of the name: 41 + 6 = 47.
  EXPECT_EQ(std::u16string(media.Of(1001).text), sixty.substr(0, 47));
  EXPECT_EQ(std::u16string(media.Of(1021).text), sixty.substr(0, 41) + u" ~back") << "the suffix kept, the name shortened";
  EXPECT_EQ(std::u16string(media.Of(1022).text), u"Letterhead ~back");
  WCHAR suffix[256] = {};
  Media_GetSide2Suffix(suffix, 256);
  EXPECT_EQ(std::u16string(suffix), u" ~back") << "the stand-in's suffix";
  struct Expect {
    size_t record;
    LONG startsAs;
    bool offered;
  };
  // Record 0 keeps 1021 although the combo does not offer it, because its base 77 is unknown.
  // Record 1 keeps 1022 and is offered it. Record 2 is switched to the default media type of the
  // devmode template, since base 9 has no second key.
  for (const Expect& e : {Expect{0, 1021, false}, Expect{1, 1022, true}, Expect{2, static_cast<LONG>(defaultType), false}}) {
    EXPECT_EQ(t[e.record].mediaType, e.startsAs) << e.record;
    EXPECT_EQ(IndexOfValue(d, 1003, 1021 + static_cast<LONG>(e.record)) >= 0, e.offered) << e.record;
  }
  EXPECT_EQ(ui::ComboTexts(d, 1003)[IndexOfValue(d, 1003, 1001)], sixty.substr(0, 47));
  // Getting 1023 back shows that the values Cancel restores were saved before the start corrected
  // the record.
  ui::PressEscape(d);
  EXPECT_EQ(t[2].mediaType, 1023) << "Cancel undoes the correction";
  DestroyWindow(d);
}

TEST_F(TrayHost, AFailedSuffixCallLeavesTheSuffixAndOtherVariantsNeverAsk) {
  g_ModelInfo->CustomMediaType = 1;
  struct Case {
    DWORD variant;
    const char* failing;
  };
  // In variant 1 the module is made to fail the suffix call. Variants 2 and 3 get a working module
  // that would answer with another suffix, so finding the built-in one there shows that it was not
  // asked.
  for (const Case& k : {Case{1, "1"}, Case{2, ""}, Case{3, ""}}) {
    Words(k.variant, 1, 1, 1);
    plat::testing::ScopedSetting side2("UIMD_SIDE2", " ~back");
    std::unique_ptr<plat::testing::ScopedSetting> fail;
    // Held by pointer so that the setting exists only in the failing case yet lasts to the end of
    // the round, past the opening of the dialog.
    if (k.failing[0]) fail = std::make_unique<plat::testing::ScopedSetting>("UIMD_NO_SIDE2", "1");
    Media_ReleaseUiModule();
    Caller c = MakeUi(1);
    HWND d = Open(k.variant, c);
    WCHAR suffix[256] = {};
    Media_GetSide2Suffix(suffix, 256);
    EXPECT_EQ(std::u16string(suffix), kBuiltInSide2Suffix) << k.variant;
    DestroyWindow(d);
  }
}

TEST_F(TrayHost, RefusedChangesAreTakenBackAndTheHintUses156) {
  Words(1, 1, 1, 1);
  struct Case {
    LONG answer;
    bool kept;
  };
  // Of the answers tried, only 100 and 101 take the change back. 102 keeps it again, so the rule
  // cannot be read as "100 and above".
  for (const Case& k : {Case{0, true}, Case{99, true}, Case{100, false}, Case{101, false}, Case{102, true}}) {
    plat::testing::ScopedSetting script("UIMD_CONSTRAINTS", "1862:" + std::to_string(k.answer));
    Caller c = MakeUi(1);
    TrayRecord* t = Trays(c);
    for (size_t r = 0; r < kTrayDialogRecords; ++r) t[r].orientation = 1;
    HWND d = Open(1, c);
    SelectRow(d, 3);
    plat::testing::ClearModuleCalls();
    // Picks the item whose value is 2 while record 3 holds 1. A refusal must return the record,
    // the combo and the cell to 1, and row 3 has to stay selected either way.
    ui::SelectCombo(d, 1862, IndexOfValue(d, 1862, 2));
    EXPECT_EQ(t[3].orientation, k.kept ? 2 : 1) << k.answer;
    EXPECT_EQ(ChosenValue(d, 1862), k.kept ? 2 : 1) << k.answer;
    EXPECT_EQ(Cell(d, 3, 2), k.kept ? u"Landscape" : u"Portrait") << k.answer;
    EXPECT_EQ(SendDlgItemMessageW(d, kTrayList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 3) << k.answer;
    const std::string hint = N(Dlg_Globals().trayHintWindow);
    EXPECT_TRUE(Called("DoConstraints 0 " + N(d) + " " + hint + " 1862 -1 0")) << k.answer;
    EXPECT_TRUE(Called("DispHintControl " + N(d) + " " + N(c.get()) + " 156")) << k.answer;
    EXPECT_EQ(t[4].orientation, 1) << "only the selected row's record";
    DestroyWindow(d);
  }
}

TEST_F(TrayHost, StartCallsTheModuleInOrderWithTheTrayTables) {
  Words(1, 1, 1, 1);
  Caller c = MakeUi(1);
  HWND d = Open(1, c);
  // Compares the complete list, so an extra, missing or reordered call fails. SetUp emptied the
  // record, which leaves only the calls made while the dialog was opening.
  EXPECT_EQ(plat::testing::ModuleCalls(),
            dialogtest::StartCalls(d, DisplayTable::TraySetting, 155, Dlg_Globals().trayHintWindow, c.get(), 155));
  EXPECT_NE(GetModuleHandleW(UimdPath().c_str()), nullptr);
  DestroyWindow(d);
  EXPECT_EQ(GetModuleHandleW(UimdPath().c_str()), nullptr);
}

// Variant 1 restores all six setting fields, variant 2 leaves weight alone, and variant 3 leaves
// weight, colour and hole alone. A field the variant does not restore must keep the value written
// while the dialog was open.
TEST_F(TrayHost, CancelRestoresOnlyTheVariantsSavedFields) {
  struct Case {
    DWORD variant;
    bool weight, colourHole;
  };
  for (const Case& k : {Case{1, true, true}, Case{2, false, true}, Case{3, false, false}}) {
    Words(k.variant, 1, 1, 1);
    Caller c = MakeUi(1);
    TrayRecord* t = Trays(c);
    for (size_t r = 0; r < kTrayDialogRecords; ++r) t[r] = {{}, 0, 9, 1, 1, 1, 1, 0, 0x5A};
    HWND d = Open(k.variant, c);
    // Written directly into the records after the start, because the start itself fills in keys
    // and ids. The trayId 77 can therefore only survive if Cancel leaves ids alone.
    for (size_t r = 0; r < kTrayDialogRecords; ++r) t[r] = {{}, 77, 2, 2, 2, 2, 2, 1, 0x5A};
    ui::PressEscape(d);
    for (size_t r = 0; r < kTrayDialogRecords; ++r) {
      const std::string name = std::to_string(k.variant) + " record " + std::to_string(r);
      EXPECT_EQ(t[r].paperSize, 9) << name;
      EXPECT_EQ(t[r].orientation, 1) << name;
      EXPECT_EQ(t[r].mediaType, 1) << name;
      EXPECT_EQ(t[r].weight, k.weight ? 1 : 2) << name;
      EXPECT_EQ(t[r].color, k.colourHole ? 1 : 2) << name;
      EXPECT_EQ(t[r].hole, k.colourHole ? 0 : 1) << name;
      EXPECT_EQ(t[r].trayId, 77u) << name << ": keys and ids are not restored";
      EXPECT_EQ(t[r].spare, 0x5A) << name;
    }
    DestroyWindow(d);
  }
}

TEST_F(TrayHost, ExtendedUiOnlyForDropDownCombosOfVariantOne) {
  Words(1, 1, 1, 1);
  Caller c = MakeUi(1);
  // Uses variant 1's procedure on the test template, whose combo 1094 is CBS_SIMPLE, so one dialog
  // holds both kinds of combo.
  HWND d = Open(1, c, 9155);
  for (int id : {1860, 1862, 1003, 1086, 1091}) { EXPECT_TRUE(SendDlgItemMessageW(d, id, CB_GETEXTENDEDUI, 0, 0)) << id; }
  EXPECT_FALSE(SendDlgItemMessageW(d, 1094, CB_GETEXTENDEDUI, 0, 0)) << "the CBS_SIMPLE combo";
  DestroyWindow(d);
  Words(2, 1, 1, 1);
  d = Open(2, c);
  EXPECT_FALSE(SendDlgItemMessageW(d, 1860, CB_GETEXTENDEDUI, 0, 0));
  DestroyWindow(d);
}

TEST_F(TrayHost, HelpMapsAndTopicPerVariant) {
  struct Case {
    DWORD variant;
    size_t pairs;
  };
  for (const Case& k : {Case{1, 17}, Case{2, 12}, Case{3, 8}}) {
    Words(k.variant, 1, 1, 1);
    Caller c = MakeUi(1);
    HWND d = Open(k.variant, c);
    plat::testing::ScopedSetting version("WINVER", "5.1.2600/3");
    std::ofstream(folder_.path() / "VLDRHELP.HLP") << "help";
    ui::ClearHelpCalls();
    ui::AskHelp(d, 1860, ui::HelpWay::F1, ui::HelpPlace::Client);
    ui::AskHelp(d, 0, ui::HelpWay::Button, ui::HelpPlace::Client);
    const auto calls = ui::HelpCalls();
    ASSERT_EQ(calls.size(), 2u) << k.variant;
    // The map is a flat array of control and topic numbers closed by a pair of zeros, hence two
    // entries per pair plus two: 17 pairs give 36 entries.
    EXPECT_EQ(calls[0].map.size(), 2 * k.pairs + 2) << k.variant;
    EXPECT_EQ(calls[0].map[0], 1845u);
    EXPECT_EQ(calls[0].map[1], 7310u);
    EXPECT_EQ(calls[1].data, kTrayHelpTopic);
    DestroyWindow(d);
  }
}

TEST_F(TrayHost, RowPainterDrawsThePortraitIconForOrientationOneOnly) {
  Words(1, 1, 1, 1);
  Caller c = MakeUi(1);
  TrayRecord* t = Trays(c);
  t[0].orientation = 1;
  t[1].orientation = 2;
  t[2].orientation = 0;
  HWND d = Open(1, c);
  HWND list = GetDlgItem(d, kTrayList);
  // Eight pixels into the orientation column, which follows the tray and size columns. The sample
  // is taken ten pixels below the top of the row.
  const int x = ColumnWidth(d, 0) + ColumnWidth(d, 1) + 8;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(800, 200, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  struct Case {
    UINT row;
    uint32_t pixel;  // 473 is blue, 474 grey
  };
  for (const Case& k : {Case{0, 0x3070D0}, Case{1, 0xA0A0A0}, Case{2, 0xA0A0A0}}) {
    // A zeroed rectangle also selects what is asked for: LVM_GETITEMRECT reads `left` on entry,
    // and 0 is LVIR_BOUNDS, the whole row.
    RECT r{};
    SendMessageW(list, LVM_GETITEMRECT, k.row, reinterpret_cast<LPARAM>(&r));
    DRAWITEMSTRUCT item{ODT_LISTVIEW, kTrayList, k.row, ODA_DRAWENTIRE, 0, list, dc, r, k.row};
    EXPECT_EQ(TraySettingDlgProc(d, WM_DRAWITEM, kTrayList, reinterpret_cast<LPARAM>(&item)), 1);
    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = plat::gdi::testing::PixelsOf(bitmap, &w, &h);
    EXPECT_EQ(pixels[static_cast<size_t>(r.top + 10) * w + x], k.pixel) << k.row;
  }
  // The bitmap has to be deselected before it is deleted, because GDI does not delete a bitmap
  // that is still selected into a device context.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DestroyWindow(d);
}

TEST_F(TrayHost, AStartWithoutATrayBlockEndsAtOnceTouchingNothing) {
  Words(1, 1, 1, 1);
  Caller c = MakeUi(1, false);
  const unsigned unended = ui::UnendedDialogs();
  // An empty script does nothing to close the dialog. If the start did not end it by itself, the
  // count of unended dialogs would rise and the last check would fail.
  ui::ScriptNextDialog({});
  const INT_PTR result = DialogBoxParamW(templates_, MAKEINTRESOURCEW(155), nullptr, &TraySettingDlgProc,
                                         reinterpret_cast<LPARAM>(c.get()));
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(plat::testing::ModuleCalls().empty());
  EXPECT_EQ(GetModuleHandleW(UimdPath().c_str()), nullptr);
  EXPECT_EQ(ui::UnendedDialogs(), unended);
}

// The sheet the page sits in: a dialog of its own whose messages the layer logs.
INT_PTR WINAPI SheetProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_F(TrayHost, ThePageOpensTheDialogAndTellsItsParentOnlyAfterOk) {
  // A made-up handle that only serves as a key for the registered template; no library stands
  // behind it. The registration is removed at the end of the test.
  HINSTANCE sheetModule = reinterpret_cast<HINSTANCE>(0x7300);
  plat::ui::RegisterDialogTemplate(sheetModule, 1, {WS_CAPTION, u"Sheet", {0, 0, 300, 200}, {}});
  Words(1, 1, 1, 1);
  struct Case {
    const char* name;
    int button;
    bool block;
    bool told;
  };
  const Case cases[] = {{"OK", IDOK, true, true}, {"Cancel", IDCANCEL, true, false}, {"no tray block", IDOK, false, false}};
  for (const Case& k : cases) {
    Caller c = MakeUi(1, k.block);
    HWND sheet = CreateDialogParamW(sheetModule, MAKEINTRESOURCEW(1), nullptr, &SheetProc, 0);
    HWND page = OpenPage(c, sheet);
    ASSERT_NE(page, nullptr) << k.name;
    bool opened = false;
    // The script has to be set before the click, since the click does not return until the modal
    // dialog has closed. The first step inspects the open dialog, the second presses the button
    // under test.
    ui::ScriptNextDialog({[&](HWND d) {
                            opened = true;
                            EXPECT_NE(GetModuleHandleW(UimdPath().c_str()), nullptr) << k.name;
                            SelectRow(d, 1);
                          },
                          [&](HWND d) { ui::Click(d, k.button); }});
    plat::testing::ClearModuleCalls();
    ui::ClearMessageLog();
    // The high word carries the notification code. Here it is 1, whereas a click is BN_CLICKED,
    // which is 0, so the page must not open anything.
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(kTrayButton, 1), 0);  // another notification: nothing
    EXPECT_EQ(CallsNamed("MyDialogBox"), 0u) << k.name;
    ui::Click(page, kTrayButton);
    EXPECT_EQ(opened, k.block) << k.name;
    if (k.block) {
      EXPECT_TRUE(Called("MyDialogBox " + N(templates_) + " " + N(page) + " 155 " +
                         N(reinterpret_cast<void*>(&TraySettingDlgProc)) + " " + N(c.get())))
          << k.name;
    }
    size_t told = 0;
    // Counts only messages that reached the sheet itself. wParam must name the page that changed,
    // and there must be exactly one message after OK and none otherwise.
    for (const ui::Message& m : ui::MessageLog())
      if (m.window == sheet && m.message == kTraySettingsChanged) {
        ++told;
        EXPECT_EQ(m.wParam, reinterpret_cast<WPARAM>(page));
        EXPECT_EQ(m.lParam, 0);
      }
    EXPECT_EQ(told, k.told ? 1u : 0u) << k.name;
    EXPECT_EQ(GetModuleHandleW(UimdPath().c_str()), nullptr) << k.name << ": no reference left";
    DestroyWindow(page);
    DestroyWindow(sheet);
  }
  plat::ui::UnregisterResources(sheetModule);
}

TEST_F(TrayHost, AMissingMediaListsBlockOrListReadsAsEmpty) {
  Words(1, 1, 1, 1);
  g_ModelInfo->CustomMediaType = 1;
  MediaLists* lists = g_MediaLists;
  MediaListItem* weights = lists->weights;
  // Round 0 removes the whole block of lists, round 1 only the weight list. The paper combo must
  // therefore be empty in the first round and filled in the second, while the weight combo is
  // empty in both.
  for (int k = 0; k < 2; ++k) {
    if (k == 0) g_MediaLists = nullptr;
    else lists->weights = nullptr;
    Caller c = MakeUi(1);
    SetCustom(c, 0, u"Named", 1);
    Trays(c)[0].mediaType = 1021;
    HWND d = Open(1, c);
    ASSERT_NE(d, nullptr) << k;
    EXPECT_EQ(SendDlgItemMessageW(d, 1086, CB_GETCOUNT, 0, 0), 0) << k;
    EXPECT_EQ(SendDlgItemMessageW(d, 1860, CB_GETCOUNT, 0, 0) > 0, k == 1) << k;
    EXPECT_EQ(Cell(d, 0, 4), u"") << k;
    // Choosing from the empty combo, painting and cancelling take the dialog through its later
    // paths too, which must also cope with the missing list.
    ui::SelectCombo(d, 1086, 0);
    ShowWindow(d, SW_SHOW);
    ui::Paint(d, nullptr, nullptr);
    ui::PressEscape(d);
    DestroyWindow(d);
    // Put back inside each round: the next one writes through `lists`, and TearDown walks
    // g_MediaLists to restore the texts.
    g_MediaLists = lists;
    lists->weights = weights;
  }
}

TEST_F(TrayHost, HundredDialogsLeaveNothingBehind) {
  Words(1, 1, 1, 1);
  Caller c = MakeUi(1);
  { HWND d = Open(1, c); ui::Paint(d, nullptr, nullptr); DestroyWindow(d); }
  // Counted after one dialog has already been opened, painted and destroyed, so objects created
  // once on first use and then kept do not count as a leak.
  const unsigned gdi = plat::gdi::testing::LiveObjects(), windows = ui::LiveWindows(), icons = ui::LiveIcons();
  for (int i = 0; i < 100; ++i) {
    // The remainders mix the cases: variants 1 to 3 in turn, rows 0 to 6 and two orientation
    // choices. Odd rounds end with Escape before the window is destroyed, even rounds are
    // destroyed without an answer.
    const DWORD variant = 1 + i % 3;
    Words(variant, 1, 1, 1);
    HWND d = Open(variant, c);
    SelectRow(d, i % 7);
    ui::SelectCombo(d, 1862, i % 2);
    ShowWindow(d, SW_SHOW);
    ui::Paint(d, nullptr, nullptr);
    if (i % 2) ui::PressEscape(d);
    DestroyWindow(d);
  }
  EXPECT_EQ(plat::gdi::testing::LiveObjects(), gdi);
  EXPECT_EQ(ui::LiveWindows(), windows);
  EXPECT_EQ(ui::LiveIcons(), icons);
  EXPECT_EQ(GetModuleHandleW(UimdPath().c_str()), nullptr);
}

}  // namespace
