// The windowing layer as the dialogs meet it: creation order and visibility during
// WM_INITDIALOG, combo-box edges, radio groups, focus, modal scripts, hit testing, owner-drawn
// items and the object counts of repeated dialogs.
#include <win/commctrl.h>
#include <win/user.h>
#include <plat/gdi_object.h>
#include <plat/gdi_raster.h>
#include <plat/gdi_testing.h>
#include <plat/ui_resources.h>
#include <plat/ui_testing.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace plat::ui;
namespace t = plat::ui::testing;

// Drives the windowing layer through one small dialog template that the fixture registers under a
// made-up module handle before a test runs. Window messages arrive at one plain dialog procedure,
// which forwards them to whatever function the test has put in a global, so a test can watch the
// message flow and steer the answers. Tests open a dialog, act on it by sending messages or
// through the testing hooks for clicks, painting and modal scripts, then compare state, recorded
// messages or live-object counts. Test functions capture locals by reference, so a dialog should
// be destroyed before the test body ends.
HINSTANCE Module() { return reinterpret_cast<HINSTANCE>(0x5000); }

constexpr int kDialog = 100;
constexpr DWORD kVisibleTab = WS_VISIBLE | WS_TABSTOP;

void RegisterTestDialog() {
  // The style has no WS_VISIBLE, so dialogs made from this template stay hidden until a test shows
  // them.
  DialogTemplate d{WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"Test", {0, 0, 200, 120}, {}};
  // Order matters for the buttons: WS_GROUP on 20 opens the radio group and WS_GROUP on 22 closes
  // it. A click on 21 therefore clears 20 and leaves the check box 22 alone. Combo 10 is the one
  // owner-drawn item, which decides how many measure and draw messages the tests see.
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
// With no function set, the result is 0, which tells the dialog manager that the message was not
// handled, so default processing goes on.
INT_PTR WINAPI TestProc(HWND h, UINT m, WPARAM w, LPARAM l) { return g_proc ? g_proc(h, m, w, l) : 0; }

struct LayerTest : ::testing::Test {
  void SetUp() override {
    RegisterTestDialog();
    g_proc = nullptr;
    t::ClearMessageLog();
  }
  // A failed ASSERT returns early and can leave a dialog open. With g_proc emptied, a late message
  // to it gets 0 and does not run a lambda whose captured locals are gone.
  void TearDown() override { g_proc = nullptr; }
  // Makes a modeless dialog that the caller must destroy. `param` arrives as the lParam of
  // WM_INITDIALOG.
  HWND Open(LPARAM param = 0) { return CreateDialogParamW(Module(), MAKEINTRESOURCEW(kDialog), nullptr, &TestProc, param); }
};

TEST_F(LayerTest, ComboBoxAnswersItsEdgesAsTheSystemDoes) {
  HWND d = Open();
  auto send = [&](int id, UINT m, WPARAM w, LPARAM l = 0) { return SendDlgItemMessageW(d, id, m, w, l); };
  // The combo ends up with "a" at 0 and "b" at 1, with 77 stored on "b". Inserting selects
  // nothing, so the first case still expects a selection of -1.
  send(11, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"a"));
  send(11, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(u"b"));
  send(11, CB_SETITEMDATA, 1, 77);
  struct Case {
    const char* name;
    int id;
    UINT message;
    WPARAM wParam;
    LRESULT expected;
    // Read from combo 11 in every case, including the one whose message goes to another id.
    LRESULT selectionAfter;
  };
  // The cases share one combo and build on each other. Selecting 1 must come before selecting 2:
  // with two items, index 2 is out of range, and the drop from 1 to -1 shows that the failed call
  // cleared the selection. Clearing with -1 also answers CB_ERR, though it does what was asked.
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
    // The string goes along with each message, but only CB_INSERTSTRING makes use of it.
    EXPECT_EQ(send(c.id, c.message, c.wParam, reinterpret_cast<LPARAM>(u"x")), c.expected) << c.name;
    EXPECT_EQ(send(11, CB_GETCURSEL, 0), c.selectionAfter) << c.name;
  }
  DestroyWindow(d);
}

