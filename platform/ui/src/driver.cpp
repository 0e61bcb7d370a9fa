// The test driver: acts on dialogs as a user would, with the message position placed where the
// user's pointer would be.
#include "window_table.h"

#include <win/help.h>
#include <plat/ui_testing.h>

namespace plat::ui::testing {
namespace {
POINT CentreOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
}  // namespace

// The position is set first, as the handlers may ask for it. CB_SETCURSEL does not notify, so both
// notifications are sent here, in the order the dialog is to see them. They go out even for an
// index that only clears the selection.
void SelectCombo(HWND dialog, int id, int index) {
  HWND combo = GetDlgItem(dialog, id);
  if (!combo) return;
  SetCurrentMessagePos(CentreOf(combo));
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
}

// The button does the rest: BM_CLICK ignores a disabled one and otherwise sends BN_CLICKED.
void Click(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (!button) return;
  SetCurrentMessagePos(CentreOf(button));
  SendMessageW(button, BM_CLICK, 0, 0);
}

// Sends the command even if the dialog has no Cancel button; lParam is then null.
void PressEscape(HWND dialog) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
}

void AskHelp(HWND dialog, int id, HelpWay way, HelpPlace place) {
  // On the caption the help is the dialog's own; on the client area, the control's.
  HWND target = id && place == HelpPlace::Client ? GetDlgItem(dialog, id) : dialog;
  // An id without a control falls back to the dialog.
  if (!target) target = dialog;
  auto w = Find(dialog);
  if (!w) return;
  RECT frame{};
  GetWindowRect(dialog, &frame);
  // The caption point is 20 pixels in and halfway down the caption: a frame at (100, 50) with
  // width 3 and caption 20 gives (120, 63).
  const POINT pos = place == HelpPlace::Caption
                        ? POINT{frame.left + 20, frame.top + FrameWidth(*w) + CaptionHeight(*w) / 2}
                        : CentreOf(target);
  SetCurrentMessagePos(pos);
  switch (way) {
    case HelpWay::Button: {
      HWND button = GetDlgItem(dialog, IDHELP);
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDHELP, BN_CLICKED), reinterpret_cast<LPARAM>(button));
      break;
    }
    case HelpWay::F1: {
      // id is passed as given, even when target is the dialog.
      HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, id, target, 0, pos};
      SendMessageW(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
      break;
    }
    case HelpWay::ContextMenu:
      // The coordinates travel as 16-bit halves: -5 becomes 0xFFFB, so the receiver must read them
      // as signed.
      SendMessageW(dialog, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target),
                   MAKELPARAM(static_cast<WORD>(pos.x), static_cast<WORD>(pos.y)));
      break;
  }
}

// One entry per item, in list order. Items of a combo box without strings give empty texts.
std::vector<std::u16string> ComboTexts(HWND dialog, int id) {
  std::vector<std::u16string> out;
  if (auto c = FindChild(dialog, id))
    for (const ComboItem& item : c->items) out.push_back(item.text);
  return out;
}

}  // namespace plat::ui::testing
