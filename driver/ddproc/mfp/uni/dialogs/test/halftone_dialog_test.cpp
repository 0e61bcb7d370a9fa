// The halftone dialogs 2529 and 2530 run the common cycle on tables the model loader built from
// the sample model data, opened by the user-interface module stand-in copied (with a stand-in for
// VLDRPROC's own module) into a temporary folder: dispatch, changes offered to the conflict
// check, Default, OK and Cancel on the caller's DEVMODE bytes, help, the module's binding and
// the missing DEVMODE cases.
#include "dialog_host.h"
#include "color_dialog_cycle.h"
#include "dialog_dispatcher.h"
#include "dialog_globals.h"
#include "display_strings.h"
#include "dialog_utilities.h"
#include "model_data_loader.h"
#include "module_handles.h"
#include "vpd_fixture.h"

#include <win/help.h>
#include <win/module.h>
#include <plat/gdi_testing.h>
#include <plat/testing.h>
#include <plat/ui_resources.h>
#include <plat/ui_testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace dialogtest;

// The measuring message goes in without a window, since an owner-drawn combo asks for its item
// height while it is being created, before the dialog's WM_INITDIALOG. An id without a procedure
// must answer 0; 2529 must answer 1, set the flag and raise the height from 0 to 16.
TEST(Dispatch, EachIdReachesItsProcedureAndOthersAnswerZero) {
  EXPECT_NE(Dlg_FindProcedure(2529), nullptr);
  EXPECT_NE(Dlg_FindProcedure(2530), nullptr);
  for (DWORD id : {0u, 121u, 157u, 2531u, 156u}) {
    // Starts at 7, which differs from both 0 and 1, so a write of either value shows.
    DWORD handled = 7;
    MEASUREITEMSTRUCT mis{ODT_COMBOBOX, 1330, 0, 0, 0, 0};
    EXPECT_EQ(DDProc_DlgProc(id, nullptr, WM_MEASUREITEM, 1330, reinterpret_cast<LPARAM>(&mis), &handled), 0) << id;
    EXPECT_EQ(handled, 7u) << id;
  }
  DWORD handled = 0;
  MEASUREITEMSTRUCT mis{ODT_COMBOBOX, 1330, 0, 0, 0, 0};
  EXPECT_EQ(DDProc_DlgProc(2529, nullptr, WM_MEASUREITEM, 1330, reinterpret_cast<LPARAM>(&mis), &handled), 1);
  EXPECT_EQ(handled, 1u);
  EXPECT_EQ(mis.itemHeight, 16u);
}

TEST_F(DialogHost, OpensFilledFromTheModelAndSelectedFromTheDevmode) {
  Caller c = MakeUi(1);
  // Written before the dialog opens because the start takes its selections from the working
  // DEVMODE: value 1 picks the second entry, "Fine".
  Working(c)[3818] = 1;  // Img_Detail
  HWND d = Open(2529, c);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(ui::ComboTexts(d, 1332), (std::vector<std::u16string>{u"Ultra fine", u"Fine", u"Smooth"}));
  EXPECT_EQ(ui::ComboTexts(d, 1330).size(), 3u);
  EXPECT_EQ(ui::ComboTexts(d, 1522).size(), 5u);
  EXPECT_EQ(ui::WindowText(GetDlgItem(d, 1501)), u"Photos") << "the model's display string";
  EXPECT_EQ(SendDlgItemMessageW(d, 1332, CB_GETCURSEL, 0, 0), 1);
  // Byte 3818 was set after the caller had been made, so equality over all 8088 bytes needs the
  // start itself to bring the backup level with the working DEVMODE.
  EXPECT_EQ(Bytes(Drv_GetBackupDevmode(c.get())), Bytes(Working(c)));
  // The start's calls, in order, with the arguments the module relies on.
  HWND hint = Dlg_Globals().hintWindow;
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(GetParent(hint), d);
  EXPECT_EQ(plat::testing::ModuleCalls(), StartCalls(d, DisplayTable::ColorSetting, 0, hint, c.get(), 125));
  // The lookup goes by full path because the opener's copy has the same file name and stays loaded
  // for the whole test; a bare name could find that one.
  EXPECT_NE(GetModuleHandleW(ModulePath().c_str()), nullptr);
  DestroyWindow(d);
  EXPECT_EQ(GetModuleHandleW(ModulePath().c_str()), nullptr);
}

