// Dialogs: made from a module's templates, the dialog procedure called through the dialog
// window's own procedure (DefDlgProcW), modal dialogs that play their test's script, the
// default handling (hit test of the caption band, WM_NEXTDLGCTL) and the control calls by id.
//
// As the system's dialog manager does: the dialog is hidden while its controls are made and
// while WM_INITDIALOG runs; owner-drawn combo boxes ask their dialog for their item height
// (WM_MEASUREITEM) as they are made, before WM_INITDIALOG; a modal dialog ended by EndDialog is
// hidden at once and destroyed (WM_DESTROY) when control returns to the dialog loop.
#include "resources.h"
#include "window_table.h"

#include <win/error.h>
#include <plat/ui_testing.h>

#include <deque>
#include <mutex>

namespace plat::ui {
namespace {

// Guards the message log, the scripts and the count of unended dialogs. It is not recursive, and
// every dialog message takes it through LogMessage, so it must not be held while a message is sent
// or a dialog procedure runs.
std::mutex g_logLock;
// The log and the script queue are allocated once and not destroyed at exit, so a message logged
// while other statics are being torn down still finds them.
std::vector<testing::Message>& g_messages = *new std::vector<testing::Message>();
std::deque<std::vector<testing::DialogStep>>& g_scripts = *new std::deque<std::vector<testing::DialogStep>>();
// Counts modal dialogs that were still open after their script and the closing Escape.
unsigned g_unended = 0;

void MeasureOwnerDrawn(HWND dialog, const Window& control) {
  if (control.className != u"COMBOBOX" || !(control.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) return;
  // The selection field first (item -1), then the list's items.
  for (UINT item : {static_cast<UINT>(-1), 0u}) {
    // The height is preset to 16, which stands if the dialog does not answer. The answer goes back
    // through CB_SETITEMHEIGHT, which refuses 0 and values above 255, so the combo box then keeps
    // the height it had.
    MEASUREITEMSTRUCT mis{ODT_COMBOBOX, static_cast<UINT>(control.id), item, 0, 16, 0};
    SendMessageW(dialog, WM_MEASUREITEM, static_cast<WPARAM>(control.id), reinterpret_cast<LPARAM>(&mis));
    SendMessageW(control.handle, CB_SETITEMHEIGHT, item, static_cast<LPARAM>(mis.itemHeight));
  }
}

// Shared by modal and modeless creation. Answers null when the template is not found, when the
// window cannot be made, or when the dialog was destroyed during WM_INITDIALOG. A dialog that
// called EndDialog there still gives its handle, so that DialogBoxParamW can fetch the result.
HWND MakeDialog(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param, bool modal) {
  std::optional<DialogTemplate> t = FindDialogTemplate(instance, name);
  if (!t) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  const RECT px = DialogUnitsToPixels(t->rect);
  const DWORD style = (t->style & ~WS_VISIBLE) | WS_POPUP;
  // The template's position counts from the parent's top-level window, or from the screen's origin
  // without one, plus 40 pixels each way.
  int x = px.left + 40, y = px.top + 40;
  if (auto p = TopLevel(parent)) {
    x += p->rect.left;
    y += p->rect.top;
  }
  auto frameOf = [&](const Window& w, int& extraW, int& extraH) {
    extraW = 2 * FrameWidth(w);
    extraH = 2 * FrameWidth(w) + CaptionHeight(w);
  };
  // Created with no size, because the frame and caption to add are measured on the window itself.
  // A client width of 200 with a frame of 3 then gives a window 206 wide.
  HWND dialog = CreateWindowExW(0, u"#32770", t->title.c_str(), style, x, y, 0, 0, parent, nullptr, instance, nullptr);
  auto w = Find(dialog);
  if (!w) return nullptr;
  int extraW = 0, extraH = 0;
  frameOf(*w, extraW, extraH);
  w->rect.right = w->rect.left + (px.right - px.left) + extraW;
  w->rect.bottom = w->rect.top + (px.bottom - px.top) + extraH;
  w->dialog = true;
  // Must be set before the controls are made, as their WM_MEASUREITEM goes to this procedure.
  // Messages sent during the dialog's own creation do not reach it.
  w->dialogProc = proc;
  w->proc = &DefDlgProcW;
  w->font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  HWND firstTab = nullptr;
  for (const DialogItemTemplate& item : t->items) {
    const RECT r = DialogUnitsToPixels(item.rect);
    HWND control = CreateWindowExW(0, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)), instance, nullptr);
    auto c = Find(control);
    if (!c) continue;
    MeasureOwnerDrawn(dialog, *c);
    // Looks at the control's own WS_VISIBLE bit; IsWindowVisible would answer FALSE here, since
    // the dialog is still hidden.
    if (!firstTab && (c->style & WS_TABSTOP) && !(c->style & WS_DISABLED) && (c->style & WS_VISIBLE)) firstTab = control;
  }
  for (HWND child : w->children) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(w->font), FALSE);
  // A nonzero answer asks for the focus on firstTab; zero means the procedure has placed the focus
  // itself. The procedure may have destroyed the control, so it is checked again.
  if (SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTab), param) && firstTab && IsWindow(firstTab))
    SetFocus(firstTab);
  if (!IsWindow(dialog)) return nullptr;
  if (modal || (t->style & WS_VISIBLE)) {
    auto again = Find(dialog);
    // A dialog already ended in WM_INITDIALOG must not appear. A modal one is otherwise shown even
    // if its template lacks WS_VISIBLE.
    if (again && !again->ended) ShowWindow(dialog, SW_SHOW);
  }
  return dialog;
}

}  // namespace

