// The colour-setting dialogs on the test model, loaded by the library's own loader: every carried
// control against the control-to-field table below (the oracle, kept apart from the dialog
// records), OK, Default, the disable lists and help maps, the profile combos' fills, selects and
// stores byte for byte, the per-dialog handlers, and the caller's profile lists changing under
// an open dialog.
#include "color_controls.h"
#include "color_model.h"
#include "color_setting_dialogs.h"
#include "default_for_context.h"
#include "dialog_globals.h"
#include "dialog_host.h"
#include "feature_table.h"
#include "model_info.h"

#include <plat/gdi_testing.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>

namespace {

using namespace dialogtest;

// The control-to-field table of the colour-setting controls: field offset and width, profile
// slot (0: none).
struct FieldRow {
  int id;
  // Offsets count bytes from the start of the DEVMODE; the width is 1 or 2 bytes, and a slot is
  // kSlot bytes long.
  size_t offset, width, slot;
};
// 1475 and 1477 share byte 3829 because they are two radios of one choice. Several slots lie back
// to back (4192 + 172 = 4364, 4364 + 172 = 4536), so a store that runs one byte too far shows up
// as a change of the neighbour.
constexpr FieldRow kFieldTable[] = {
    {1330, 3822, 1, 0},    {1332, 3818, 1, 0},    {1334, 3823, 1, 0},    {1335, 3819, 1, 0},
    {1353, 3821, 1, 0},    {1354, 3817, 1, 0},    {1504, 4186, 2, 4364}, {1509, 4188, 2, 4192},
    {1513, 4190, 2, 4536}, {1516, 3825, 1, 0},    {1519, 3827, 1, 0},    {1522, 3826, 1, 0},
    {1524, 3830, 2, 3832}, {1525, 4004, 2, 4006}, {1584, 4712, 2, 5058}, {1592, 4708, 2, 4714},
    {1599, 4710, 2, 4886}, {1627, 5234, 2, 0},    {1634, 4184, 2, 0},    {1475, 3829, 1, 0},
    {1477, 3829, 1, 0},    {1526, 5233, 1, 0},    {2509, 5230, 1, 0},    {2510, 5231, 1, 0},
    {2511, 5232, 1, 0},
};
const FieldRow& Row(int id) {
  for (const FieldRow& r : kFieldTable)
    if (r.id == id) return r;
  // An unknown id fails the test, but a row is still returned so that the reference stays valid
  // and the test can run on.
  ADD_FAILURE() << "no field row for " << id;
  return kFieldTable[0];
}
constexpr bool IsButton(int id) { return id == 1475 || id == 1477 || id == 1526 || (id >= 2509 && id <= 2511); }

// The halftone dialogs 2529 and 2530 are not in this list; in this suite only the picture test
// opens them.
constexpr DWORD kDialogs[] = {122, 123, 124, 125, 128, 2505, 2506, 2507, 2508, 2589, 2590};
// The size of one profile record. As the tests fill it, the description starts at 0, the name at
// 82 and the profile kind at 164; both texts have room for 41 units.
constexpr size_t kSlot = 172;

// memcpy reads the word without asking for alignment or breaking the aliasing rules.
WORD U16(const BYTE* p, size_t at) {
  WORD v;
  std::memcpy(&v, p + at, 2);
  return v;
}
void PutU16(BYTE* p, size_t at, WORD v) { std::memcpy(p + at, &v, 2); }
// Writes no terminator, so callers zero the slot first where the text has to end.
void PutWide(BYTE* p, size_t at, const std::u16string& text) { std::memcpy(p + at, text.data(), 2 * text.size()); }

// Gives the offsets at which the two DEVMODEs differ; `a` must hold at least kDevmodeBytes.
std::set<size_t> Diff(const std::vector<BYTE>& a, const BYTE* b) {
  std::set<size_t> d;
  for (size_t i = 0; i < kDevmodeBytes; ++i)
    if (a[i] != b[i]) d.insert(i);
  return d;
}
void AddRange(std::set<size_t>& s, size_t at, size_t n) {
  for (size_t i = 0; i < n; ++i) s.insert(at + i);
}
// For 1504 with its slot this gives 4186 and 4187 and then 4364 to 4535.
std::set<size_t> FieldBytes(int id, bool withSlot) {
  std::set<size_t> s;
  const FieldRow& r = Row(id);
  AddRange(s, r.offset, r.width);
  if (withSlot && r.slot) AddRange(s, r.slot, kSlot);
  return s;
}
// The bytes the Graphics radios' store may write: Graphics and the graphics fields.
std::set<size_t> GraphicsBytes(GraphicsStore form) {
  // The four single bytes belong to each form. The forms with a profile add the selector at 4190,
  // and only the full form adds the slot from 4536 to 4707.
  std::set<size_t> s = {3829, 3825, 3826, 3827};
  if (form != GraphicsStore::kWithoutProfile) AddRange(s, 4190, 2);
  if (form == GraphicsStore::kFull) AddRange(s, 4536, kSlot);
  return s;
}
bool Subset(const std::set<size_t>& a, const std::set<size_t>& b) {
  // std::includes asks whether its first range contains the second, hence b before a; std::set
  // supplies the sorted order it needs.
  return std::includes(b.begin(), b.end(), a.begin(), a.end());
}
std::string Show(const std::set<size_t>& s) {
  std::string t;
  for (size_t i : s) t += std::to_string(i) + " ";
  return t;
}
bool Carries(const ColorDialogRecord& r, int id) {
  // The select order lists only the first radio of the pair, so 1477 counts as carried when 1475
  // is.
  const int lead = id == 1477 ? 1475 : id;
  return std::find(r.selectOrder.begin(), r.selectOrder.end(), lead) != r.selectOrder.end();
}
// Reads the control's own style bit. IsWindowVisible would also depend on whether the dialog
// itself is shown.
bool Shown(HWND d, int id) { return (GetWindowLongW(GetDlgItem(d, id), GWL_STYLE) & WS_VISIBLE) != 0; }
LRESULT Sel(HWND d, int id) { return SendDlgItemMessageW(d, id, CB_GETCURSEL, 0, 0); }
LRESULT Data(HWND d, int id, LRESULT index) { return SendDlgItemMessageW(d, id, CB_GETITEMDATA, index, 0); }

// A caller of render kind 1 (downloaded profiles are offered to it) or the interface caller,
// with two downloaded profiles in each list; its working DEVMODE starts as the default.
struct ProfiledCaller {
  // Owns the profile records that the device info block is pointed at, so it has to outlive the
  // dialog opened on it.
  Caller c;
  ProfileRecords rgb, simulation, destination;
  explicit ProfiledCaller(bool ui) : c(ui ? MakeUi(1) : MakeKind1(1)) {
    rgb.Add(u"Office monitor", u"Monitor A", 1);
    // The second RGB profile has no description, and its kind differs from the first, so the tests
    // see both text forms and both location names.
    rgb.Add(u"", u"Scanner B", 0);
    simulation.Add(u"Press", u"Sim A", 1);
    simulation.Add(u"Proof", u"Sim B", 1);
    destination.Add(u"Coated", u"Dest A", 1);
    destination.Add(u"Uncoated", u"Dest B", 0);
    Link();
  }
  // Has to run again after a test replaces the records or changes a count, as only this call
  // passes them on to the block.
  void Link() {
    BYTE* info = Drv_GetDeviceInfoBlock(c.get());
    SetProfileList(info, ProfileListKind::RgbSource, rgb);
    SetProfileList(info, ProfileListKind::Simulation, simulation);
    SetProfileList(info, ProfileListKind::Destination, destination);
  }
  // The constructor does not call this; a test that relies on default values calls it before it
  // opens the dialog, because opening already reads the DEVMODE.
  void FromDefault() { std::memcpy(Working(c), Dm_LoadDefaultForContext(c.get()), kDevmodeBytes); }
  BYTE* working() { return Working(c); }
};

// Compiles and loads the model once for the suite. The tests share the loaded model, so one that
// changes it or g_ModelInfo has to put the old values back.
class ColorHost : public DialogHost {
 protected:
  static void SetUpTestSuite() {
    model_ = new TempFolder;
    LoadColorModel(*model_);
  }
  static void TearDownTestSuite() {
    // The model is released before its folder is deleted.
    Mdl_ReleaseModelData();
    delete model_;
  }
  void SetUp() override {
    DialogHost::SetUp();
    fs::copy_file(model_->path() / "VLDRPROC.VPD", folder_.path() / "VLDRPROC.VPD");
  }
  // Dereferences the lookup unchecked, so it is only for ids that have a colour-setting record.
  static const ColorDialogRecord& Record(DWORD id) { return *Dlg_ColorSettingRecord(id); }
  static TempFolder* model_;
};
TempFolder* ColorHost::model_ = nullptr;

// Runs without a fixture and with a null window, so measuring must need neither a model nor a
// dialog.
TEST(ColorDispatch, EachDialogMeasuresExactlyItsMeasureSet) {
  for (DWORD id : kDialogs) {
    ASSERT_NE(Dlg_FindProcedure(id), nullptr) << id;
    const ColorDialogRecord& r = *Dlg_ColorSettingRecord(id);
    for (int control : {1330, 1332, 1334, 1335, 1353, 1354, 1504, 1509, 1513, 1516, 1519, 1522, 1524, 1525, 1584, 1592,
                        1599, 1627, 1634}) {
      const bool listed = std::find(r.measureSet.begin(), r.measureSet.end(), control) != r.measureSet.end();
      // The height starts at 5, a value the dialogs do not use: a listed control must raise it to
      // 16, and another one must leave it at 5.
      MEASUREITEMSTRUCT mis{ODT_COMBOBOX, static_cast<UINT>(control), 0, 0, 5, 0};
      DWORD handled = 0;
      EXPECT_EQ(DDProc_DlgProc(id, nullptr, WM_MEASUREITEM, control, reinterpret_cast<LPARAM>(&mis), &handled),
                listed ? 1 : 0)
          << id << " " << control;
      EXPECT_EQ(mis.itemHeight, listed ? 16u : 5u) << id << " " << control;
      EXPECT_EQ(handled, listed ? 1u : 0u) << id << " " << control;
    }
  }
}

// Works through each item of each routed and visible control and compares the whole DEVMODE before
// and after, so a store outside the control's own field and slot fails even if the field is right.
TEST_F(ColorHost, EveryItemOfEveryCarriedControlChangesOnlyItsFieldAndSlot) {
  for (DWORD id : kDialogs) {
    const ColorDialogRecord& r = Record(id);
    ProfiledCaller p(false);
    p.FromDefault();
    HWND d = Open(id, p.c);
    ASSERT_NE(d, nullptr) << id;
    std::vector<int> controls(r.selectOrder.begin(), r.selectOrder.end());
    // 1477 is missing from the select order, so it is added by hand to be clicked as well.
    if (Carries(r, 1475)) controls.push_back(1477);
    for (int control : controls) {
      if (std::find(r.unrouted.begin(), r.unrouted.end(), control) != r.unrouted.end()) continue;
      if (!Shown(d, control)) continue;  // 2505's hidden group: no user reaches it
      const bool button = IsButton(control);
      // Buttons are clicked twice, which takes a check box to its other state and back.
      const int n = button ? 2 : static_cast<int>(SendDlgItemMessageW(d, control, CB_GETCOUNT, 0, 0));
      EXPECT_GT(n, 0) << id << " " << control;
      // The Graphics radios may write what their store derives. The three RGB combos 1504, 1509
      // and 1513 may touch their slot only in dialogs whose record says so; other combos may
      // always write theirs.
      std::set<size_t> allowed =
          control == 1475 || control == 1477 ? GraphicsBytes(r.forms.graphics)
                                             : FieldBytes(control, control != 1504 && control != 1509 && control != 1513
                                                                       ? true
                                                                       : r.forms.rgbStoreSlot);
      bool fieldMoved = false;
      for (int i = 0; i < n; ++i) {
        // Taken anew for each item, so a difference belongs to this one selection.
        const std::vector<BYTE> before = Bytes(p.working());
        if (button) ui::Click(d, control);
        else ui::SelectCombo(d, control, i);
        const std::set<size_t> changed = Diff(before, p.working());
        EXPECT_TRUE(Subset(changed, allowed)) << id << " " << control << " item " << i << ": " << Show(changed);
        fieldMoved |= changed.count(Row(control).offset) > 0;
        if (button) continue;
        const FieldRow& f = Row(control);
        const LONG expected = static_cast<LONG>(Data(d, control, i));
        const LONG stored = f.width == 1 ? p.working()[f.offset] : U16(p.working(), f.offset);
        // A destination list stores 0 for the built-in item and 128 for either downloaded profile;
        // which of the two it is shows only in the slot. The item data differs from that, so it
        // cannot serve as the expected value here.
        if (control == 1525 || control == 1584 || control == 1592 || control == 1599)
          EXPECT_EQ(stored, i == 0 ? 0 : 128) << id << " " << control << " item " << i;
        else
          EXPECT_EQ(stored, expected & (f.width == 1 ? 0xFF : 0xFFFF)) << id << " " << control << " item " << i;
      }
      // A list with one item has nothing to change to, so it is exempt.
      EXPECT_TRUE(fieldMoved || n == 1) << id << " " << control << " never changed its field";
    }
    DestroyWindow(d);
  }
}

// The dialog is opened twice. The first OK brings the slots into the form the controls write, so
// that the second can be held to the rule that nothing but the derived graphics fields changes.
TEST_F(ColorHost, OkRightAfterTheStartChangesOnlyWhatTheGraphicsStoreDerives) {
  for (DWORD id : kDialogs) {
    const ColorDialogRecord& r = Record(id);
    for (bool ui : {true, false}) {
      ProfiledCaller p(ui);
      p.FromDefault();
      // The default's simulation slot holds no name; a first OK writes the slots as the
      // controls show them.
      HWND d = Open(id, p.c);
      DDProc_DlgProc(id, d, WM_COMMAND, IDOK, 0, nullptr);
      DestroyWindow(d);
      // The graphics fields as no radio would leave them.
      for (size_t at : GraphicsBytes(GraphicsStore::kFull))
        if (at != 3829) p.working()[at] = 0x44;
      d = Open(id, p.c);
      // Copied after the second opening, since opening may itself correct fields; only the effect
      // of OK is measured.
      const std::vector<BYTE> started = Bytes(p.working());
      DWORD handled = 0;
      EXPECT_EQ(DDProc_DlgProc(id, d, WM_COMMAND, IDOK, 0, &handled), 1);
      const std::set<size_t> changed = Diff(started, p.working());
      const std::set<size_t> allowed = Carries(r, 1475) ? GraphicsBytes(r.forms.graphics) : std::set<size_t>{};
      EXPECT_TRUE(Subset(changed, allowed)) << id << " ui " << ui << ": " << Show(changed);
      // Stronger than the subset check: a dialog with the Graphics radios must rewrite at least
      // one of the spoilt fields, and one without them must write nothing.
      EXPECT_EQ(changed.empty(), !Carries(r, 1475)) << id;
      DestroyWindow(d);
    }
  }
}

TEST_F(ColorHost, DefaultCopiesExactlyTheDialogsFieldSet) {
  for (DWORD id : kDialogs) {
    const ColorDialogRecord& r = Record(id);
    ProfiledCaller p(true);
    HWND d = Open(id, p.c);
    const BYTE* defaults = Dm_LoadDefaultForContext(p.c.get());
    // The inverted DEVMODE below is built from this copy, and the result is compared with it.
    std::vector<BYTE> defaultCopy(defaults, defaults + kDevmodeBytes);
    // Every byte differs from the default, so every copied byte shows.
    for (size_t i = 0; i < kDevmodeBytes; ++i) p.working()[i] = static_cast<BYTE>(~defaultCopy[i]);
    const std::vector<BYTE> before = Bytes(p.working());
    DWORD handled = 0;
    DDProc_DlgProc(id, d, WM_COMMAND, MAKEWPARAM(1032, BN_CLICKED), 0, &handled);
    EXPECT_EQ(handled, 1u);
    std::set<size_t> expected;
    for (const FieldCopy& f : r.defaultFields) AddRange(expected, f.offset, f.width);
    const std::set<size_t> changed = Diff(before, p.working());
    // Equality, not a subset: a missing field fails as well as an extra one.
    EXPECT_EQ(changed, expected) << id;
    for (size_t at : changed) EXPECT_EQ(p.working()[at], defaultCopy[at]) << id << " " << at;
    // The rows the dialogs are known by.
    const bool graphics = changed.count(3829) > 0;
    EXPECT_EQ(graphics, id == 122 || id == 123 || id == 124 || id == 125 || id == 2507 || id == 2508) << id;
    // In 2589 the default set holds the three destination slots but not their selectors. The check
    // looks at the first byte of each slot and each selector.
    if (id == 2589) {
      for (size_t slot : {4714u, 4886u, 5058u}) EXPECT_TRUE(changed.count(slot)) << slot;
      for (size_t selector : {4708u, 4710u, 4712u}) EXPECT_FALSE(changed.count(selector)) << selector;
    }
    DestroyWindow(d);
  }
}

// Checks both directions: listed controls are disabled, and the others stay enabled.
TEST_F(ColorHost, WithoutChangesAllowedExactlyTheDisableListIsDisabled) {
  for (DWORD id : kDialogs) {
    const ColorDialogRecord& r = Record(id);
    for (bool allowed : {true, false}) {
      ProfiledCaller p(true);
      PutU32(p.c.block.data(), ctx::ui::kChangeAllowed, allowed ? 1 : 0);
      HWND d = Open(id, p.c);
      // Controls hidden at the start are disabled too, whether or not changes are allowed, so they
      // are expected in both rounds.
      std::set<int> expected(r.hiddenAtInit.begin(), r.hiddenAtInit.end());
      if (!allowed)
        for (const LONG* at = r.disableList; *at > 0; ++at) expected.insert(static_cast<int>(*at));
      // Probes ids 1 to 2999 rather than a list, so a control that nobody thought of is checked as
      // well.
      for (int control = 1; control < 3000; ++control) {
        HWND w = GetDlgItem(d, control);
        if (!w) continue;
        EXPECT_EQ(!IsWindowEnabled(w), expected.count(control) > 0) << id << " " << control << " allowed " << allowed;
      }
      DestroyWindow(d);
    }
  }
}

TEST_F(ColorHost, HelpInWinHelpModeNamesEveryCarriedControlAndTheButtonItsTopic) {
  // A version before 6 together with an existing VLDRHELP.HLP selects WinHelp; both are needed for
  // the calls read below.
  plat::testing::ScopedSetting version("WINVER", "5.1.2600/3");
  std::ofstream(folder_.path() / "VLDRHELP.HLP") << "help";
  for (DWORD id : kDialogs) {
    const ColorDialogRecord& r = Record(id);
    ProfiledCaller p(true);
    HWND d = Open(id, p.c);
    ui::ClearHelpCalls();
    // The order counts: the F1 request becomes calls[0] with the help map, the Help button
    // calls[1] with the topic.
    ui::AskHelp(d, r.fillOrder[0], ui::HelpWay::F1, ui::HelpPlace::Client);
    ui::AskHelp(d, 0, ui::HelpWay::Button, ui::HelpPlace::Client);
    const auto calls = ui::HelpCalls();
    ASSERT_EQ(calls.size(), 2u) << id;
    const std::vector<DWORD>& map = calls[0].map;
    ASSERT_GE(map.size(), 2u);
    // The map is a list of pairs of control id and topic, closed by a pair of zeros.
    EXPECT_EQ(map[map.size() - 2], 0u);
    EXPECT_EQ(map.back(), 0u);
    std::set<int> named;
    // Steps by two to pick the ids and pass over the topics; the closing 0 gets in too, which does
    // no harm to the lookups below.
    for (size_t i = 0; i + 1 < map.size(); i += 2) named.insert(static_cast<int>(map[i]));
    for (int control : r.selectOrder) EXPECT_TRUE(named.count(control)) << id << " " << control;
    if (Carries(r, 1475)) {
      EXPECT_TRUE(named.count(1477)) << id;
    }
    const bool full = id == 122 || id == 124 || id == 128 || id == 2505 || id == 2507 || id == 2589;
    EXPECT_EQ(calls[1].data, full ? 6633u : 6632u) << id;
    DestroyWindow(d);
  }
}

// --- the profile combos byte for byte --------------------------------------------------------------

TEST_F(ColorHost, ProfileStoresWriteTheRecordOrTheBuiltInNameInAZeroedSlot) {
  // A kind 1 caller is needed: the interface caller would see a short list without downloaded
  // profiles.
  ProfiledCaller p(false);
  p.FromDefault();
  HWND d = Open(2589, p.c);
  const int builtins = static_cast<int>(Opt_CountItems(Opt_FeatureOptions("Img_RGBProf")));
  ASSERT_EQ(builtins, 16);
  ASSERT_EQ(SendDlgItemMessageW(d, 1504, CB_GETCOUNT, 0, 0), builtins + 2);
  // Downloaded profile 1: 256 + 1 and its record, byte for byte.
  ui::SelectCombo(d, 1504, builtins + 1);
  // Downloaded RGB profiles are stored as 256 plus their index, so item 17 of 16 built-ins is
  // profile 1 and gives 257.
  EXPECT_EQ(U16(p.working(), 4186), 257);
  EXPECT_EQ(0, std::memcmp(p.working() + 4364, p.rgb.bytes.data() + kSlot, kSlot));
  // A built-in item whose display name is longer than a slot holds: 40 units in a zeroed slot.
  ui::SelectCombo(d, 1504, 2);
  EXPECT_EQ(U16(p.working(), 4186), 128);  // Img_AdobeRGB1998
  // The slot still holds the record of the previous selection. Comparing all 172 bytes proves that
  // the 92 after the 40 units were cleared and not just left over.
  std::vector<BYTE> slot(kSlot, 0);
  PutWide(slot.data(), 0, std::u16string(u"Adobe RGB (1998) wide-gamut working space profile").substr(0, 40));
  EXPECT_EQ(std::vector<BYTE>(p.working() + 4364, p.working() + 4364 + kSlot), slot);
  // The texts of the downloaded items: with a description, and without one.
  const auto texts = ui::ComboTexts(d, 1504);
  // The text is the name, the description in brackets if there is one, and the location name of
  // the profile's kind from Prof_Location.
  EXPECT_EQ(texts[16], u"Monitor A (Office monitor) Printer");
  EXPECT_EQ(texts[17], u"Scanner B This computer");
  DestroyWindow(d);
}

TEST_F(ColorHost, SimulationAndDestinationSelectByTheSlotsProfileName) {
  struct Case {
    const char* name;
    int control;
    WORD selector;
    std::u16string slotName;
    LRESULT item;     // selected
    WORD stored;      // the selector afterwards
    // False only means that the slot is not checked, not that it must hold something.
    bool slotZeroed;  // the slot afterwards
  };
  // Simulation items 0 to 6 are built in, so item 8 is the second downloaded profile; the names
  // compare without case. Selector 3 wins over a slot that names Sim B, because the value is tried
  // first. A destination of 128 says only "downloaded", so there the name decides, and an unknown
  // name falls back to item 0.
  const Case cases[] = {
      {"simulation of a value no item carries, by its name", 1524, 130, u"sim b", 8, 130, false},
      {"simulation by value first", 1524, 3, u"Sim B", 3, 3, false},
      {"simulation of an unknown name", 1524, 130, u"Gone", 0, 0, false},
      {"destination by name", 1592, 128, u"DEST B", 2, 128, false},
      {"destination of an unknown name", 1592, 128, u"Gone", 0, 0, true},
      {"destination 0", 1592, 0, u"Dest A", 0, 0, false},
  };
  for (const Case& k : cases) {
    ProfiledCaller p(false);
    p.FromDefault();
    const FieldRow& f = Row(k.control);
    PutU16(p.working(), f.offset, k.selector);
    // The slot is cleared so that the name written next is terminated and nothing of the default's
    // name remains.
    std::memset(p.working() + f.slot, 0, kSlot);
    PutWide(p.working(), f.slot + 82, k.slotName);  // where a profile record keeps its name
    // Opening does the selecting, so the selector and slot have to be in place before.
    HWND d = Open(128, p.c);
    EXPECT_EQ(Sel(d, k.control), k.item) << k.name;
    EXPECT_EQ(U16(p.working(), f.offset), k.stored) << k.name;
    const bool zeroed = std::all_of(p.working() + f.slot, p.working() + f.slot + kSlot, [](BYTE b) { return b == 0; });
    if (k.slotZeroed) {
      EXPECT_TRUE(zeroed) << k.name;
    }
    DestroyWindow(d);
  }
}

// Profiles A and B both store 128, so the selector alone cannot show whether a refused change was
// undone; the slot has to hold A's record again, byte for byte.
TEST_F(ColorHost, ARefusedDestinationChangeKeepsTheOldProfileWhole) {
  plat::testing::ScopedSetting refuse("UIMD_CONSTRAINTS", "1592:100");
  ProfiledCaller p(false);
  p.FromDefault();
  HWND d = Open(128, p.c);
  ui::SelectCombo(d, 1592, 1);  // refused as well: the field stays as the start left it
  PutU16(p.working(), 4708, 128);
  std::memcpy(p.working() + 4714, p.destination.bytes.data(), kSlot);  // profile A
  // Activation selects the controls from the DEVMODE again, which brings the profile written by
  // hand into the combo.
  DDProc_DlgProc(128, d, WM_ACTIVATE, WA_ACTIVE, 0, nullptr);           // shows A
  ASSERT_EQ(Sel(d, 1592), 1);
  ui::SelectCombo(d, 1592, 2);  // B, refused
  EXPECT_EQ(U16(p.working(), 4708), 128);
  EXPECT_EQ(0, std::memcmp(p.working() + 4714, p.destination.bytes.data(), kSlot));
  EXPECT_EQ(Sel(d, 1592), 1);
  DestroyWindow(d);
}

// Row fails for a control without a table row, and the count at the end catches rows without a
// control, so the two sets must be the same.
TEST_F(ColorHost, TheControlSetMatchesTheFieldTable) {
  std::set<int> seen;
  for (const ColorControl& c : Ctl_All()) {
    const FieldRow& f = Row(c.id);
    EXPECT_EQ(c.field, f.offset) << c.id;
    EXPECT_EQ(c.width, f.width) << c.id;
    EXPECT_EQ(c.slot, f.slot) << c.id;
    // A set, so a control listed twice cannot make up for one that is missing.
    seen.insert(c.id);
  }
  EXPECT_EQ(seen.size(), std::size(kFieldTable));
}

TEST_F(ColorHost, ARefusedChangePutsEveryByteBackAndShowsTheOldStateAgain) {
  struct Case {
    DWORD dialog;
    int control;
    int item;  // combo item to choose; buttons are clicked
  };
  // The items are chosen to bring in a slot as well: 17, 8 and 2 are the second downloaded profile
  // of their lists. The other cases cover a plain word combo and the buttons.
  const Case cases[] = {{128, 1504, 17}, {128, 1524, 8}, {128, 1599, 2}, {2508, 1634, 1},
                        {2589, 1627, 2}, {2589, 1526, 0}, {2506, 2510, 0}, {2507, 1477, 0}};
  for (const Case& k : cases) {
    plat::testing::ScopedSetting refuse("UIMD_CONSTRAINTS", std::to_string(k.control) + ":101");
    ProfiledCaller p(false);
    p.FromDefault();
    // Starts on the text radio, so that clicking 1477 is a real change that can be refused.
    p.working()[3829] = 0;  // Graph_MatchText
    HWND d = Open(k.dialog, p.c);
    const std::vector<BYTE> before = Bytes(p.working());
    const bool button = IsButton(k.control);
    // What the control showed before is kept, because the refusal has to put back the display as
    // well as the bytes.
    const LRESULT shown = button ? SendDlgItemMessageW(d, k.control, BM_GETCHECK, 0, 0) : Sel(d, k.control);
    if (button) ui::Click(d, k.control);
    else ui::SelectCombo(d, k.control, k.item);
    const std::set<size_t> changed = Diff(before, p.working());
    if (k.control == 1477) {
      // Graphics goes back; the graphics fields the store copied keep their new values until OK.
      EXPECT_FALSE(changed.count(3829));
      EXPECT_TRUE(Subset(changed, GraphicsBytes(GraphicsStore::kFull))) << Show(changed);
      EXPECT_EQ(SendDlgItemMessageW(d, 1475, BM_GETCHECK, 0, 0), BST_CHECKED);
    } else {
      EXPECT_TRUE(changed.empty()) << k.dialog << " " << k.control << ": " << Show(changed);
      EXPECT_EQ(button ? SendDlgItemMessageW(d, k.control, BM_GETCHECK, 0, 0) : Sel(d, k.control), shown)
          << k.dialog << " " << k.control;
    }
    DestroyWindow(d);
  }
}

// Items 16 and 1 are downloaded profiles and item 3 is built in, so the changes cover selectors,
// record slots and a byte field.
TEST_F(ColorHost, CancelAfterProfileChangesGivesBackEveryByte) {
  ProfiledCaller p(false);
  p.FromDefault();
  HWND d = Open(2505, p.c);
  const std::vector<BYTE> started = Bytes(p.working());
  ui::SelectCombo(d, 1504, 16);
  ui::SelectCombo(d, 1592, 1);
  ui::SelectCombo(d, 1513, 3);
  ui::Click(d, 2511);
  // Makes sure that there was something to undo; without it the test would pass if no selection
  // had been stored.
  EXPECT_NE(Bytes(p.working()), started);
  ui::PressEscape(d);
  EXPECT_EQ(Bytes(p.working()), started);
  DestroyWindow(d);
}

TEST_F(ColorHost, GraphMatchImageCopiesTheImageColumn) {
  ProfiledCaller p(false);
  p.FromDefault();
  HWND d = Open(122, p.c);
  // Selects by item data, so the test does not depend on where the model places an entry.
  auto pick = [&](int control, LONG data) {
    for (LRESULT i = 0; i < SendDlgItemMessageW(d, control, CB_GETCOUNT, 0, 0); ++i)
      if (Data(d, control, i) == data) ui::SelectCombo(d, control, static_cast<int>(i));
  };
  pick(1354, 2);  // Img_Proof
  pick(1332, 1);  // Img_Detail
  pick(1335, 1);  // Img_BandG
  // 256 is downloaded profile 0, whose record must be copied along with the selector.
  pick(1504, 256);
  // The graphics fields take over the image values just picked: 3825 from 3817, 3826 from 3818,
  // 3827 from 3819, and the profile from 4186 and its slot.
  ui::Click(d, 1477);
  EXPECT_EQ(p.working()[3829], 1);
  EXPECT_EQ(p.working()[3825], 2);
  EXPECT_EQ(p.working()[3826], 1);
  EXPECT_EQ(p.working()[3827], 1);
  EXPECT_EQ(U16(p.working(), 4190), 256);
  EXPECT_EQ(0, std::memcmp(p.working() + 4536, p.rgb.bytes.data(), kSlot));
  DestroyWindow(d);
}

TEST_F(ColorHost, TheInterfaceCallerSeesTheShortListsAndNoDownloadedProfile) {
  for (bool ui : {true, false}) {
    ProfiledCaller p(ui);
    HWND d = Open(2507, p.c);
    // 18 is 16 built-in items plus 2 downloaded ones, while the interface caller gets 2 items. The
    // simulation list has 7 + 2 = 9 for both callers.
    EXPECT_EQ(SendDlgItemMessageW(d, 1504, CB_GETCOUNT, 0, 0), ui ? 2 : 18) << ui;
    EXPECT_EQ(SendDlgItemMessageW(d, 1524, CB_GETCOUNT, 0, 0), 9) << "simulation profiles for every caller";
    DestroyWindow(d);
  }
}

TEST_F(ColorHost, ProfilePaintersShowADownloadedProfileAsTextWithoutIcon) {
  ProfiledCaller p(false);
  const DownloadedProfileList rgb{p.rgb.bytes.data(), p.rgb.count};
  const OptionList builtins = Opt_FeatureOptions("Img_RGBProf");
  using Painter = void (*)(HWND, const DRAWITEMSTRUCT*, const OptionList&, const DownloadedProfileList&);
  struct Case {
    const char* name;
    Painter paint;
    ULONG_PTR data;
    const char16_t* text;  // null: nothing but the background
  };
  // RGB data from 256 on means a downloaded profile, destination data from 128 on. The list has
  // two records, so 257 is painted and 258 is not; 128 is an ordinary built-in value in the RGB
  // list.
  const Case cases[] = {
      {"RGB source, built-in", &Dlg_DrawRgbProfileItem, 1, u"sRGB"},
      {"RGB source, downloaded 1", &Dlg_DrawRgbProfileItem, 257, u"Scanner B This computer"},
      {"RGB source, past the list", &Dlg_DrawRgbProfileItem, 258, nullptr},
      // The option text holds 48 units of the model's longer name.
      {"RGB source, a simulation's data", &Dlg_DrawRgbProfileItem, 128, u"Adobe RGB (1998) wide-gamut working space profi"},
      {"simulation, downloaded 0", &Dlg_DrawSimulationItem, 128, nullptr},
      {"destination, downloaded 1", &Dlg_DrawDestinationItem, 129, u"Scanner B This computer"},
  };
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(300, 40, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (const Case& k : cases) {
    // The simulation row paints over a list that has no item 128: its downloaded list is the RGB one.
    const OptionList list = k.paint == &Dlg_DrawRgbProfileItem ? builtins : OptionList{};
    // The log gathers text across calls, so it is emptied for each case to make the count below
    // exact.
    plat::gdi::testing::ClearDrawingLogs();
    // ODS_COMBOBOXEDIT makes the missing icon visible in the numbers: text starts at 4 without an
    // icon and at 20 with one.
    DRAWITEMSTRUCT item{ODT_COMBOBOX, 1504, 0, ODA_DRAWENTIRE, ODS_COMBOBOXEDIT, nullptr, dc, {0, 0, 280, 16}, k.data};
    // The simulation painter gets an empty option list and an empty downloaded list, so nothing
    // can give 128 a text.
    k.paint(nullptr, &item, list, k.paint == &Dlg_DrawSimulationItem ? DownloadedProfileList{} : rgb);
    const auto texts = plat::gdi::testing::TextLog();
    ASSERT_EQ(texts.size(), k.text ? 1u : 0u) << k.name;
    if (!k.text) continue;
    EXPECT_EQ(texts[0].text, k.text) << k.name;
    EXPECT_EQ(texts[0].x, 4) << k.name << ": no icon";
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// The word combos correct an unknown value while the dialog opens, without OK. Byte fields behave
// differently: OkKeepsAByteFieldThatNoItemCarries expects them to stay.
TEST_F(ColorHost, WordCombosSelectItemZeroAndStoreItForAValueNoItemCarries) {
  ProfiledCaller p(true);
  p.FromDefault();
  PutU16(p.working(), 5234, 0x7777);  // Simu_CMYKGray
  PutU16(p.working(), 4184, 0xFFFF);  // RGBProf, -1 as a signed word
  HWND d = Open(2507, p.c);
  EXPECT_EQ(Sel(d, 1627), 0);
  EXPECT_EQ(U16(p.working(), 5234), 0);
  DestroyWindow(d);
  d = Open(2508, p.c);
  EXPECT_EQ(Sel(d, 1634), 0);
  EXPECT_EQ(U16(p.working(), 4184), 0);
  DestroyWindow(d);
}

// --- the dialogs' own handlers ------------------------------------------------------------------

TEST_F(ColorHost, Dialog2506WritesTheRgbSelectorOnly) {
  ProfiledCaller p(false);
  p.FromDefault();
  HWND d = Open(2506, p.c);
  // This dialog offers no downloaded profiles even to a kind 1 caller, which gets 18 items
  // elsewhere.
  EXPECT_EQ(SendDlgItemMessageW(d, 1504, CB_GETCOUNT, 0, 0), 16) << "no downloaded profiles";
  const std::vector<BYTE> before = Bytes(p.working());
  ui::SelectCombo(d, 1513, 3);
  const std::set<size_t> changed = Diff(before, p.working());
  EXPECT_FALSE(changed.empty());
  // Only the two bytes of the selector may change; the slot at 4536 stays untouched.
  EXPECT_TRUE(Subset(changed, {4190, 4191})) << Show(changed);
  DestroyWindow(d);
}

TEST_F(ColorHost, Dialog123ListsNoDownloadedProfileAndItsOkLeavesTheSlots) {
  for (bool ui : {true, false}) {
    ProfiledCaller p(ui);
    p.FromDefault();
    // The pattern in the slot of 1504 would give away a write by the selection or by OK.
    std::memset(p.working() + 4364, 0x33, kSlot);
    PutU16(p.working(), 4188, 0x7777);  // no item carries it: item 0, value only
    HWND d = Open(123, p.c);
    EXPECT_EQ(SendDlgItemMessageW(d, 1509, CB_GETCOUNT, 0, 0), ui ? 2 : 16) << ui;
    // Opening has already replaced the unknown value with that of item 0.
    EXPECT_EQ(U16(p.working(), 4188), Data(d, 1509, 0));
    ui::SelectCombo(d, 1504, 1);
    DDProc_DlgProc(123, d, WM_COMMAND, IDOK, 0, nullptr);
    for (size_t slot : {4192u, 4364u, 4536u})
      EXPECT_EQ(0, std::memcmp(p.working() + slot, Drv_GetBackupDevmode(p.c.get()) + slot, kSlot)) << slot;
    DestroyWindow(d);
  }
}

// Only the selector of the text profile is set below, not its slot at 4192. The record expected in
// the graphics slot therefore has to come from the caller's profile list.
TEST_F(ColorHost, Message1124RestoresTheGraphicsFieldsFromTheColumnNowShown) {
  for (DWORD id : {122u, 2507u}) {
    ProfiledCaller p(false);
    p.FromDefault();
    p.working()[3829] = 0;  // 1475 checked
    HWND d = Open(id, p.c);
    // Changed outside the dialog: the text RGB source to downloaded profile 1, the text gray.
    PutU16(p.working(), 4188, 257);
    p.working()[3823] = 2;
    DWORD handled = 0;
    EXPECT_EQ(DDProc_DlgProc(id, d, WM_USER + 100, 0, 0, &handled), 1);
    EXPECT_EQ(handled, 1u);
    EXPECT_EQ(U16(p.working(), 4190), 257) << id;
    EXPECT_EQ(0, std::memcmp(p.working() + 4536, p.rgb.bytes.data() + kSlot, kSlot)) << id;
    EXPECT_EQ(p.working()[3827], 2) << id;
    DestroyWindow(d);
  }
}

TEST_F(ColorHost, Dialog2505HidesItsSimulationGroupAndStillStoresIt) {
  // The flag lives in the library's shared model data, so it is restored at the end for the tests
  // that follow.
  const DWORD saved = g_ModelInfo->ColorSetting_MngProf;
  for (DWORD flag : {1u, 0u}) {
    g_ModelInfo->ColorSetting_MngProf = flag;
    ProfiledCaller p(false);
    p.FromDefault();
    HWND d = Open(2505, p.c);
    // The simulation group stays hidden for both flag values; only 1528 and 1529 follow the flag.
    for (int id : {1523, 1482, 1398, 1524, 1527, 1526, 1629, 1625, 1627})
      EXPECT_FALSE(Shown(d, id)) << id;
    for (int id : {1528, 1529}) EXPECT_EQ(Shown(d, id), flag == 1) << id << " " << flag;
    // Set on the hidden controls as the caller might; OK writes them.
    SendDlgItemMessageW(d, 1524, CB_SETCURSEL, 8, 0);
    SendDlgItemMessageW(d, 1526, BM_SETCHECK, BST_CHECKED, 0);
    SendDlgItemMessageW(d, 1627, CB_SETCURSEL, 2, 0);
    // An edge click: no conflict check, no hint, nothing stored yet.
    const size_t calls = plat::testing::ModuleCalls().size();
    const std::vector<BYTE> before = Bytes(p.working());
    DWORD handled = 0;
    // Setting a check or a selection by message sends no notification, so the dialog first hears
    // of the click through the command below.
    SendDlgItemMessageW(d, 2510, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(DDProc_DlgProc(2505, d, WM_COMMAND, MAKEWPARAM(2510, BN_CLICKED), 0, &handled), 0);
    EXPECT_EQ(handled, 0u);
    EXPECT_EQ(plat::testing::ModuleCalls().size(), calls);
    EXPECT_EQ(Bytes(p.working()), before);
    DDProc_DlgProc(2505, d, WM_COMMAND, IDOK, 0, nullptr);
    // A simulation stores 128 plus the profile's index, here 129 for item 8, unlike a destination,
    // which stores 128 for each profile.
    EXPECT_EQ(U16(p.working(), 3830), 129);
    EXPECT_EQ(0, std::memcmp(p.working() + 3832, p.simulation.bytes.data() + kSlot, kSlot));
    EXPECT_EQ(p.working()[5233], 1);
    EXPECT_EQ(U16(p.working(), 5234), 2);
    EXPECT_EQ(p.working()[5231], 1);
    DestroyWindow(d);
  }
  g_ModelInfo->ColorSetting_MngProf = saved;
}

TEST_F(ColorHost, TheDownloadButtonFollowsTheModulesDownloadManager) {
  struct Case {
    bool module;
    const char* manager;
    bool enabled;
  };
  // The button is disabled only when the module is there and reports no manager; without the
  // module it stays enabled.
  for (const Case& k : {Case{true, "0", false}, Case{true, "1", true}, Case{false, "0", true}}) {
    WithModule(k.module);
    plat::testing::ScopedSetting manager("UIMD_DL_MANAGER", k.manager);
    for (DWORD id : {122u, 124u, 128u, 2505u, 2507u, 2589u}) {
      ProfiledCaller p(true);
      HWND d = Open(id, p.c);
      EXPECT_EQ(IsWindowEnabled(GetDlgItem(d, 1393)) != 0, k.enabled) << id << " " << k.module << k.manager;
      DWORD handled = 0;
      EXPECT_EQ(DDProc_DlgProc(id, d, WM_COMMAND, MAKEWPARAM(1528, BN_CLICKED), 0, &handled), 1);
      // The command returns 1 and yet leaves `handled` at 0, so a caller must not take one for the
      // other.
      EXPECT_EQ(handled, 0u);
      DestroyWindow(d);
    }
  }
  // Puts the module back for the tests that follow.
  WithModule(true);
}

// --- the caller's records as they come --------------------------------------------------------------

TEST_F(ColorHost, OkKeepsAByteFieldThatNoItemCarries) {
  ProfiledCaller p(true);
  p.FromDefault();
  p.working()[3818] = 9;
  p.working()[3827] = 9;
  HWND d = Open(2589, p.c);
  // With no matching item the combo shows no selection, and a store without a selection must leave
  // the byte alone.
  EXPECT_EQ(Sel(d, 1332), CB_ERR);
  DDProc_DlgProc(2589, d, WM_COMMAND, IDOK, 0, nullptr);
  EXPECT_EQ(p.working()[3818], 9);
  EXPECT_EQ(p.working()[3827], 9);
  DestroyWindow(d);
}

TEST_F(ColorHost, GraphicsStoreKeepsAFieldWhoseSourceShowsNothing) {
  ProfiledCaller p(true);
  p.FromDefault();
  p.working()[3829] = 1;
  // 9 matches no halftone item, so the image combo shows nothing and there is no value to copy;
  // the graphics byte keeps its 2.
  p.working()[3818] = 9;  // Img_Halftone of no item
  p.working()[3826] = 2;
  HWND d = Open(2507, p.c);
  ui::Click(d, 1477);
  EXPECT_EQ(p.working()[3826], 2);
  DestroyWindow(d);
}

TEST_F(ColorHost, DownloadedTextsWithoutTerminatorsAreCutAt41Units) {
  ProfiledCaller p(false);
  ProfileRecords full;
  full.bytes.assign(kSlot, 0);
  full.count = 1;
  // Fills both 41-unit texts to the last unit. A read that waited for a terminator would run from
  // the description into the name and from the name into the kind.
  for (size_t i = 0; i < 41; ++i) {
    PutU16(full.bytes.data(), 2 * i, u'd');
    PutU16(full.bytes.data(), 82 + 2 * i, u'n');
  }
  PutU32(full.bytes.data(), 164, 7);  // a kind the model does not name
  p.rgb = full;
  // The records were replaced, so the device info block has to be given the new ones.
  p.Link();
  HWND d = Open(128, p.c);
  // The unknown kind adds no location name, but the blank in front of it stays, so the text ends
  // in a space.
  EXPECT_EQ(ui::ComboTexts(d, 1504).back(), std::u16string(41, u'n') + u" (" + std::u16string(41, u'd') + u") ");
  DestroyWindow(d);
}

TEST_F(ColorHost, AListShrunkUnderTheOpenDialogCountsAsBuiltIn) {
  ProfiledCaller p(false);
  p.FromDefault();
  HWND d = Open(128, p.c);
  // The combos were filled with two profiles each and still offer the second, which the shortened
  // lists no longer hold.
  for (ProfileRecords* r : {&p.rgb, &p.simulation, &p.destination}) r->count = 1;
  p.Link();
  ui::SelectCombo(d, 1504, 17);  // downloaded 1: gone
  // The RGB selector keeps the item's value while the slot is only zeroed; a destination, further
  // down, falls back to 0 as well.
  EXPECT_EQ(U16(p.working(), 4186), 257);
  EXPECT_TRUE(std::all_of(p.working() + 4364, p.working() + 4364 + kSlot, [](BYTE b) { return b == 0; }));
  ui::SelectCombo(d, 1524, 8);
  EXPECT_TRUE(std::all_of(p.working() + 3832, p.working() + 3832 + kSlot, [](BYTE b) { return b == 0; }));
  ui::SelectCombo(d, 1584, 2);
  EXPECT_EQ(U16(p.working(), 4712), 0);
  EXPECT_TRUE(std::all_of(p.working() + 5058, p.working() + 5058 + kSlot, [](BYTE b) { return b == 0; }));
  // No list at all.
  PutU32(Drv_GetDeviceInfoBlock(p.c.get()), devinfo::kRgbSourceList, 0);
  ui::SelectCombo(d, 1509, 16);
  // With the list gone, item 16 still stores its 256 and the dialog has to cope without a record.
  EXPECT_EQ(U16(p.working(), 4188), 256);
  DestroyWindow(d);
}

TEST_F(ColorHost, GraphicsGrayOfADialogWithoutImageGrayFollowsTheDevmode) {
  for (DWORD id : {124u, 125u}) {
    ProfiledCaller p(true);
    p.FromDefault();
    // These dialogs have no image gray control to read, so the 2 can reach the graphics gray only
    // from the DEVMODE byte.
    p.working()[3819] = 2;  // Img_BlackOnly
    HWND d = Open(id, p.c);
    ui::Click(d, 1477);
    EXPECT_EQ(p.working()[3827], 2) << id;
    DestroyWindow(d);
  }
}

// --- the built library, the pictures, the objects -------------------------------------------------

TEST_F(ColorHost, Dialog2589RunsThroughTheBuiltLibrary) {
  TempFolder folder;
  for (const char* name : {"VLDRPROC.DLL", "VLDRUIMD.DLL", "VLDRMODS.DLL"})
    fs::copy_file(BinDir() / name, folder.path() / name);
  fs::copy_file(model_->path() / "VLDRPROC.VPD", folder.path() / "VLDRPROC.VPD");
  HMODULE proc = LoadLibraryW(Wide(folder.path() / "VLDRPROC.DLL").c_str());
  ASSERT_NE(proc, nullptr);
  HMODULE uimd = LoadLibraryW(Wide(folder.path() / "VLDRUIMD.DLL").c_str());
  auto open = win::GetProc<OpenFn>(uimd, "UimdTest_OpenColorDialog");
  ProfiledCaller p(false);
  // The steps are queued beforehand because the open call returns only when the dialog has closed.
  // Item 17 is downloaded profile 1, hence the 257 below.
  ui::ScriptNextDialog({[](HWND d) { EXPECT_EQ(ui::ComboTexts(d, 1513).size(), 18u); },
                        [](HWND d) { ui::SelectCombo(d, 1513, 17); }, [](HWND d) { ui::Click(d, 1526); },
                        [](HWND d) { ui::Click(d, IDOK); }});
  EXPECT_EQ(open(2589, GetProcAddress(proc, "DDProc_DlgProc"), nullptr, reinterpret_cast<LPARAM>(p.c.get()), TRUE), 1);
  EXPECT_EQ(U16(p.working(), 4190), 257);
  EXPECT_EQ(0, std::memcmp(p.working() + 4536, p.rgb.bytes.data() + kSlot, kSlot));
  EXPECT_EQ(p.working()[5233], 1);
  FreeLibrary(uimd);
  FreeLibrary(proc);
}

TEST_F(ColorHost, EveryDialogLeavesNoObjectBehind) {
  plat::testing::ScopedSetting marked("UIMD_MARKED", "1503,1505");
  ProfiledCaller p(false);
  {
    // Opened, painted and closed before anything is counted, so objects made once on first use do
    // not look like leaks.
    HWND d = Open(128, p.c);
    ui::Paint(d, nullptr, nullptr);
    DestroyWindow(d);
  }
  for (DWORD id : kDialogs) {
    const unsigned gdi = plat::gdi::testing::LiveObjects(), windows = ui::LiveWindows(), icons = ui::LiveIcons();
    HWND d = Open(id, p.c);
    // The list is left dropped open, so destroying the dialog has to clean that up too.
    SendDlgItemMessageW(d, Record(id).fillOrder[0], CB_SHOWDROPDOWN, TRUE, 0);
    ui::Paint(d, nullptr, nullptr);
    DestroyWindow(d);
    EXPECT_EQ(plat::gdi::testing::LiveObjects(), gdi) << id;
    EXPECT_EQ(ui::LiveWindows(), windows) << id;
    EXPECT_EQ(ui::LiveIcons(), icons) << id;
  }
}

// The picture of every colour-setting dialog as a user sees it, in the build folder: the first
// RGB-source (or RGB) combo dropped open, its sRGB item marked by the conflict check (the item's
// flag and icon words), and the warning icons the module draws.
TEST_F(ColorHost, PicturesOfEveryDialog) {
  // Written next to the binaries' folder and kept after the run, so that the pictures can be
  // looked at.
  const fs::path out = BinDir().parent_path() / "dialog-pictures";
  fs::create_directories(out);
  plat::testing::ScopedSetting marked("UIMD_MARKED", "1503,1505,1636,1527");
  struct Mark {
    BYTE* item;
    DWORD reserved;
  };
  std::vector<Mark> marks;
  for (const char* list : {"Img_RGBProf", "RGBProf", "Text_RGBProf"}) {
    BYTE* item = Opt_FindByValue(Opt_FeatureOptions(list), 1);
    ASSERT_NE(item, nullptr);
    // Only the flag word is saved and restored. The icon word may stay changed, because the item
    // painter reads it only while the flag is non-zero.
    marks.push_back({item, Opt_GetU32(item, option_field::kReserved)});
    Opt_SetU32(item, option_field::kReserved, 1);
    Opt_SetU16(item, option_field::kKind, kOptionKind);
  }
  for (DWORD id : {122u, 123u, 124u, 125u, 128u, 2505u, 2506u, 2507u, 2508u, 2529u, 2530u, 2589u, 2590u}) {
    ProfiledCaller p(false);
    p.FromDefault();
    HWND d = Open(id, p.c);
    ASSERT_NE(d, nullptr) << id;
    // Takes the first of the three combos that the dialog has; the halftone dialogs come down to
    // 1332.
    const int drop = GetDlgItem(d, 1504) ? 1504 : GetDlgItem(d, 1634) ? 1634 : 1332;
    SendDlgItemMessageW(d, drop, CB_SHOWDROPDOWN, TRUE, 0);
    ShowWindow(d, SW_SHOW);
    const fs::path png = out / (std::to_string(id) + ".png");
    EXPECT_TRUE(ui::Snapshot(d, png.string())) << id;
    EXPECT_GT(fs::file_size(png), 1000u) << id;
    DestroyWindow(d);
  }
  // The items belong to the model shared by the suite, so the marks are taken off again.
  for (const Mark& m : marks) Opt_SetU32(m.item, option_field::kReserved, m.reserved);
}

}  // namespace