TEST_F(LayerTest, DialogIsHiddenDuringInitAndMeasuresBeforeIt) {
  std::vector<UINT> order;
  // The start values are the opposite of what the test expects, so a WM_INITDIALOG that never came
  // would fail the checks below.
  BOOL visibleInInit = TRUE, controlVisibleInInit = TRUE, previous = FALSE;
  g_proc = [&](HWND h, UINT m, WPARAM, LPARAM l) -> INT_PTR {
    if (m == WM_MEASUREITEM) {
      order.push_back(m);
      reinterpret_cast<MEASUREITEMSTRUCT*>(l)->itemHeight = 16;
      return TRUE;
    }
    if (m == WM_INITDIALOG) {
      order.push_back(m);
      // The user slot must start at zero; the creation parameter gets there only because the next
      // line stores it, and 1234 survives the cast to a 32-bit LONG.
      EXPECT_EQ(GetWindowLongW(h, DWL_USER), 0);
      SetWindowLongW(h, DWL_USER, static_cast<LONG>(l));
      visibleInInit = IsWindowVisible(h);
      controlVisibleInInit = IsWindowVisible(GetDlgItem(h, 23));
      // ShowWindow returns whether the window was visible before, judged by its own style bit,
      // whereas IsWindowVisible also asks the parents. That is how the same control can report
      // TRUE here and FALSE one line earlier.
      previous = ShowWindow(GetDlgItem(h, 23), SW_HIDE);
    }
    return FALSE;
  };
  HWND d = CreateDialogParamW(Module(), MAKEINTRESOURCEW(kDialog), nullptr, &TestProc, 1234);
  ASSERT_NE(d, nullptr);
  // The single owner-drawn combo asks twice, once for its selection field and once for its list
  // rows, and both come before WM_INITDIALOG. The handler must therefore be in place before the
  // dialog is created.
  EXPECT_EQ(order, (std::vector<UINT>{WM_MEASUREITEM, WM_MEASUREITEM, WM_INITDIALOG}));
  EXPECT_FALSE(visibleInInit);
  EXPECT_FALSE(controlVisibleInInit);  // its parent is hidden
  EXPECT_TRUE(previous);               // the control's own visibility
  EXPECT_EQ(GetWindowLongW(d, DWL_USER), 1234);
  EXPECT_EQ(SendDlgItemMessageW(d, 10, CB_GETITEMHEIGHT, 0, 0), 16);
  // Showing the dialog reveals control 11, whose own visible bit was still set, but not 23, which
  // was hidden during initialisation.
  ShowWindow(d, SW_SHOW);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, 23)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, 11)));
  DestroyWindow(d);
}

TEST_F(LayerTest, ClicksSetButtonStateBeforeTheParentHearsOfThem) {
  struct Step {
    int click;
    // Check states of the two radio buttons and the check box once the click has been handled.
    std::vector<UINT> checksAfter;  // 20, 21, 22
  };
  // State carries over from step to step. Clicking 21 gives 0,1,0; clicking 20 moves the mark to
  // give 1,0,0; the two clicks on 22 turn the check box on and off again without touching the
  // radio pair.
  const Step steps[] = {{21, {0, 1, 0}}, {20, {1, 0, 0}}, {22, {1, 0, 1}}, {22, {1, 0, 0}}};
  std::vector<UINT> seenAtClick;
  g_proc = [&](HWND h, UINT m, WPARAM w, LPARAM) -> INT_PTR {
    // The low word of wParam is the control id and the high word the notification code. The state
    // is read inside the notification, so it shows what the parent would find at that moment.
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
  // The last click switches the check box off, hence the 0. Had the parent been told before the
  // state changed, the list would read 0, 0, 0, 1.
  EXPECT_EQ(seenAtClick, (std::vector<UINT>{1, 1, 1, 0}));
  DestroyWindow(d);
}

// The replaced procedure and the message log are globals because a window procedure is a plain
// function pointer and cannot carry captures.
WNDPROC g_original = nullptr;
std::vector<UINT> g_seenBySubclass;
LRESULT WINAPI Subclass(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Recorded before the decision below, so messages answered here and messages passed on both show
  // up in the log.
  g_seenBySubclass.push_back(m);
  if (m == CB_GETCOUNT) return 99;  // answered here, the control never sees it
  return CallWindowProcW(g_original, h, m, w, l);
}

TEST_F(LayerTest, DrawTextIsCutAtItsRectangleUnlessToldOtherwise) {
  // The same drawing runs twice, first with clipping and then with DT_NOCLIP.
  for (UINT extra : {0u, static_cast<UINT>(DT_NOCLIP)}) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(200, 20, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 200, 20, WHITENESS);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    // The box covers the left 30 of the bitmap's 200 columns, which leaves columns 30 to 199 to
    // catch text that runs over.
    RECT box{0, 0, 30, 20};
    DrawTextW(dc, u"A label far too long for its box", -1, &box, DT_LEFT | DT_SINGLELINE | extra);
    // Counts the pixels right of the box that are no longer white. Without DT_NOCLIP the count
    // must be 0; with it, some must have changed.
    int outside = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 30; x < 200; ++x) outside += GetPixel(dc, x, y) != RGB(255, 255, 255);
    EXPECT_EQ(outside > 0, extra != 0) << extra;
    // Fills the whole bitmap black and then looks at column 100, well outside the box. If
    // DrawTextW left its clip on the context, the fill would stop at column 30 and that pixel
    // would not be black.
    PatBlt(dc, 0, 0, 200, 20, BLACKNESS);
    EXPECT_EQ(GetPixel(dc, 100, 10), RGB(0, 0, 0)) << "the context's own clip is back";
    // The bitmap has to be deselected first, since GDI does not delete a bitmap that is still
    // selected into a context.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
}