// The first dialog's load is still held when the second starts. If that start overwrote the handle
// without freeing it, the load count would stand at two, the end of the second dialog would take
// it to one, and the path would still be mapped.
TEST_F(DialogHost, AStartFindingTheModuleSlotFullReleasesTheOldModuleFirst) {
  Caller first = MakeUi(1), second = MakeUi(2);
  HWND a = Open(2529, first);  // never sees its WM_DESTROY before the next start
  HWND b = Open(2530, second);
  DestroyWindow(b);
  EXPECT_EQ(GetModuleHandleW(ModulePath().c_str()), nullptr) << "one load, one free: nothing left over";
  DWORD handled = 0;
  DRAWITEMSTRUCT icon{ODT_STATIC, 1505, 0, ODA_DRAWENTIRE, 0, GetDlgItem(a, 1505), nullptr, {0, 0, 16, 16}, 0};
  EXPECT_EQ(DDProc_DlgProc(2529, a, WM_DRAWITEM, 1505, reinterpret_cast<LPARAM>(&icon), &handled), 0)
      << "the older dialog no longer calls into a freed module";
  // This WM_DESTROY arrives when the module is already gone, so the end of a dialog has to cope
  // with an empty slot.
  DestroyWindow(a);
}

TEST_F(DialogHost, ActivationSelectsTextAndImageAgainButNotTheGraphicsHalftone) {
  Caller c = MakeUi(1);
  HWND d = Open(2529, c);
  // These bytes change behind the open dialog's back, with no control involved. On activation 1332
  // and 1330 must follow theirs to item 2, while 1522 keeps the item selected at the start.
  Working(c)[3818] = 2;
  Working(c)[3822] = 2;
  Working(c)[3826] = 1;  // Graph_Detail, item 3; the combo still shows item 2 (UltraDetail, 0)
  DWORD handled = 0;
  EXPECT_EQ(DDProc_DlgProc(2529, d, WM_ACTIVATE, WA_ACTIVE, 0, &handled), 0);
  EXPECT_EQ(handled, 1u);
  EXPECT_EQ(SendDlgItemMessageW(d, 1332, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendDlgItemMessageW(d, 1330, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendDlgItemMessageW(d, 1522, CB_GETCURSEL, 0, 0), 2);
  DestroyWindow(d);
}

// A dialog record with the handlers the halftone dialogs lack: profile buttons routed to the
// caller, fill and select again on activation and on message 1124.
constexpr int kTestControls[] = {1332, 1330};
constexpr LONG kTestDisable[] = {0};
// WinHelp reads a map as pairs of control id and topic, ended by a zero pair. This one is just the
// end, as the test asks for no help.
constexpr DWORD kTestHelp[] = {0, 0};
// Both refresh triggers name the same action, which lets one loop check them alike. The id 9999 is
// not looked up, because the record is handed to the cycle directly.
const ColorDialogRecord kTestRecord{.id = 9999,
                                    .hintId = 7,
                                    .helpTopic = 1,
                                    .fillOrder = kTestControls,
                                    .selectOrder = kTestControls,
                                    .measureSet = {},
                                    .iconControls = {},
                                    .defaultFields = {},
                                    .defaultSelect = {},
                                    .onActivate = Refresh::kFillAndSelect,
                                    .activationSelect = {},
                                    .onRefreshMessage = Refresh::kFillAndSelect,
                                    .routesProfileButtons = true,
                                    .helpMap = kTestHelp,
                                    .disableList = kTestDisable};
// A dialog procedure has no parameter for the handled flag, so the cycle writes it here. The value
// outlives the message, so a test must reset it before each message it wants to judge.
DWORD g_handled = 0;
// Gives the cycle the signature that CreateDialogParamW calls, so the record runs in a window of
// its own without passing through DDProc_DlgProc.
INT_PTR WINAPI TestRecordProc(HWND d, UINT m, WPARAM w, LPARAM l) {
  return Dlg_RunColorCycle(kTestRecord, d, m, w, l, &g_handled);
}

TEST_F(DialogHost, RecordHandlersRouteProfileButtonsAndRefresh) {
  // Not a loaded module, just a distinct value under which the template is registered, found by
  // CreateDialogParamW and unregistered at the end.
  HINSTANCE module = reinterpret_cast<HINSTANCE>(0x7100);
  plat::ui::DialogTemplate t{WS_CAPTION, u"", {0, 0, 100, 80}, {}};
  const DWORD combo = WS_VISIBLE | CBS_DROPDOWNLIST | CBS_HASSTRINGS;
  t.items = {{1332, u"ComboBox", combo, u"", {0, 0, 80, 40}},
             {1330, u"ComboBox", combo, u"", {0, 14, 80, 54}},
             {1393, u"Button", WS_VISIBLE, u"Download", {0, 30, 40, 40}},
             {1528, u"Button", WS_VISIBLE, u"Manage", {0, 44, 40, 54}}};
  plat::ui::RegisterDialogTemplate(module, 1, t);
  for (const char* installed : {"0", "1"}) {
    // The setting has to be in force before the dialog is created, because button 1393 is checked
    // straight after the start: enabled with "1", disabled with "0".
    plat::testing::ScopedSetting manager("UIMD_DL_MANAGER", installed);
    Caller c = MakeUi(1);
    HWND d = CreateDialogParamW(module, MAKEINTRESOURCEW(1), nullptr, &TestRecordProc, reinterpret_cast<LPARAM>(c.get()));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(d, 1393)) != 0, std::string(installed) == "1") << installed;
    for (int button : {1393, 1528}) {
      g_handled = 0;
      // Sent to the procedure directly, so the press arrives even while 1393 is disabled. The
      // answer 1 with the flag left at 0 sets a routed button apart from the refreshes below,
      // which set the flag.
      EXPECT_EQ(TestRecordProc(d, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0), 1) << button;
      EXPECT_EQ(g_handled, 0u) << button;
    }
    for (UINT message : {UINT{WM_ACTIVATE}, UINT{WM_USER + 100}}) {
      // Emptying the list makes the fill visible and the new byte makes the selection visible. A
      // refresh that only selected would leave a count of 0; one that only filled would not show
      // item 1.
      SendDlgItemMessageW(d, 1330, CB_RESETCONTENT, 0, 0);
      Working(c)[3822] = 1;
      g_handled = 0;
      TestRecordProc(d, message, WA_ACTIVE, 0);
      EXPECT_EQ(g_handled, 1u) << message;
      EXPECT_EQ(SendDlgItemMessageW(d, 1330, CB_GETCOUNT, 0, 0), 3) << message;
      EXPECT_EQ(SendDlgItemMessageW(d, 1330, CB_GETCURSEL, 0, 0), 1) << message;
    }
    DestroyWindow(d);
  }
  plat::ui::UnregisterResources(module);
}

