// The windows of the layer: one record per window, kept in a table by handle. Handles count up
// and are never reused, so a destroyed window's handle stays invalid. A window belongs to the
// thread that made it, which alone changes its record; another thread reaches it through
// messages, which run on the owning thread when it has a message loop (messages.cpp). The
// table's lock only guards the map itself.
#pragma once

#include <win/user.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat::ui {

struct ComboItem {
  std::u16string text;
  ULONG_PTR data = 0;
};

struct Window {
  HWND handle = nullptr;
  DWORD thread = 0;  // the thread that made the window
  std::u16string className;  // upper case for the standard classes
  DWORD style = 0;
  DWORD exStyle = 0;
  int id = 0;
  HWND parent = nullptr;
  HINSTANCE instance = nullptr;
  RECT rect{};  // parent's client coordinates (screen coordinates for a top-level window)
  std::u16string text;
  WNDPROC proc = nullptr;
  LONG userData = 0;
  std::vector<HWND> children;
  HFONT font = nullptr;
  bool destroying = false;

  // Dialogs.
  bool dialog = false;
  DLGPROC dialogProc = nullptr;
  LONG msgResult = 0;
  LONG dialogUser = 0;
  bool ended = false;
  INT_PTR result = 0;

  // Controls.
  UINT check = BST_UNCHECKED;
  std::vector<ComboItem> items;
  int selection = -1;
  UINT itemHeight = 16;
  UINT fieldHeight = 16;
  bool extendedUi = false;
  HICON icon = nullptr;
  bool dropped = false;  // a combo box's list is shown (CB_SHOWDROPDOWN)

  // A top-level window's surface (pictures).
  HBITMAP surface = nullptr;
  // State of the common controls (list view, header), owned by their class procedures.
  std::shared_ptr<void> controlData;
};

std::shared_ptr<Window> Find(HWND window);
// A control of a dialog by id (the first child with that id).
std::shared_ptr<Window> FindChild(HWND dialog, int id);
// The top-level window of a window.
std::shared_ptr<Window> TopLevel(HWND window);
// The client rectangle of a window in its top-level window's pixel coordinates.
RECT ClientInTopLevel(const Window& w);
// Height of the caption band and width of the frame of a window with those styles.
int CaptionHeight(const Window& w);
int FrameWidth(const Window& w);

// Window procedures of the standard classes.
LRESULT WINAPI ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI ComboProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI HeaderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A private copy of an icon at another size (DestroyIcon frees it).
HICON CopyIconScaled(HICON icon, int width, int height);
// Paints the shown list of a dropped combo box below its field; `dc` draws in the combo's client
// coordinates, clipped to its top-level window only, so the list lies over the controls below.
void PaintDroppedList(Window& w, HDC dc);
// Sends WM_DRAWITEM for an owner-drawn control to its parent, with the control's font selected.
void DrawOwnedItem(const Window& w, HDC dc, UINT type, UINT itemId, UINT state, ULONG_PTR data, RECT item,
                   bool controlFocus = true);

// Runs `call` on `thread` when that is another thread with a live message loop (waiting, and
// running the messages sent to this thread meanwhile, until it has run) and returns true; false
// when the call is to run on the caller's thread.
bool RunOnThread(DWORD thread, const std::function<void()>& call);
// Makes sure the calling thread has a queue (before its first window).
void EnsureQueue();

LRESULT WINAPI AnimateProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
struct AnimationFrames {
  DWORD frames;
};
std::optional<AnimationFrames> FindAnimationResource(HINSTANCE module, int id);

// Records a message sent to a dialog window.
void LogMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void SetCurrentMessagePos(POINT screen);

// Runs `paint(dc)` between BeginPaint and EndPaint: the body of a class's WM_PAINT.
template <typename Fn>
LRESULT PaintWindow(HWND window, Fn paint) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  paint(dc);
  EndPaint(window, &ps);
  return 0;
}

// Text drawing with the window's font (DrawTextW's single line).
void DrawLabel(HDC dc, HWND window, const std::u16string& text, RECT box, UINT format, COLORREF colour);

}  // namespace plat::ui
