// Windows: creation and destruction, window words and subclassing, visibility, enabling, focus,
// text, rectangles and the Z order, the foreground window, and message delivery (on the
// window's own thread when another thread with a message loop made it).
#include "window_table.h"

#include <win/error.h>
#include <win/sync.h>
#include <win/text.h>
#include <plat/ui_testing.h>

#include <algorithm>
#include <utility>
#include <map>
#include <mutex>

namespace plat::ui {
namespace {

// Guards the table and g_next. It is not recursive, and Find takes it, so no code may call Find,
// or anything that uses Find, while holding it.
std::mutex g_lock;
std::map<uintptr_t, std::shared_ptr<Window>>& Table() {
  // Made on first use, so it is ready for any initializer that needs it, and not deleted, so
  // windows can still be looked up while the process exits.
  static std::map<uintptr_t, std::shared_ptr<Window>>& table = *new std::map<uintptr_t, std::shared_ptr<Window>>();
  return table;
}
// The next handle value, raised by 4 under g_lock for each window and never lowered: 0x20000,
// 0x20004, 0x20008.
uintptr_t g_next = 0x20000;
thread_local HWND g_focus = nullptr;  // each thread has its own keyboard focus
DWORD g_messagePos = 0;
// Where both locks are needed this one is taken first, as in SetForegroundWindow, which calls Find
// under it. Taking it while holding g_lock could deadlock.
std::mutex g_recordsLock;  // guards the foreground window and the two logs below
HWND g_foreground = nullptr;
HWND g_desktop = nullptr;
std::vector<testing::ForegroundCall>& g_foregroundCalls = *new std::vector<testing::ForegroundCall>();
std::vector<testing::WindowRecord>& g_destroyed = *new std::vector<testing::WindowRecord>();
constexpr LONG kScreenWidth = 1920, kScreenHeight = 1080;

// Copies the window's state into a plain record that outlives it. The rectangle and visibility are
// asked for by handle, so the window must still be in the table.
testing::WindowRecord Record(const Window& w) {
  testing::WindowRecord r;
  r.handle = w.handle;
  r.thread = w.thread;
  r.className = w.className;
  r.title = w.text;
  r.style = w.style;
  r.exStyle = w.exStyle;
  GetWindowRect(w.handle, &r.rect);
  r.visible = IsWindowVisible(w.handle) != FALSE;
  // Direct children only, with their rectangles left in the parent's client coordinates. A handle
  // that no longer resolves is left out.
  for (HWND child : w.children)
    if (auto c = Find(child)) r.children.push_back({c->id, c->className, c->style, c->text, c->rect});
  return r;
}

struct StandardClass {
  const char16_t* name;
  WNDPROC proc;
};
// Names stand in upper case because CreateWindowExW raises the requested name before it compares.
const StandardClass kClasses[] = {
    {u"BUTTON", &ButtonProc},
    {u"STATIC", &StaticProc},
    {u"COMBOBOX", &ComboProc},
    {u"SYSLISTVIEW32", &ListViewProc},
    {u"SYSHEADER32", &HeaderProc},
    {u"SYSANIMATE32", &AnimateProc},
};

}  // namespace

// The shared pointer keeps the record alive after the lock is released, even if the window is
// destroyed meanwhile. Code that sends a message and then goes on may therefore hold the record of
// a window no longer in the table. A null handle finds nothing.
std::shared_ptr<Window> Find(HWND window) {
  std::lock_guard<std::mutex> g(g_lock);
  auto it = Table().find(reinterpret_cast<uintptr_t>(window));
  return it == Table().end() ? nullptr : it->second;
}

// Looks through direct children in the order they were created and does not go down into theirs.
std::shared_ptr<Window> FindChild(HWND dialog, int id) {
  auto w = Find(dialog);
  if (!w) return nullptr;
  for (HWND child : w->children)
    if (auto c = Find(child); c && c->id == id) return c;
  return nullptr;
}

// Climbs only through WS_CHILD windows, so a popup created with a parent counts as its own
// top-level window. If a parent has gone, the climb ends at the last window found.
std::shared_ptr<Window> TopLevel(HWND window) {
  auto w = Find(window);
  while (w && w->parent && (w->style & WS_CHILD)) {
    auto p = Find(w->parent);
    if (!p) break;
    w = p;
  }
  return w;
}

// WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared.
// Testing for any bit would give a merely bordered window a caption.
int CaptionHeight(const Window& w) { return (w.style & WS_CAPTION) == WS_CAPTION ? 22 : 0; }
int FrameWidth(const Window& w) { return (w.style & (WS_BORDER | WS_DLGFRAME | DS_MODALFRAME)) ? 3 : 0; }

// Works upwards by recursion: a child adds its own position to its parent's client corner. A
// captioned top-level window of 200 by 100 has the client {3,25,197,97}, and a frameless child at
// {10,10,60,30} in it comes to {13,35,63,55}.
RECT ClientInTopLevel(const Window& w) {
  // Offset of the window's client area from its top-level window's top left.
  int x = FrameWidth(w), y = FrameWidth(w) + CaptionHeight(w);
  const int width = w.rect.right - w.rect.left - 2 * FrameWidth(w);
  const int height = w.rect.bottom - w.rect.top - 2 * FrameWidth(w) - CaptionHeight(w);
  if (w.style & WS_CHILD) {
    auto parent = Find(w.parent);
    RECT p = parent ? ClientInTopLevel(*parent) : RECT{0, 0, 0, 0};
    x = p.left + w.rect.left + FrameWidth(w);
    y = p.top + w.rect.top + FrameWidth(w);
  }
  // A window smaller than its own frame gets an empty client area and not a negative one.
  return {x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

void SetCurrentMessagePos(POINT screen) {
  // Packed with x in the low word and y in the high word, each cut to 16 bits. A negative
  // coordinate survives if the reader takes the words as signed, as GET_X_LPARAM does.
  g_messagePos = static_cast<DWORD>(MAKELONG(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
}

}  // namespace plat::ui

using namespace plat::ui;

HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  // The class has to be given by name; an atom, which is a small number in place of a pointer, is
  // refused.
  if (!className || IS_INTRESOURCE(className)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::shared_ptr<Window> parentWindow;
  // A parent is optional, but one that is given must exist. The record found here is used again
  // below for the font and the list of children.
  if (parent && !(parentWindow = Find(parent))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  EnsureQueue();
  auto w = std::make_shared<Window>();
  w->thread = GetCurrentThreadId();
  w->className = className;
  // Only the letters a to z are raised, which makes standard class names match in any case:
  // "Button" becomes "BUTTON". GetClassNameW later reports this raised form.
  for (char16_t& c : w->className)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  // A class name that is not in the table is no error; such a window simply runs on the default
  // procedure.
  w->proc = &DefWindowProcW;
  for (const StandardClass& c : kClasses)
    if (w->className == c.name) w->proc = c.proc;
  w->style = style;
  w->exStyle = exStyle;
  w->parent = parent;
  w->instance = instance;
  // The argument is an id only for a child window; for any other window it would be a menu, so the
  // id stays 0.
  w->id = (style & WS_CHILD) ? static_cast<int>(reinterpret_cast<uintptr_t>(menuOrId)) : 0;
  w->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
  if (title) w->text = title;
  if (parentWindow) w->font = parentWindow->font;
  {
    // The record is filled in before it enters the table, because from then on other threads can
    // find it. The handle is drawn and entered under one hold of the lock, so no two windows share
    // one.
    std::lock_guard<std::mutex> g(g_lock);
    w->handle = reinterpret_cast<HWND>(g_next);
    g_next += 4;
    Table()[reinterpret_cast<uintptr_t>(w->handle)] = w;
  }
  // Joined before WM_CREATE is sent, so the handler can already reach its window through the
  // parent. Only WS_CHILD windows enter this list, which painting and destruction walk.
  if (parentWindow && (style & WS_CHILD)) parentWindow->children.push_back(w->handle);
  // The caller's param travels as lParam itself, not inside a CREATESTRUCT. A handler that returns
  // -1 cancels the creation, and the window is then taken down in the usual way, with its
  // WM_DESTROY and WM_NCDESTROY.
  if (SendMessageW(w->handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(param)) == -1) {
    DestroyWindow(w->handle);
    return nullptr;
  }
  return w->handle;
}

BOOL WINAPI DestroyWindow(HWND window) {
  auto w = Find(window);
  // The flag makes a second call fail, for instance one made by the window's own WM_DESTROY
  // handler, so the teardown runs once.
  if (!w || w->destroying) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  w->destroying = true;
  if (!(w->style & WS_CHILD)) {
    // Taken before WM_DESTROY goes out, while the text and the children are still there to be
    // recorded.
    testing::WindowRecord last = Record(*w);
    std::lock_guard<std::mutex> g(g_recordsLock);
    g_destroyed.push_back(std::move(last));
    if (g_foreground == window) g_foreground = nullptr;
  }
  // The window hears WM_DESTROY while its children still exist and WM_NCDESTROY once they have
  // been destroyed.
  SendMessageW(window, WM_DESTROY, 0, 0);
  // Runs over a copy, because each child erases itself from this window's list as it goes.
  for (HWND child : std::vector<HWND>(w->children)) DestroyWindow(child);
  SendMessageW(window, WM_NCDESTROY, 0, 0);
  if (auto parent = Find(w->parent)) std::erase(parent->children, window);
  if (g_focus == window) g_focus = nullptr;
  if (w->surface) DeleteObject(w->surface);
  // Leaving the table comes last, since the messages above reach the window by looking up its
  // handle. From here on the handle is invalid for good.
  std::lock_guard<std::mutex> g(g_lock);
  Table().erase(reinterpret_cast<uintptr_t>(window));
  return TRUE;
}

BOOL WINAPI IsWindow(HWND window) { return Find(window) ? TRUE : FALSE; }

// Calls the procedure directly for a window of the calling thread and goes through RunOnThread for
// another thread's window. Where that thread has no live message loop, RunOnThread returns false
// and the procedure runs here.
LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = Find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (w->thread != GetCurrentThreadId()) {
    LRESULT result = 0;
    // The window is looked up again when the call gets its turn, because it may have been
    // destroyed while the call waited; the result is then 0. The procedure is read at that moment
    // too, so a subclass installed meanwhile is the one called.
    if (RunOnThread(w->thread, [&] { result = Find(window) ? w->proc(window, message, wParam, lParam) : 0; }))
      return result;
  }
  return w->proc(window, message, wParam, lParam);
}

LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : 0;
}

// Holds the window's text and font and answers the messages that read and set them. It is also the
// whole procedure of windows whose class is not a standard one.
LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = Find(window);
  if (!w) return 0;
  switch (message) {
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"";
      return TRUE;
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_GETTEXT: {
      // The size in wParam includes the terminator, and zero is turned away first because the
      // wParam - 1 below would wrap. With room for 4 and the text "Hello" the result is 3.
      if (wParam == 0 || !lParam) return 0;
      win::StrCopy(reinterpret_cast<LPWSTR>(lParam), wParam, w->text.c_str());
      return static_cast<LRESULT>(std::min<size_t>(w->text.size(), wParam - 1));
    }
    case WM_SETFONT: w->font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
    // The point comes in screen coordinates. Outside the window is HTNOWHERE, then the caption and
    // the client area are tried, and what remains inside is the frame.
    case WM_NCHITTEST: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT r;
      GetWindowRect(window, &r);
      if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) return HTNOWHERE;
      const int top = r.top + FrameWidth(*w);
      if (CaptionHeight(*w) && p.y >= top && p.y < top + CaptionHeight(*w)) return HTCAPTION;
      RECT client = ClientInTopLevel(*w);
      auto top_level = TopLevel(window);
      // ClientInTopLevel counts from the top-level window's corner, so that window's screen
      // position is added before comparing with the point.
      const int ox = top_level ? top_level->rect.left : 0, oy = top_level ? top_level->rect.top : 0;
      if (p.x >= client.left + ox && p.x < client.right + ox && p.y >= client.top + oy && p.y < client.bottom + oy)
        return HTCLIENT;
      return HTBORDER;
    }
    case WM_PAINT: return PaintWindow(window, [](HDC) {});
    case WM_CLOSE: DestroyWindow(window); return 0;
    default: return 0;
  }
}