TEST_F(LayerTest, SubclassedControlSeesMessagesFirstAndPassesTheRestOn) {
  HWND d = Open();
  HWND combo = GetDlgItem(d, 11);
  // SetWindowLongW carries the procedure as a 32-bit LONG, so its address has to fit in 32 bits.
  // Going back through ULONG keeps an address of 0x80000000 or more from being sign-extended when
  // it is widened to a pointer.
  g_original = reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(
      static_cast<ULONG>(SetWindowLongW(combo, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(&Subclass))))));
  ASSERT_NE(g_original, nullptr);
  g_seenBySubclass.clear();
  // The combo is still empty, so 99 can only come from the subclass. The 0 from CB_ADDSTRING is
  // the new item's index, answered by the original procedure.
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 99);
  EXPECT_EQ(SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"a")), 0);
  SetWindowLongW(combo, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(g_original)));
  // A count of 1 shows that the added string did reach the control. This message goes out after
  // the original procedure is back, so it must be absent from the log compared next.
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(g_seenBySubclass, (std::vector<UINT>{CB_GETCOUNT, CB_ADDSTRING}));
  DestroyWindow(d);
}

TEST_F(LayerTest, NextDialogControlMovesTheFocus) {
  HWND d = Open();
  HWND combo = GetDlgItem(d, 11);
  // A nonzero lParam makes wParam the handle of the control to focus; with zero it would mean next
  // or previous.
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
  // WM_NCHITTEST takes screen coordinates, so the client point is converted before use. The other
  // two points come from the window rectangle, which is already in screen coordinates.
  POINT client{5, 5};
  ClientToScreen(d, &client);
  // The default dialog procedure is called directly, so the answers do not depend on TestProc. Ten
  // pixels below the top edge lies in the caption, and five beyond the right edge lies outside the
  // window.
  EXPECT_EQ(DefDlgProcW(d, WM_NCHITTEST, 0, MAKELPARAM(r.left + 20, r.top + 10)), HTCAPTION);
  EXPECT_EQ(DefDlgProcW(d, WM_NCHITTEST, 0, MAKELPARAM(client.x, client.y)), HTCLIENT);
  EXPECT_EQ(DefDlgProcW(d, WM_NCHITTEST, 0, MAKELPARAM(r.right + 5, r.top)), HTNOWHERE);
  DestroyWindow(d);
}

