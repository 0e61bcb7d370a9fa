// The windowing layer as the dialogs meet it: creation order and visibility during
// WM_INITDIALOG, combo-box edges, radio groups, focus, modal scripts, hit testing, owner-drawn
// items and the object counts of repeated dialogs.
#include <win/user.h>
#include <plat/gdi_object.h>
#include <plat/gdi_testing.h>
#include <plat/ui_resources.h>
#include <plat/ui_testing.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace plat::ui;
namespace t = plat::ui::testing;

HINSTANCE Module() { return reinterpret_cast<HINSTANCE>(0x5000); }

constexpr int kDialog = 100;
constexpr DWORD kVisibleTab = WS_VISIBLE | WS_TABSTOP;

void RegisterTestDialog() {
  DialogTemplate d{WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"Test", {0, 0, 200, 120}, {}};
  d.items = {
      {10, u"ComboBox", kVisibleTab | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, u"", {10, 10, 110, 80}},
      {11, u"ComboBox", kVisibleTab | CBS_DROPDOWNLIST | CBS_HASSTRINGS, u"", {10, 30, 110, 80}},
      {20, u"Button", kVisibleTab | WS_GROUP | BS_AUTORADIOBUTTON, u"One", {10, 50, 60, 60}},
      {21, u"Button", kVisibleTab | BS_AUTORADIOBUTTON, u"Two", {10, 62, 60, 72}},
      {22, u"Button", kVisibleTab | WS_GROUP | BS_AUTOCHECKBOX, u"Check", {10, 74, 60, 84}},
      {23, u"Static", WS_VISIBLE, u"Label", {120, 10, 190, 20}},
      {IDOK, u"Button", kVisibleTab | BS_DEFPUSHBUTTON, u"OK", {90, 100, 140, 114}},
      {IDCANCEL, u"Button", kVisibleTab, u"Cancel", {145, 100, 195, 114}},
  };
  RegisterDialogTemplate(Module(), kDialog, d);
}

// A dialog procedure that hands each message to the test's function.
std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> g_proc;
INT_PTR WINAPI TestProc(HWND h, UINT m, WPARAM w, LPARAM l) { return g_proc ? g_proc(h, m, w, l) : 0; }

struct LayerTest : ::testing::Test {
  void SetUp() override {
    RegisterTestDialog();
    g_proc = nullptr;
    t::ClearMessageLog();
  }
  void TearDown() override { g_proc = nullptr; }
  HWND Open(LPARAM param = 0) { return CreateDialogParamW(Module(), MAKEINTRESOURCEW(kDialog), nullptr, &TestProc, param); }
};

TEST_F(LayerTest, ComboBoxAnswersItsEdgesAsTheSystemDoes) {
  HWND d = Open();
  auto send = [&](int id, UINT m, WPARAM w, LPARAM l = 0) { return SendDlgItemMessageW(d, id, m, w, l); };
  send(11, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"a"));
  send(11, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(u"b"));
  send(11, CB_SETITEMDATA, 1, 77);
  struct Case {
    const char* name;
    int id;
    UINT message;
    WPARAM wParam;
    LRESULT expected;
    LRESULT selectionAfter;
  };
  const Case cases[] = {
      {"missing control answers 0", 99, CB_GETCOUNT, 0, 0, -1},
      {"select in range", 11, CB_SETCURSEL, 1, 1, 1},
      {"item data of an item", 11, CB_GETITEMDATA, 1, 77, 1},
      {"select past the end clears", 11, CB_SETCURSEL, 2, CB_ERR, -1},
      {"select -1 clears", 11, CB_SETCURSEL, static_cast<WPARAM>(-1), CB_ERR, -1},
      {"item data of -1", 11, CB_GETITEMDATA, static_cast<WPARAM>(-1), CB_ERR, -1},
      {"insert past the end", 11, CB_INSERTSTRING, 5, CB_ERR, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(send(c.id, c.message, c.wParam, reinterpret_cast<LPARAM>(u"x")), c.expected) << c.name;
    EXPECT_EQ(send(11, CB_GETCURSEL, 0), c.selectionAfter) << c.name;
  }
  DestroyWindow(d);
}