TEST_F(DialogHost, RefusedChangesAreTakenBackAndTheHintAlwaysRefreshed) {
  struct Case {
    LONG answer;
    BYTE expected;
  };
  // Of these answers 100 and 101 count as a refusal, and byte and combo go back to 0, the value
  // before the change. The neighbours 99 and 102 pin that range from both sides, since they let
  // the new value 2 stand.
  const Case cases[] = {{0, 2}, {99, 2}, {100, 0}, {101, 0}, {102, 2}};
  for (const Case& k : cases) {
    plat::testing::ScopedSetting script("UIMD_CONSTRAINTS", "1332:" + std::to_string(k.answer));
    Caller c = MakeUi(1);
    HWND d = Open(2529, c);
    // Opening the dialog already makes one hint call, so the count is taken after it; the one
    // extra call then belongs to the change, refused or not.
    const size_t hints = CallsNamed("DispHintControl");
    ui::SelectCombo(d, 1332, 2);  // Img_Smooth
    EXPECT_EQ(Working(c)[3818], k.expected) << k.answer;
    EXPECT_EQ(SendDlgItemMessageW(d, 1332, CB_GETCURSEL, 0, 0), k.expected) << k.answer;
    EXPECT_EQ(CallsNamed("DispHintControl"), hints + 1) << k.answer;
    // The start's own check is logged with 0 in the place where this one has 1332, so that earlier
    // call cannot satisfy the match.
    EXPECT_TRUE(CalledWith("DoConstraints 0 " + N(d) + " " + N(Dlg_Globals().hintWindow) + " 1332 -1 0")) << k.answer;
    DestroyWindow(d);
  }
}