TEST_F(LayerTest, ModalDialogsPlayTheirScriptAndNeverHang) {
  struct Case {
    const char* name;
    // Says whether the dialog procedure closes the dialog when IDCANCEL arrives.
    bool endsOnCancel;
    std::vector<t::DialogStep> steps;
    INT_PTR result;
    unsigned unended;
  };
  // With no steps left, the dialog gets an Escape, which reaches the procedure as IDCANCEL. If the
  // procedure ends the dialog, the result is IDCANCEL; if it ignores the command, the dialog is
  // destroyed, the call returns -1 and the unended count goes up by 1.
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
    // The counter runs on across dialogs, so only the difference is compared.
    const unsigned before = t::UnendedDialogs();
    // The script has to be queued first, because DialogBoxParamW does not return until the dialog
    // is gone.
    t::ScriptNextDialog(c.steps);
    EXPECT_EQ(DialogBoxParamW(Module(), MAKEINTRESOURCEW(kDialog), nullptr, &TestProc, 0), c.result) << c.name;
    EXPECT_EQ(t::UnendedDialogs() - before, c.unended) << c.name;
    // However the dialog closes, WM_DESTROY must arrive exactly once.
    EXPECT_EQ(tail, std::vector<UINT>{WM_DESTROY}) << c.name;
  }
  // No template is registered under 999, so there is no dialog to run and the call fails with -1.
  EXPECT_EQ(DialogBoxParamW(Module(), MAKEINTRESOURCEW(999), nullptr, &TestProc, 0), -1);
}

TEST_F(LayerTest, OwnerDrawnComboGetsItsSelectionFieldToPaint) {
  std::vector<DRAWITEMSTRUCT> drawn;
  g_proc = [&](HWND, UINT m, WPARAM, LPARAM l) -> INT_PTR {
    if (m == WM_DRAWITEM) {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
      // The structure is copied because the pointer is good only while the message is being
      // handled. The device context is checked here for the same reason.
      drawn.push_back(*dis);
      EXPECT_EQ(GetObjectType(dis->hDC), static_cast<DWORD>(OBJ_DC));
      return TRUE;
    }
    return FALSE;
  };
  HWND d = Open();
  // The combo needs an item, its data and a selection before painting, so that the draw message
  // has index 0 and value 42 to report.
  SendDlgItemMessageW(d, 10, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"x"));
  SendDlgItemMessageW(d, 10, CB_SETITEMDATA, 0, 42);
  SendDlgItemMessageW(d, 10, CB_SETCURSEL, 0, 0);
  t::Paint(d, nullptr, nullptr);
  // One message is expected: combo 10 is the only owner-drawn control, and with its list closed
  // just the selection field is painted. ODS_COMBOBOXEDIT marks that field, as opposed to a list
  // row.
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
  // Loaded before the counts are taken, so that the shared icon is part of the baseline and is not
  // mistaken for a leak.
  HICON shared = LoadIconW(nullptr, IDI_WARNING);
  const unsigned gdi = plat::gdi::testing::LiveObjects(), windows = t::LiveWindows(), icons = t::LiveIcons();
  // Repetition makes a small leak plain: one object lost per round would leave the count 20 too
  // high.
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