TEST_F(LayerTest, DialogIsHiddenDuringInitAndMeasuresBeforeIt) {
  std::vector<UINT> order;
  BOOL visibleInInit = TRUE, controlVisibleInInit = TRUE, previous = FALSE;
  g_proc = [&](HWND h, UINT m, WPARAM, LPARAM l) -> INT_PTR {
    if (m == WM_MEASUREITEM) {
      order.push_back(m);
      reinterpret_cast<MEASUREITEMSTRUCT*>(l)->itemHeight = 16;
      return TRUE;
    }
    if (m == WM_INITDIALOG) {
      order.push_back(m);
      EXPECT_EQ(GetWindowLongW(h, DWL_USER), 0);
      SetWindowLongW(h, DWL_USER, static_cast<LONG>(l));
      visibleInInit = IsWindowVisible(h);
      controlVisibleInInit = IsWindowVisible(GetDlgItem(h, 23));
      previous = ShowWindow(GetDlgItem(h, 23), SW_HIDE);
    }
    return FALSE;
  };
  HWND d = CreateDialogParamW(Module(), MAKEINTRESOURCEW(kDialog), nullptr, &TestProc, 1234);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(order, (std::vector<UINT>{WM_MEASUREITEM, WM_MEASUREITEM, WM_INITDIALOG}));
  EXPECT_FALSE(visibleInInit);
  EXPECT_FALSE(controlVisibleInInit);  // its parent is hidden
  EXPECT_TRUE(previous);               // the control's own visibility
  EXPECT_EQ(GetWindowLongW(d, DWL_USER), 1234);
  EXPECT_EQ(SendDlgItemMessageW(d, 10, CB_GETITEMHEIGHT, 0, 0), 16);
  ShowWindow(d, SW_SHOW);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, 23)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, 11)));
  DestroyWindow(d);
}

TEST_F(LayerTest, ClicksSetButtonStateBeforeTheParentHearsOfThem) {
  struct Step {
    int click;
    std::vector<UINT> checksAfter;  // 20, 21, 22
  };
  const Step steps[] = {{21, {0, 1, 0}}, {20, {1, 0, 0}}, {22, {1, 0, 1}}, {22, {1, 0, 0}}};
  std::vector<UINT> seenAtClick;
  g_proc = [&](HWND h, UINT m, WPARAM w, LPARAM) -> INT_PTR {
    if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED) seenAtClick.push_back(IsDlgButtonChecked(h, LOWORD(w)));
    return FALSE;
  };
  HWND d = Open();
  for (const Step& s : steps) {
    t::Click(d, s.click);
    EXPECT_EQ((std::vector<UINT>{IsDlgButtonChecked(d, 20), IsDlgButtonChecked(d, 21), IsDlgButtonChecked(d, 22)}),
              s.checksAfter)
        << s.click;
  }
  EXPECT_EQ(seenAtClick, (std::vector<UINT>{1, 1, 1, 0}));
  DestroyWindow(d);
}

TEST_F(LayerTest, NextDialogControlMovesTheFocus) {
  HWND d = Open();
  HWND combo = GetDlgItem(d, 11);
  SendMessageW(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(combo), TRUE);
  EXPECT_EQ(GetFocus(), combo);
  EnableWindow(combo, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);  // a disabled window loses the focus
  DestroyWindow(d);
}

TEST_F(LayerTest, CaptionBandHitsAsCaptionAndClientAsClient) {
  HWND d = Open();
  RECT r;
  GetWindowRect(d, &r);
  POINT client{5, 5};
  ClientToScreen(d, &client);
  EXPECT_EQ(DefDlgProcW(d, WM_NCHITTEST, 0, MAKELPARAM(r.left + 20, r.top + 10)), HTCAPTION);
  EXPECT_EQ(DefDlgProcW(d, WM_NCHITTEST, 0, MAKELPARAM(client.x, client.y)), HTCLIENT);
  EXPECT_EQ(DefDlgProcW(d, WM_NCHITTEST, 0, MAKELPARAM(r.right + 5, r.top)), HTNOWHERE);
  DestroyWindow(d);
}