TEST_F(DialogHost, DefaultCopiesExactlyTheHalftoneGroupsAndFocusesItsButton) {
  Caller c = MakeUi(1);
  HWND d = Open(2529, c);
  BYTE* w = Working(c);
  // The pattern covers 3810 to 3839, seven bytes before and eleven after the range allowed below,
  // so a copy that begins too early or runs on too long shows as a change.
  for (size_t i = 3810; i < 3840; ++i) w[i] = 0xEE;
  const std::vector<BYTE> before = Bytes(w);
  ui::ClearMessageLog();
  DWORD handled = 0;
  DDProc_DlgProc(2529, d, WM_COMMAND, MAKEWPARAM(1032, BN_CLICKED), 0, &handled);
  EXPECT_EQ(handled, 1u);
  // If nothing changed, first stays 8088 and last stays 0. Both range checks would accept these
  // values, which is why first is also compared with kDevmodeBytes.
  size_t first = kDevmodeBytes, last = 0;
  for (size_t i = 0; i < kDevmodeBytes; ++i)
    if (w[i] != before[i]) first = std::min(first, i), last = i;
  EXPECT_GE(first, 3817u);
  EXPECT_LE(last, 3828u);
  EXPECT_NE(first, kDevmodeBytes);
  auto nextCtl = [] {
    size_t n = 0;
    for (const auto& m : ui::MessageLog()) n += m.message == WM_NEXTDLGCTL;
    return n;
  };
  EXPECT_EQ(nextCtl(), 1u);
  EXPECT_EQ(GetFocus(), GetDlgItem(d, 1032));
  DDProc_DlgProc(2529, d, WM_COMMAND, MAKEWPARAM(1032, BN_CLICKED), 0, &handled);
  EXPECT_EQ(nextCtl(), 1u);  // it has the focus already
  DestroyWindow(d);
}

TEST_F(DialogHost, WithoutADefaultNothingChangesAndHandledIsLeftAlone) {
  Caller c = MakeKind2(1, false);  // no linked block: no default slot, no backup
  HWND d = Open(2530, c);
  const std::vector<BYTE> before = Bytes(Working(c));
  // A Default that is carried out sets the flag to 1, as in the test before; here flag and answer
  // both stay 0, which tells the caller that nothing was done.
  DWORD handled = 0;
  EXPECT_EQ(DDProc_DlgProc(2530, d, WM_COMMAND, MAKEWPARAM(1032, BN_CLICKED), 0, &handled), 0);
  EXPECT_EQ(handled, 0u);
  EXPECT_EQ(Bytes(Working(c)), before);
  DestroyWindow(d);
}

TEST_F(DialogHost, CancelGivesBackTheBytesOfTheStartEvenWithoutACallerBackup) {
  // In the second round the caller has no backup of its own, so the start must have kept the bytes
  // for Cancel somewhere else.
  for (bool callerBackup : {true, false}) {
    Caller c = callerBackup ? MakeUi(1) : MakeKind2(1, false);
    HWND d = Open(2529, c);
    const std::vector<BYTE> start = Bytes(Working(c));
    ui::SelectCombo(d, 1332, 2);
    ui::SelectCombo(d, 1330, 2);
    ui::SelectCombo(d, 1522, 4);
    // Without this check, a round in which no selection reached the DEVMODE would pass as a
    // successful restore.
    EXPECT_NE(Bytes(Working(c)), start);
    ui::PressEscape(d);
    EXPECT_EQ(Bytes(Working(c)), start) << callerBackup;
    DestroyWindow(d);
  }
}