// wParam and lParam are kept as plain numbers. A pointer among them may no longer be valid when
// the log is read.
void LogMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> g(g_logLock);
  g_messages.push_back({window, message, wParam, lParam});
}

}  // namespace plat::ui

using namespace plat::ui;

HWND WINAPI CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  return MakeDialog(instance, name, parent, proc, param, false);
}

// Runs the steps of the next script in place of a message loop. The script is taken before the
// dialog is made, so a second dialog opened from WM_INITDIALOG or from a step gets the script
// after it. It is used up even if the dialog cannot be made.
INT_PTR WINAPI DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  std::vector<testing::DialogStep> steps;
  {
    std::lock_guard<std::mutex> g(g_logLock);
    if (!g_scripts.empty()) {
      steps = std::move(g_scripts.front());
      g_scripts.pop_front();
    }
  }
  HWND dialog = MakeDialog(instance, name, parent, proc, param, true);
  if (!dialog) return -1;
  // Looks the window up each time, since a step may have destroyed it.
  auto ended = [&] {
    auto w = Find(dialog);
    return !w || w->ended;
  };
  for (auto& step : steps) {
    if (ended()) break;
    step(dialog);
  }
  // Covers a script that leaves the dialog open, and a dialog with no script at all.
  if (!ended()) testing::PressEscape(dialog);
  INT_PTR result = -1;
  if (auto w = Find(dialog)) {
    if (w->ended) {
      result = w->result;
    } else {
      // The lock ends with this block, before DestroyWindow, whose messages are logged under the
      // same lock.
      std::lock_guard<std::mutex> g(g_logLock);
      ++g_unended;
    }
    DestroyWindow(dialog);
  }
  return result;
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
  auto w = Find(dialog);
  if (!w || !w->dialog) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Only marks and hides the dialog; the window and its controls can still be read until
  // DialogBoxParamW destroys it. A second call replaces the result.
  w->ended = true;
  w->result = result;
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

LRESULT WINAPI DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = Find(dialog);
  if (!w) return 0;
  LogMessage(dialog, message, wParam, lParam);
  if (w->dialogProc) {
    // Cleared for each message so that an answer left from an earlier one is not returned.
    w->msgResult = 0;
    const INT_PTR handled = w->dialogProc(dialog, message, wParam, lParam);
    // These answers are the procedure's own result; others come from DWL_MSGRESULT.
    const bool direct = message == WM_INITDIALOG;
    // If the procedure sets DWL_MSGRESULT to 5 and returns TRUE, the sender gets 5; if it sets
    // nothing, 0. WM_INITDIALOG passes the return value itself, which MakeDialog needs for the
    // focus. The window is looked up again because the procedure may have destroyed it.
    if (handled) return direct ? handled : (Find(dialog) ? Find(dialog)->msgResult : 0);
    if (!Find(dialog)) return 0;
  }
  switch (message) {
    case WM_NEXTDLGCTL: {
      // wParam is a window only when lParam is nonzero. Otherwise it is a direction, which is not
      // used here.
      HWND target = lParam ? reinterpret_cast<HWND>(wParam) : nullptr;
      if (!target) {  // next or previous tab stop: the first other enabled control
        for (HWND child : w->children)
          if (child != GetFocus() && IsWindowEnabled(child) && IsWindowVisible(child)) {
            target = child;
            break;
          }
      }
      if (target) SetFocus(target);
      return 0;
    }
    case WM_CLOSE:
      // Closing is turned into the Cancel command, so the dialog procedure decides whether to end.
      // lParam is null when there is no Cancel button.
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    // Nothing needs erasing, as WM_PAINT fills the whole client area.
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT:
      return PaintWindow(dialog, [&](HDC dc) {
        RECT r;
        GetClientRect(dialog, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      });
    default: return DefWindowProcW(dialog, message, wParam, lParam);
  }
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
  auto c = FindChild(dialog, id);
  return c ? c->handle : nullptr;
}

int WINAPI GetDlgCtrlID(HWND window) {
  auto w = Find(window);
  return w && (w->style & WS_CHILD) ? w->id : 0;
}

// A missing control answers 0, the same as a control that answers 0, so IsDlgButtonChecked reports
// it as unchecked.
LRESULT WINAPI SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessageW(control, message, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SetWindowTextW(control, text) : FALSE;
}

UINT WINAPI GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) {
    // Leaves an empty string, so the caller does not read old buffer contents when the control is
    // missing.
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(control, buffer, size));
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return FALSE;
  SendMessageW(control, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

namespace plat::ui::testing {

// Scripts are used in the order they are queued, one for each modal dialog. An empty list is a
// script too: that dialog gets only the Escape.
void ScriptNextDialog(std::vector<DialogStep> steps) {
  std::lock_guard<std::mutex> g(g_logLock);
  g_scripts.push_back(std::move(steps));
}

unsigned UnendedDialogs() {
  std::lock_guard<std::mutex> g(g_logLock);
  return g_unended;
}

// Returns a copy made under the lock, so the caller can walk it while more messages arrive.
std::vector<Message> MessageLog() {
  std::lock_guard<std::mutex> g(g_logLock);
  return g_messages;
}

void ClearMessageLog() {
  std::lock_guard<std::mutex> g(g_logLock);
  g_messages.clear();
}

}  // namespace plat::ui::testing