TEST_F(LayerTest, ModalDialogsPlayTheirScriptAndNeverHang) {
  struct Case {
    const char* name;
    bool endsOnCancel;
    std::vector<t::DialogStep> steps;
    INT_PTR result;
    unsigned unended;
  };
  const Case cases[] = {
      {"OK by script", true, {[](HWND h) { EndDialog(h, IDOK); }}, IDOK, 0},
      {"script runs out: Escape", true, {}, IDCANCEL, 0},
      {"still open: destroyed with -1", false, {}, -1, 1},
  };
  for (const Case& c : cases) {
    std::vector<UINT> tail;
    g_proc = [&](HWND h, UINT m, WPARAM w, LPARAM) -> INT_PTR {
      if (m == WM_COMMAND && LOWORD(w) == IDCANCEL && c.endsOnCancel) EndDialog(h, IDCANCEL);
      if (m == WM_DESTROY) tail.push_back(m);
      return FALSE;
    };
    const unsigned before = t::UnendedDialogs();
    t::ScriptNextDialog(c.steps);
    EXPECT_EQ(DialogBoxParamW(Module(), MAKEINTRESOURCEW(kDialog), nullptr, &TestProc, 0), c.result) << c.name;
    EXPECT_EQ(t::UnendedDialogs() - before, c.unended) << c.name;
    EXPECT_EQ(tail, std::vector<UINT>{WM_DESTROY}) << c.name;
  }
  EXPECT_EQ(DialogBoxParamW(Module(), MAKEINTRESOURCEW(999), nullptr, &TestProc, 0), -1);
}

TEST_F(LayerTest, OwnerDrawnComboGetsItsSelectionFieldToPaint) {
  std::vector<DRAWITEMSTRUCT> drawn;
  g_proc = [&](HWND, UINT m, WPARAM, LPARAM l) -> INT_PTR {
    if (m == WM_DRAWITEM) {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
      drawn.push_back(*dis);
      EXPECT_EQ(GetObjectType(dis->hDC), static_cast<DWORD>(OBJ_DC));
      return TRUE;
    }
    return FALSE;
  };
  HWND d = Open();
  SendDlgItemMessageW(d, 10, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"x"));
  SendDlgItemMessageW(d, 10, CB_SETITEMDATA, 0, 42);
  SendDlgItemMessageW(d, 10, CB_SETCURSEL, 0, 0);
  t::Paint(d, nullptr, nullptr);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].CtlType, static_cast<UINT>(ODT_COMBOBOX));
  EXPECT_EQ(drawn[0].CtlID, 10u);
  EXPECT_EQ(drawn[0].itemID, 0u);
  EXPECT_EQ(drawn[0].itemData, 42u);
  EXPECT_EQ(drawn[0].itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
  EXPECT_TRUE(drawn[0].itemState & ODS_COMBOBOXEDIT);
  EXPECT_EQ(drawn[0].hwndItem, GetDlgItem(d, 10));
  EXPECT_GT(drawn[0].rcItem.right, drawn[0].rcItem.left);
  DestroyWindow(d);
}

TEST_F(LayerTest, RepeatedDialogsLeaveNoObjectsBehind) {
  HICON shared = LoadIconW(nullptr, IDI_WARNING);
  const unsigned gdi = plat::gdi::testing::LiveObjects(), windows = t::LiveWindows(), icons = t::LiveIcons();
  for (int i = 0; i < 20; ++i) {
    HWND d = Open();
    SendDlgItemMessageW(d, 11, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Detail"));
    SendDlgItemMessageW(d, 11, CB_SETCURSEL, 0, 0);
    t::Paint(d, nullptr, nullptr);
    HDC dc = GetDC(d);
    DrawIconEx(dc, 0, 0, shared, 16, 16, 0, nullptr, DI_NORMAL);
    ReleaseDC(d, dc);
    EXPECT_TRUE(DestroyIcon(shared));  // shared: nothing changes
    DestroyWindow(d);
  }
  EXPECT_EQ(plat::gdi::testing::LiveObjects(), gdi);
  EXPECT_EQ(t::LiveWindows(), windows);
  EXPECT_EQ(t::LiveIcons(), icons);
  EXPECT_EQ(LoadIconW(nullptr, IDI_WARNING), shared);
}

TEST_F(LayerTest, WindowContextFailureIsSurvived) {
  HWND d = Open();
  plat::gdi::FailContextCreation(OBJ_DC, 1);
  EXPECT_EQ(GetDC(d), nullptr);
  plat::gdi::testing::FailBitmapCreation(1);
  EXPECT_TRUE(t::Paint(d, nullptr, nullptr).empty());
  EXPECT_FALSE(t::Paint(d, nullptr, nullptr).empty());
  DestroyWindow(d);
}

}  // namespace