TEST_F(DialogHost, OkStoresWhatTheControlsShow) {
  Caller c = MakeUi(1);
  HWND d = Open(2529, c);
  // CB_SETCURSEL sends the parent no CBN_SELCHANGE, so the change handling cannot have written
  // byte 3822. The 1 found there after IDOK was read back from the combo.
  SendDlgItemMessageW(d, 1330, CB_SETCURSEL, 1, 0);  // shown without a change notice
  DWORD handled = 0;
  EXPECT_EQ(DDProc_DlgProc(2529, d, WM_COMMAND, IDOK, 0, &handled), 1);
  EXPECT_EQ(Working(c)[3822], 1);
  DestroyWindow(d);
}

TEST_F(DialogHost, WithoutAWorkingDevmodeControlsAreDisabledAndOkTouchesNothing) {
  Caller c = MakeUi(1, false);
  // Copied before the start, because with no working DEVMODE the backup is the block left to
  // compare at the end.
  const std::vector<BYTE> backup = Bytes(Drv_GetBackupDevmode(c.get()));
  HWND d = Open(2529, c);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, 1332)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, 1032)));
  ui::SelectCombo(d, 1332, 1);
  DWORD handled = 0;
  EXPECT_EQ(DDProc_DlgProc(2529, d, WM_COMMAND, IDCANCEL, 0, &handled), 1);
  EXPECT_EQ(Bytes(Drv_GetBackupDevmode(c.get())), backup);
  DestroyWindow(d);
}

TEST_F(DialogHost, HelpFollowsTheVersionTheFileAndThePlace) {
  using ui::HelpPlace;
  using ui::HelpWay;
  struct Case {
    bool vista;
    bool hlp;
    HelpWay way;
    HelpPlace place;
    int expected;  // 0 none, 1 HtmlHelpW topic, 2 WinHelpW
  };
  std::vector<Case> cases;
  for (bool vista : {false, true})
    for (bool hlp : {true, false})
      for (HelpWay way : {HelpWay::Button, HelpWay::F1, HelpWay::ContextMenu})
        for (HelpPlace place : {HelpPlace::Caption, HelpPlace::Client}) {
          // WinHelp needs both a version before Vista and the .HLP file on disk, and then the
          // place decides: 2 in the client area, 0 on the caption, even for the button. In the
          // other cases the button opens the HTML topic from either place, and F1 and the context
          // menu give nothing.
          const bool winHelp = !vista && hlp;
          int expected = 0;
          if (!winHelp) expected = way == HelpWay::Button ? 1 : 0;
          else expected = place == HelpPlace::Client ? 2 : 0;
          cases.push_back({vista, hlp, way, place, expected});
        }
  Caller c = MakeUi(1);
  HWND d = Open(2529, c);
  const fs::path hlp = folder_.path() / "VLDRHELP.HLP";
  for (const Case& k : cases) {
    // Version and file change while one dialog stays open, so both have to be looked up at each
    // request; an answer remembered from the start would fail in later cases.
    plat::testing::ScopedSetting version("WINVER", k.vista ? "6.1.7601/1" : "5.1.2600/3");
    if (k.hlp) std::ofstream(hlp) << "help";
    else fs::remove(hlp);
    ui::ClearHelpCalls();
    ui::AskHelp(d, k.way == HelpWay::Button ? 0 : 1332, k.way, k.place);
    const auto calls = ui::HelpCalls();
    const std::string name = std::to_string(k.vista) + std::to_string(k.hlp) + std::to_string(static_cast<int>(k.way)) +
                             std::to_string(static_cast<int>(k.place));
    if (k.expected == 0) {
      EXPECT_TRUE(calls.empty()) << name << " " << (calls.empty() ? 0 : calls[0].command);
      continue;
    }
    ASSERT_EQ(calls.size(), 1u) << name;
    EXPECT_EQ(calls[0].html, k.expected == 1) << name;
    // Both help file names are 12 characters long, so the last 12 give the name without its
    // folder.
    const std::u16string file = calls[0].file.substr(calls[0].file.size() - 12);
    EXPECT_EQ(file, k.expected == 1 ? u"VLDRHELP.CHM" : u"VLDRHELP.HLP") << name;
    if (k.way == HelpWay::Button) {
      EXPECT_EQ(calls[0].data, 6633u) << name;
      EXPECT_EQ(calls[0].command, k.expected == 1 ? HH_HELP_CONTEXT : HELP_CONTEXT) << name;
    } else {
      EXPECT_EQ(calls[0].command, k.way == HelpWay::F1 ? HELP_WM_HELP : HELP_CONTEXTMENU) << name;
      // Six entries are two pairs and the closing pair. The entry at size - 2 is the control id of
      // the last pair, and its 0 ends the map.
      ASSERT_GE(calls[0].map.size(), 6u) << name;
      EXPECT_EQ(calls[0].map[0], 1501u);
      EXPECT_EQ(calls[0].map[1], 6640u);
      EXPECT_EQ(calls[0].map[calls[0].map.size() - 2], 0u);
    }
  }
  DestroyWindow(d);
}