LONG WINAPI GetWindowLongW(HWND window, int index) {
  auto w = Find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWL_WNDPROC: return static_cast<LONG>(reinterpret_cast<uintptr_t>(w->proc));
    case GWL_HINSTANCE: return static_cast<LONG>(reinterpret_cast<uintptr_t>(w->instance));
    case GWL_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_USERDATA: return w->userData;
  }
  // The DWL_ words exist for dialogs only. For another window these indices fall through to
  // ERROR_INVALID_INDEX.
  if (w->dialog) {
    switch (index) {
      case DWL_MSGRESULT: return w->msgResult;
      case DWL_DLGPROC: return static_cast<LONG>(reinterpret_cast<uintptr_t>(w->dialogProc));
      case DWL_USER: return w->dialogUser;
    }
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

LONG WINAPI SetWindowLongW(HWND window, int index, LONG value) {
  auto w = Find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  auto swap = [&](auto& field, auto v) {
    LONG old = static_cast<LONG>(reinterpret_cast<uintptr_t>(field));
    field = v;
    return old;
  };
  switch (index) {
    case GWL_WNDPROC:
      // A null procedure is refused and the old one stays, because SendMessageW calls the field
      // without testing it.
      if (!value) return 0;
      return swap(w->proc, reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(value)));
    case GWL_ID: return std::exchange(w->id, value);
    // The style is stored as given and no message is sent. Changing WS_VISIBLE or WS_DISABLED this
    // way takes effect at once but skips the WM_SHOWWINDOW or WM_ENABLE that ShowWindow and
    // EnableWindow send.
    case GWL_STYLE: return static_cast<LONG>(std::exchange(w->style, static_cast<DWORD>(value)));
    case GWL_EXSTYLE: return static_cast<LONG>(std::exchange(w->exStyle, static_cast<DWORD>(value)));
    case GWL_USERDATA: return std::exchange(w->userData, value);
  }
  if (w->dialog) {
    switch (index) {
      case DWL_MSGRESULT: return std::exchange(w->msgResult, value);
      case DWL_DLGPROC: return swap(w->dialogProc, reinterpret_cast<DLGPROC>(static_cast<uintptr_t>(value)));
      case DWL_USER: return std::exchange(w->dialogUser, value);
    }
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

BOOL WINAPI ShowWindow(HWND window, int command) {
  auto w = Find(window);
  if (!w) return FALSE;
  const bool was = (w->style & WS_VISIBLE) != 0;
  // Every command but SW_HIDE just shows the window; minimizing and maximizing are not told apart.
  const bool show = command != SW_HIDE;
  if (show) w->style |= WS_VISIBLE;
  else w->style &= ~WS_VISIBLE;
  // Sent only on a real change, after the style is updated, so a handler that asks already sees
  // the new state. The return value is the state before the call.
  if (was != show) SendMessageW(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  return was ? TRUE : FALSE;
}

// A window counts as visible only if it and every ancestor up to its top-level window have
// WS_VISIBLE, so a shown child of a hidden dialog gives FALSE.
BOOL WINAPI IsWindowVisible(HWND window) {
  for (auto w = Find(window); w; w = (w->style & WS_CHILD) ? Find(w->parent) : nullptr)
    if (!(w->style & WS_VISIBLE)) return FALSE;
  // The loop also ends without a verdict for a handle that finds nothing, so existence is checked
  // once more.
  return Find(window) ? TRUE : FALSE;
}

BOOL WINAPI EnableWindow(HWND window, BOOL enable) {
  auto w = Find(window);
  if (!w) return FALSE;
  const bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable) w->style &= ~WS_DISABLED;
  else w->style |= WS_DISABLED;
  // Both sides say "disabled", before and after. Disabling a window that is already disabled
  // compares true with true and sends nothing.
  if (wasDisabled != !enable) SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  // A disabled window does not keep the focus. g_focus belongs to the calling thread, so only that
  // thread's focus is dropped here.
  if (!enable && g_focus == window) SetFocus(nullptr);
  return wasDisabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND window) {
  auto w = Find(window);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND WINAPI SetFocus(HWND window) {
  if (window && !Find(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HWND old = g_focus;
  if (old == window) return old;
  // Set before either message goes out, so the handlers of WM_KILLFOCUS and WM_SETFOCUS both see
  // the new focus in GetFocus. The loser is told first, and only if it still exists.
  g_focus = window;
  if (old && Find(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (window) SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

// The stored handle can outlast its window, because DestroyWindow clears only the focus of the
// thread that calls it. A dead handle is reported as no focus.
HWND WINAPI GetFocus() { return Find(g_focus) ? g_focus : nullptr; }

HWND WINAPI GetParent(HWND window) {
  auto w = Find(window);
  return w ? w->parent : nullptr;
}

// Siblings follow the order of the parent's list, which is the order of creation. Only the first
// child and the next sibling can be asked for, and a window without WS_CHILD has no next sibling
// here.
HWND WINAPI GetWindow(HWND window, UINT relation) {
  auto w = Find(window);
  if (!w) return nullptr;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (relation != GW_HWNDNEXT) return nullptr;
  auto parent = Find(w->parent);
  if (!parent || !(w->style & WS_CHILD)) return nullptr;
  auto it = std::find(parent->children.begin(), parent->children.end(), window);
  // The end is tested before it + 1 is formed, and the last child has no successor, so it gives
  // null.
  return it == parent->children.end() || it + 1 == parent->children.end() ? nullptr : *(it + 1);
}

int WINAPI GetClassNameW(HWND window, LPWSTR buffer, int size) {
  auto w = Find(window);
  if (!w || !buffer || size <= 0) return 0;
  win::StrCopy(buffer, static_cast<size_t>(size), w->className.c_str());
  // Returns the length without the terminator, cut to the buffer: "BUTTON" into a buffer of 4
  // gives 3.
  return static_cast<int>(std::min<size_t>(w->className.size(), static_cast<size_t>(size) - 1));
}

// Low word 6, high word 13: the same numbers DialogUnitsToPixels works with, so the two have to
// change together.
LONG WINAPI GetDialogBaseUnits() { return MAKELONG(6, 13); }

BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text) {
  // Goes through WM_SETTEXT and does not touch the record, so the window's own procedure,
  // subclassed or not, handles the text on the owning thread.
  return Find(window) ? static_cast<BOOL>(SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text))) : FALSE;
}

int WINAPI GetWindowTextW(HWND window, LPWSTR buffer, int size) {
  if (size <= 0 || !buffer) return 0;
  return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

BOOL WINAPI GetClientRect(HWND window, RECT* rect) {
  auto w = Find(window);
  if (!w || !rect) return FALSE;
  // Only the size is taken from these coordinates; a client rectangle starts at (0,0).
  RECT c = ClientInTopLevel(*w);
  *rect = {0, 0, c.right - c.left, c.bottom - c.top};
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND window, RECT* rect) {
  auto w = Find(window);
  if (!w || !rect) return FALSE;
  auto top = TopLevel(window);
  // A top-level window's rectangle is already in screen coordinates. A child's is worked out from
  // its client area, widened by its frame and moved by the top-level window's position: with that
  // window at (100,100), a frameless client of {13,35,63,55} gives {113,135,163,155}.
  if (w == top) {
    *rect = w->rect;
    return TRUE;
  }
  RECT client = ClientInTopLevel(*w);
  const int f = FrameWidth(*w);
  *rect = {top->rect.left + client.left - f, top->rect.top + client.top - f, top->rect.left + client.right + f,
           top->rect.top + client.bottom + f};
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND window, POINT* point) {
  auto w = Find(window);
  auto top = TopLevel(window);
  if (!w || !point || !top) return FALSE;
  RECT client = ClientInTopLevel(*w);
  point->x += top->rect.left + client.left;
  point->y += top->rect.top + client.top;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND window, POINT* point) {
  // Finds where the client corner lies on the screen and subtracts it, which makes this the exact
  // inverse of ClientToScreen.
  POINT origin{0, 0};
  if (!point || !ClientToScreen(window, &origin)) return FALSE;
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

// Nothing is marked as dirty: a picture repaints every visible window from scratch, so this and
// UpdateWindow only report whether the window exists.
BOOL WINAPI InvalidateRect(HWND window, const RECT*, BOOL) { return Find(window) ? TRUE : FALSE; }
BOOL WINAPI UpdateWindow(HWND window) { return Find(window) ? TRUE : FALSE; }
DWORD WINAPI GetMessagePos() { return g_messagePos; }

BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  auto w = Find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const LONG oldWidth = w->rect.right - w->rect.left, oldHeight = w->rect.bottom - w->rect.top;
  // The move keeps the old size, and the resize that follows starts from the corner just set, so
  // either step can be left out through its flag. A top-level window's surface is not touched
  // here; SurfaceOf remakes it at the next paint.
  if (!(flags & SWP_NOMOVE)) w->rect = {x, y, x + oldWidth, y + oldHeight};
  if (!(flags & SWP_NOSIZE))
    w->rect = {w->rect.left, w->rect.top, w->rect.left + std::max(width, 0), w->rect.top + std::max(height, 0)};
  // Only the topmost style is recorded. The order of the children in the parent's list does not
  // change, whatever insertAfter names.
  if (!(flags & SWP_NOZORDER)) {
    if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    else if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
  }
  // Done through ShowWindow, so WM_SHOWWINDOW is sent only if the visibility changes. With both
  // flags set the window ends up hidden.
  if (flags & SWP_SHOWWINDOW) ShowWindow(window, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
  return TRUE;
}

BOOL WINAPI SetForegroundWindow(HWND window) {
  std::lock_guard<std::mutex> g(g_recordsLock);
  // Logged before the handle is checked, so the log also holds calls made with a window that does
  // not exist.
  g_foregroundCalls.push_back({window, GetCurrentThreadId()});
  if (!Find(window)) return FALSE;
  g_foreground = window;
  return TRUE;
}

HWND WINAPI GetForegroundWindow() {
  std::lock_guard<std::mutex> g(g_recordsLock);
  return Find(g_foreground) ? g_foreground : nullptr;
}

HWND WINAPI GetDesktopWindow() {
  std::lock_guard<std::mutex> records(g_recordsLock);
  // Made at the first request and kept from then on. It enters the table directly, without
  // WM_CREATE, and the testing functions below leave it out of their counts and lists. Holding
  // g_recordsLock throughout keeps two threads from making two desktops.
  if (!g_desktop) {
    auto w = std::make_shared<Window>();
    w->className = u"#32769";
    w->style = WS_POPUP | WS_VISIBLE;
    w->rect = {0, 0, kScreenWidth, kScreenHeight};
    w->proc = &DefWindowProcW;
    std::lock_guard<std::mutex> g(g_lock);
    w->handle = reinterpret_cast<HWND>(g_next);
    g_next += 4;
    Table()[reinterpret_cast<uintptr_t>(w->handle)] = w;
    g_desktop = w->handle;
  }
  return g_desktop;
}

DWORD WINAPI GetWindowThreadProcessId(HWND window, DWORD* processId) {
  auto w = Find(window);
  // An unknown window gives 0 for both the process and the thread.
  if (processId) *processId = w ? GetCurrentProcessId() : 0;
  return w ? w->thread : 0;
}

BOOL WINAPI InflateRect(RECT* rect, int dx, int dy) {
  if (!rect) return FALSE;
  // Each side moves by the full amount, so the width grows by twice dx. Negative amounts shrink:
  // {0,0,100,50} by -3 and -3 gives {3,3,97,47}.
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}

namespace plat::ui::testing {
unsigned LiveWindows() {
  std::lock_guard<std::mutex> g(g_lock);
  return static_cast<unsigned>(Table().size()) - (g_desktop ? 1u : 0u);
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> out;
  std::lock_guard<std::mutex> g(g_lock);
  // The map is ordered by handle and handles count up, so the windows come out oldest first.
  // Hidden ones are included.
  for (const auto& [handle, w] : Table())
    if (!(w->style & WS_CHILD) && w->handle != g_desktop) out.push_back(w->handle);
  return out;
}

WindowRecord Describe(HWND window) {
  auto w = Find(window);
  if (!w) return {};
  WindowRecord r;
  // Read on the owning thread, which alone changes the record, so the copy is not taken halfway
  // through a change. The window may be destroyed while the call waits, and an empty record is
  // then returned. If RunOnThread declines, the record is read here.
  if (!RunOnThread(w->thread, [&] { r = Find(window) ? Record(*w) : WindowRecord{}; })) r = Record(*w);
  return r;
}

std::vector<WindowRecord> DestroyedWindows() {
  std::lock_guard<std::mutex> g(g_recordsLock);
  return g_destroyed;
}

void ClearDestroyedWindows() {
  std::lock_guard<std::mutex> g(g_recordsLock);
  g_destroyed.clear();
}

std::vector<ForegroundCall> ForegroundCalls() {
  std::lock_guard<std::mutex> g(g_recordsLock);
  return g_foregroundCalls;
}

void ClearForegroundCalls() {
  std::lock_guard<std::mutex> g(g_recordsLock);
  g_foregroundCalls.clear();
}
void SetMessagePos(POINT screen) { SetCurrentMessagePos(screen); }
std::u16string WindowText(HWND window) {
  auto w = Find(window);
  return w ? w->text : std::u16string();
}
}  // namespace plat::ui::testing