TEST_F(LayerTest, SnapshotIsThePaintedSurfaceAsPillowReadsIt) {
  HWND d = Open();
  SendDlgItemMessageW(d, 11, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Smooth"));
  SendDlgItemMessageW(d, 11, CB_SETCURSEL, 0, 0);
  t::Click(d, 22);
  int w = 0, h = 0;
  const std::vector<uint32_t> pixels = t::Paint(d, &w, &h);
  // The process id in the name keeps test runs going on at the same time from overwriting each
  // other's picture.
  const std::string png = (std::filesystem::temp_directory_path() / ("vldr-ui-" + std::to_string(getpid()) + ".png")).string();
  ASSERT_TRUE(t::Snapshot(d, png));
  // Builds the text the checking script must print: width, height, then one six-digit hex value
  // per pixel, separated by spaces. A 2 × 1 surface holding 0xff0000 and 0x0000ff gives "2 1
  // ff0000 0000ff".
  std::string expected = std::to_string(w) + " " + std::to_string(h) + " ";
  char hex[8];
  for (size_t i = 0; i < pixels.size(); ++i) {
    std::snprintf(hex, sizeof hex, "%06x", pixels[i]);
    expected += (i ? " " : "") + std::string(hex);
  }
  // The script's output is read to the end before pclose, which waits for the script and returns
  // its exit status.
  FILE* pipe = popen(("/usr/bin/python3 " + std::string(VLDR_IMAGE_CHECK) + " '" + png + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[65536];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << "python3-pil is missing (Debian package python3-pil)";
  // Compared through EXPECT_TRUE, so a mismatch prints the short message and not two complete
  // pixel lists.
  EXPECT_TRUE(out == expected + "\n") << "Pillow read other pixels than the surface holds";
  std::filesystem::remove(png);
  // The caption band lies across the top of the picture.
  EXPECT_EQ(pixels[static_cast<size_t>(5 * w + w / 2)], plat::gdi::ToPixel(GetSysColor(COLOR_ACTIVECAPTION)));
  DestroyWindow(d);
}

// A bitmap file of `w` × `h` 24-bit pixels of one colour.
std::vector<BYTE> SolidBmp(int w, int h, uint32_t rgb) {
  // Bitmap rows are padded to a multiple of 4 bytes. Three pixels take 9 bytes: (72 + 31) / 32 = 3
  // words, so the row is 12 bytes long with 3 of padding.
  const size_t stride = ((static_cast<size_t>(w) * 24 + 31) / 32) * 4;
  // The 54 bytes are the 14-byte file header and the 40-byte info header, so a 3 × 2 picture takes
  // 54 + 2 × 12 = 78 bytes. Fields not written below stay zero, which for the compression field
  // means plain uncompressed pixels.
  std::vector<BYTE> f(54 + stride * static_cast<size_t>(h), 0);
  // Copies the value in the machine's own byte order, which matches the format on a little-endian
  // machine.
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, static_cast<uint32_t>(f.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  f[26] = 1;
  f[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      BYTE* p = &f[54 + stride * static_cast<size_t>(y) + static_cast<size_t>(x) * 3];
      // Pixels are stored blue, green, red, so 0xFF0000 becomes the bytes 00 00 FF. Rows run
      // bottom-up in such a file, which makes no difference with a single colour.
      p[0] = static_cast<BYTE>(rgb);
      p[1] = static_cast<BYTE>(rgb >> 8);
      p[2] = static_cast<BYTE>(rgb >> 16);
    }
  return f;
}

TEST_F(LayerTest, ModuleResourcesLoadByIdAndBadOnesAreRefused) {
  HINSTANCE module = reinterpret_cast<HINSTANCE>(0x6000);
  const std::vector<BYTE> red = SolidBmp(3, 2, 0xFF0000), mask = SolidBmp(3, 2, 0), big = SolidBmp(4, 4, 0);
  ASSERT_TRUE(RegisterBitmapResource(module, 1, red.data(), red.size()));
  // One byte short, 77 of 78, is enough for a refusal, and id 2 must then stay unknown to
  // LoadBitmapW.
  EXPECT_FALSE(RegisterBitmapResource(module, 2, red.data(), red.size() - 1));
  ASSERT_TRUE(RegisterIconResource(module, 3, red.data(), red.size(), mask.data(), mask.size()));
  // Registering accepts a 4 × 4 mask for a 3 × 2 picture; the mismatch shows only when the icon is
  // loaded.
  ASSERT_TRUE(RegisterIconResource(module, 4, red.data(), red.size(), big.data(), big.size()));
  HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(1));
  BITMAP bm{};
  ASSERT_EQ(GetObjectW(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmHeight, 2);
  DeleteObject(bitmap);
  EXPECT_EQ(LoadBitmapW(module, MAKEINTRESOURCEW(2)), nullptr);
  HICON icon = LoadIconW(module, MAKEINTRESOURCEW(3));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadIconW(module, MAKEINTRESOURCEW(4)), nullptr) << "mask of another size";
  // Drawn scaled to 6 × 4 over white: the opaque mask lets the red through everywhere.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateBitmap(6, 4, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, target);
  PatBlt(dc, 0, 0, 6, 4, WHITENESS);
  EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, 6, 4, 0, nullptr, DI_NORMAL));
  // Pixel (5, 3) is the far corner of the 6 × 4 target, so it is red only if the picture was
  // stretched over the whole area.
  EXPECT_EQ(GetPixel(dc, 5, 3), RGB(255, 0, 0));
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  EXPECT_TRUE(DestroyIcon(icon));
  // This icon belongs to the caller, so the first call really frees it and the second finds no
  // such icon. A shared icon, by contrast, accepts repeated calls.
  EXPECT_FALSE(DestroyIcon(icon));
  UnregisterResources(module);
  EXPECT_EQ(LoadIconW(module, MAKEINTRESOURCEW(3)), nullptr);
}

TEST_F(LayerTest, WindowContextFailureIsSurvived) {
  HWND d = Open();
  // Arms a single failure, which the GetDC below uses up.
  plat::gdi::FailContextCreation(OBJ_DC, 1);
  EXPECT_EQ(GetDC(d), nullptr);
  plat::gdi::testing::FailBitmapCreation(1);
  // The first Paint meets the armed bitmap failure and returns no pixels; the second must succeed,
  // which shows that the failure left nothing broken behind.
  EXPECT_TRUE(t::Paint(d, nullptr, nullptr).empty());
  EXPECT_FALSE(t::Paint(d, nullptr, nullptr).empty());
  DestroyWindow(d);
}

// The notices a list view sends its parent, as {item, new state, old state, changed}.
struct Notice {
  // The notification code comes first in the braces, ahead of the item.
  UINT code;
  int item;
  UINT newState, oldState, changed;
  // Lets whole vectors of notices be compared in one check.
  bool operator==(const Notice&) const = default;
};

TEST_F(LayerTest, ListViewReportsStateChangesAsTheSystemControlDoes) {
  std::vector<Notice> notices;
  bool refuse = false;
  g_proc = [&](HWND h, UINT m, WPARAM, LPARAM l) -> INT_PTR {
    if (m != WM_NOTIFY) return FALSE;
    const auto* nm = reinterpret_cast<const NMLISTVIEW*>(l);
    notices.push_back({nm->hdr.code, nm->iItem, nm->uNewState, nm->uOldState, nm->uChanged});
    if (nm->hdr.code == LVN_ITEMCHANGING && refuse) {
      // A dialog procedure's return value only says that the message was handled; the answer to
      // WM_NOTIFY travels through DWL_MSGRESULT. TRUE there refuses the change.
      SetWindowLongW(h, DWL_MSGRESULT, TRUE);
      return TRUE;
    }
    return FALSE;
  };
  HWND d = Open();
  // The list is a child of the dialog, so its notices reach g_proc. LVS_SINGLESEL is what makes
  // selecting one row take the selection from another.
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 0, 0, 200, 100,
                              d, reinterpret_cast<HMENU>(40), nullptr, nullptr);
  LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, 80, const_cast<LPWSTR>(u"Tray"), 0, 0, 0, 0, 0, 0, 0};
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  for (int i = 0; i < 3; ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = i;
    item.pszText = const_cast<LPWSTR>(u"row");
    item.lParam = 100 + i;
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  constexpr UINT SF = LVIS_SELECTED | LVIS_FOCUSED;
  auto select = [&](int i) {
    LVITEMW state{};
    state.state = SF;
    // The mask names the bits to change, so selection and focus are set together and other state
    // bits stay as they are.
    state.stateMask = SF;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&state));
  };
  struct Step {
    const char* name;
    std::function<void()> act;
    bool refuse;
    std::vector<Notice> expected;
    int selected;
  };
  // Each step starts from the selection the previous one left. In the refused step row 2 is
  // selected: it is asked to give up its state and row 0 to take it, both are refused, no
  // LVN_ITEMCHANGED follows and row 2 stays selected.
  const Step steps[] = {
      {"first selection", [&] { select(1); }, false,
       {{LVN_ITEMCHANGING, 1, SF, 0, LVIF_STATE}, {LVN_ITEMCHANGED, 1, SF, 0, LVIF_STATE}}, 1},
      {"the old row is told first", [&] { select(2); }, false,
       {{LVN_ITEMCHANGING, 1, 0, SF, LVIF_STATE}, {LVN_ITEMCHANGED, 1, 0, SF, LVIF_STATE},
        {LVN_ITEMCHANGING, 2, SF, 0, LVIF_STATE}, {LVN_ITEMCHANGED, 2, SF, 0, LVIF_STATE}}, 2},
      {"same state again: no notice", [&] { select(2); }, false, {}, 2},
      {"refused change stays", [&] { select(0); }, true,
       {{LVN_ITEMCHANGING, 2, 0, SF, LVIF_STATE}, {LVN_ITEMCHANGING, 0, SF, 0, LVIF_STATE}}, 2},
      {"a click selects the row under it",
       [&] {
         RECT r{};
         // On entry the rectangle's left field tells which part of the row is wanted; the zero
         // from `r{}` asks for its full bounds.
         SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
         SendMessageW(list, WM_LBUTTONDOWN, 0, MAKELPARAM(5, (r.top + r.bottom) / 2));
       },
       false,
       {{LVN_ITEMCHANGING, 2, 0, SF, LVIF_STATE}, {LVN_ITEMCHANGED, 2, 0, SF, LVIF_STATE},
        {LVN_ITEMCHANGING, 0, SF, 0, LVIF_STATE}, {LVN_ITEMCHANGED, 0, SF, 0, LVIF_STATE}}, 0},
  };
  for (const Step& s : steps) {
    // Also drops the notices left over from inserting the rows before the first step.
    notices.clear();
    refuse = s.refuse;
    s.act();
    EXPECT_EQ(notices, s.expected) << s.name;
    // Starting from -1 makes the search include row 0.
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), s.selected) << s.name;
  }
  EXPECT_EQ(SendMessageW(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0), 1);
  DestroyWindow(d);
}