TEST_F(DialogHost, TheModuleIsOptionalAndEachMissingFunctionSkippedAlone) {
  struct Case {
    bool present;
    const char* hidden;
  };
  const Case cases[] = {{false, ""}, {true, "DispHintControl"}, {true, "CreateToolWnd"}};
  for (const Case& k : cases) {
    // The file can be removed or put back here because the dialog of the previous round is
    // destroyed and no longer holds it loaded.
    WithModule(k.present);
    if (k.hidden[0]) plat::testing::HideExport(k.hidden);
    plat::testing::ClearModuleCalls();
    Caller c = MakeUi(1);
    HWND d = Open(2529, c);
    ASSERT_NE(d, nullptr);
    // With the module away there is no conflict check to ask, and the change must stand as if it
    // had been accepted.
    ui::SelectCombo(d, 1332, 2);
    EXPECT_EQ(Working(c)[3818], 2);
    DRAWITEMSTRUCT icon{ODT_STATIC, 1505, 0, ODA_DRAWENTIRE, 0, GetDlgItem(d, 1505), nullptr, {0, 0, 16, 16}, 0};
    DWORD handled = 0;
    EXPECT_EQ(DDProc_DlgProc(2529, d, WM_DRAWITEM, 1505, reinterpret_cast<LPARAM>(&icon), &handled), k.present ? 1 : 0);
    // CallsNamed looks for the name followed by a space, so ReplaceDlgDispStringCmnItem does not
    // count as ReplaceDlgDispString.
    for (const char* name : {"ReplaceDlgDispString", "CreateToolWnd", "StoreStopIconRectExp", "DoConstraints", "DispHintControl"})
      EXPECT_EQ(CallsNamed(name) > 0, k.present && std::string(name) != k.hidden) << name << " " << k.hidden;
    DestroyWindow(d);
    const size_t after = plat::testing::ModuleCalls().size();
    DDProc_DlgProc(2529, d, WM_DRAWITEM, 1505, reinterpret_cast<LPARAM>(&icon), &handled);
    EXPECT_EQ(plat::testing::ModuleCalls().size(), after) << "no call after WM_DESTROY";
    // Hiding lasts beyond the round, so it is undone before the next case.
    if (k.hidden[0]) plat::testing::HideExport(k.hidden, false);
  }
  WithModule(true);
}

// During WM_INITDIALOG the dialog itself is hidden: enabling must go by each control's own
// visibility, not by what the screen shows.
INT_PTR WINAPI EnableDuringInit(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  for (int id : {1, 2, 3}) Dlg_EnableItem(dialog, id, id != 3);
  return FALSE;
}

TEST(DialogUtilities, EnablingKeepsAHiddenControlHiddenAndAShownOneShownDuringInit) {
  HINSTANCE module = reinterpret_cast<HINSTANCE>(0x7000);
  plat::ui::DialogTemplate t{WS_CAPTION, u"", {0, 0, 100, 60}, {}};
  t.items = {{1, u"Static", WS_VISIBLE | WS_DISABLED, u"shown", {0, 0, 50, 10}},
             {2, u"Static", WS_DISABLED, u"hidden", {0, 12, 50, 22}},
             {3, u"Static", WS_VISIBLE, u"to disable", {0, 24, 50, 34}}};
  plat::ui::RegisterDialogTemplate(module, 1, t);
  HWND d = CreateDialogParamW(module, MAKEINTRESOURCEW(1), nullptr, &EnableDuringInit, 0);
  ASSERT_NE(d, nullptr);
  // IsWindowVisible also asks the parents, so the dialog must be shown before the result can tell
  // one control's own visibility from another's.
  ShowWindow(d, SW_SHOW);
  struct Case {
    int id;
    bool visible, enabled;
  };
  // Control 2 starts hidden and stays hidden and disabled although enabling was asked for; control
  // 3 stays shown when it is disabled.
  for (const Case& k : {Case{1, true, true}, Case{2, false, false}, Case{3, true, false}}) {
    EXPECT_EQ(IsWindowVisible(GetDlgItem(d, k.id)) != 0, k.visible) << k.id;
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(d, k.id)) != 0, k.enabled) << k.id;
  }
  DestroyWindow(d);
  plat::ui::UnregisterResources(module);
}

TEST_F(DialogHost, TheModuleGivesItsTrayIcons) {
  using ResInstFn = HINSTANCE(WINAPI*)();
  HINSTANCE icons = win::GetProc<ResInstFn>(opener_, "GetImgResInst")();
  for (int id : {473, 474}) {
    HICON icon = LoadIconW(icons, MAKEINTRESOURCEW(id));
    EXPECT_NE(icon, nullptr) << id;
    DestroyIcon(icon);
  }
}

TEST_F(DialogHost, HundredOpenPaintCloseCyclesLeaveNothingBehind) {
  plat::testing::ScopedSetting marked("UIMD_MARKED", "1505");
  Caller c = MakeUi(1);
  { HWND d = Open(2529, c); ui::Paint(d, nullptr, nullptr); DestroyWindow(d); }
  // Counted after one full round, so that objects made once and kept are not taken for leaks.
  const unsigned gdi = plat::gdi::testing::LiveObjects(), windows = ui::LiveWindows(), icons = ui::LiveIcons();
  for (int i = 0; i < 100; ++i) {
    // Even rounds open 2529 and odd ones 2530, while i % 3 walks through the entries of combo
    // 1330; within six rounds both dialogs have met each entry.
    HWND d = Open(i % 2 ? 2530 : 2529, c);
    ui::SelectCombo(d, 1330, i % 3);
    ui::Paint(d, nullptr, nullptr);
    DestroyWindow(d);
  }
  EXPECT_EQ(plat::gdi::testing::LiveObjects(), gdi);
  EXPECT_EQ(ui::LiveWindows(), windows);
  EXPECT_EQ(ui::LiveIcons(), icons);
}

TEST(BuiltModule, Dialog2529RunsThroughVldrprocAsTheInterfaceModuleCallsIt) {
  TempFolder folder;
  for (const char* name : {"VLDRPROC.DLL", "VLDRPROC.VPD", "VLDRUIMD.DLL", "VLDRMODS.DLL"})
    fs::copy_file(BinDir() / name, folder.path() / name);
  HMODULE proc = LoadLibraryW(Wide(folder.path() / "VLDRPROC.DLL").c_str());
  ASSERT_NE(proc, nullptr);
  HMODULE uimd = LoadLibraryW(Wide(folder.path() / "VLDRUIMD.DLL").c_str());
  auto open = win::GetProc<OpenFn>(uimd, "UimdTest_OpenColorDialog");
  Caller c = MakeUi(1);
  // The TRUE passed to open makes it return only when the dialog has ended, so the steps must be
  // queued beforehand.
  ui::ScriptNextDialog({[](HWND d) { EXPECT_EQ(ui::ComboTexts(d, 1330).size(), 3u); },
                        [](HWND d) { ui::SelectCombo(d, 1330, 2); }, [](HWND d) { ui::SelectCombo(d, 1522, 3); },
                        [](HWND d) { ui::Click(d, IDOK); }});
  EXPECT_EQ(open(2529, GetProcAddress(proc, "DDProc_DlgProc"), nullptr, reinterpret_cast<LPARAM>(c.get()), TRUE), 1);
  EXPECT_EQ(Working(c)[3822], 2);  // Text_Smooth
  // Item 3 of combo 1522 is stored as 1, whereas item 2 of combo 1330 is stored as 2: for graphics
  // the position in the list is not the value.
  EXPECT_EQ(Working(c)[3826], 1);  // Graph_Detail
  FreeLibrary(uimd);
  FreeLibrary(proc);
}

}  // namespace