TEST_F(LayerTest, OwnerDrawnListRowsAndImageListsLeaveNothingBehind) {
  std::vector<DRAWITEMSTRUCT> drawn;
  g_proc = [&](HWND, UINT m, WPARAM, LPARAM l) -> INT_PTR {
    // The dialog's own combo 10 is owner-drawn as well and sends WM_DRAWITEM during the same
    // paint, so only the list view's messages are kept.
    if (m == WM_DRAWITEM && reinterpret_cast<const DRAWITEMSTRUCT*>(l)->CtlType == ODT_LISTVIEW)
      drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
    return m == WM_DRAWITEM;
  };
  HICON warning = LoadIconW(nullptr, IDI_WARNING);  // shared: made once, before the counts
  const unsigned gdi = plat::gdi::testing::LiveObjects(), icons = t::LiveIcons();
  HWND d = Open();
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, 0, 0, 200,
                              100, d, reinterpret_cast<HMENU>(41), nullptr, nullptr);
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
  EXPECT_EQ(ImageList_AddIcon(images, warning), 0);
  EXPECT_EQ(ImageList_GetImageCount(images), 1);
  SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
  LVITEMW item{};
  item.mask = LVIF_PARAM | LVIF_STATE;
  item.lParam = 7;
  item.state = LVIS_SELECTED;
  item.stateMask = LVIS_SELECTED;
  SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  // The structure is reused with its masks unchanged, so the state must be set back to 0 or the
  // second row would be inserted selected too.
  item.iItem = 1;
  item.lParam = 8;
  item.state = 0;
  SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  t::Paint(d, nullptr, nullptr);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].CtlType, static_cast<UINT>(ODT_LISTVIEW));
  EXPECT_EQ(drawn[0].itemID, 0u);
  EXPECT_EQ(drawn[0].itemData, 7u);
  EXPECT_TRUE(drawn[0].itemState & ODS_SELECTED);
  EXPECT_FALSE(drawn[1].itemState & ODS_SELECTED);
  // Rows must adjoin without a gap or an overlap.
  EXPECT_EQ(drawn[1].rcItem.top, drawn[0].rcItem.bottom);
  HDC dc = GetDC(list);
  EXPECT_TRUE(ImageList_Draw(images, 0, dc, 0, 0, ILD_NORMAL));
  ReleaseDC(list, dc);
  DestroyWindow(d);
  // The image list is expected to outlive the list view that used it, so the test destroys it
  // itself, and does so before the counts are compared.
  EXPECT_TRUE(ImageList_Destroy(images));
  EXPECT_EQ(plat::gdi::testing::LiveObjects(), gdi);
  EXPECT_EQ(t::LiveIcons(), icons);
}

}  // namespace
