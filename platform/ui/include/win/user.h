// USER: windows, messages, dialogs made from templates, the standard controls (buttons, static
// controls, combo boxes), icons, window contexts and help calls.
//
// The layer has no screen: windows exist, receive messages and keep their state exactly as
// callers expect, and paint into a surface per top-level window when a picture is asked for
// (plat/ui_testing.h). Messages are delivered synchronously on the caller's thread; a modal
// dialog plays the script its test gave it instead of waiting for a user.
#pragma once

#include <win/gdi_drawing.h>
#include <win/types.h>

#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_INDEX 1413L
#define ERROR_INVALID_THREAD_ID 1444L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L

using WNDPROC = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR(WINAPI*)(HWND, UINT, WPARAM, LPARAM);

#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))

// Messages.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_NEXTDLGCTL 0x0028
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_CONTEXTMENU 0x007B
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCHITTEST 0x0084
#define WM_KEYDOWN 0x0100
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_LBUTTONDOWN 0x0201
#define WM_USER 0x0400

#define WA_INACTIVE 0
#define WA_ACTIVE 1

// WM_NCHITTEST answers.
#define HTERROR (-2)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTBORDER 18

// Window styles.
#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_DLGFRAME 0x00400000u
#define WS_VSCROLL 0x00200000u
#define WS_SYSMENU 0x00080000u
#define WS_GROUP 0x00020000u
#define WS_TABSTOP 0x00010000u
#define WS_EX_TOPMOST 0x00000008u
#define WS_EX_TOOLWINDOW 0x00000080u
#define WS_EX_CLIENTEDGE 0x00000200u
#define WS_EX_APPWINDOW 0x00040000u
#define DS_MODALFRAME 0x80u
#define DS_SETFONT 0x40u
#define DS_CONTROL 0x0400u

// GetWindow.
#define GW_HWNDNEXT 2
#define GW_CHILD 5

// Window words.
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8

// ShowWindow.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_SHOWNA 8

// SetWindowPos.
#define HWND_TOP (reinterpret_cast<HWND>(0))
#define HWND_BOTTOM (reinterpret_cast<HWND>(1))
#define HWND_TOPMOST (reinterpret_cast<HWND>(-1))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(-2))
#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_NOACTIVATE 0x0010u
#define SWP_SHOWWINDOW 0x0040u
#define SWP_HIDEWINDOW 0x0080u

// Message queues.
#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u
#define QS_KEY 0x0001u
#define QS_MOUSEMOVE 0x0002u
#define QS_MOUSEBUTTON 0x0004u
#define QS_POSTMESSAGE 0x0008u
#define QS_TIMER 0x0010u
#define QS_PAINT 0x0020u
#define QS_SENDMESSAGE 0x0040u
#define QS_HOTKEY 0x0080u
#define QS_ALLPOSTMESSAGE 0x0100u
#define QS_ALLINPUT 0x04FFu

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
static_assert(sizeof(MSG) == 28);

// Dialog box command ids.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDHELP 9

// Buttons.
#define BS_PUSHBUTTON 0x0u
#define BS_DEFPUSHBUTTON 0x1u
#define BS_CHECKBOX 0x2u
#define BS_AUTOCHECKBOX 0x3u
#define BS_RADIOBUTTON 0x4u
#define BS_GROUPBOX 0x7u
#define BS_AUTORADIOBUTTON 0x9u
#define BS_OWNERDRAW 0xBu
#define BS_TYPEMASK 0xFu
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_CLICK 0x00F5
#define BST_UNCHECKED 0
#define BST_CHECKED 1
#define BN_CLICKED 0

// Static controls.
#define SS_LEFT 0x0u
#define SS_CENTER 0x1u
#define SS_RIGHT 0x2u
#define SS_ICON 0x3u
#define SS_OWNERDRAW 0xDu
#define SS_BITMAP 0xEu
#define SS_TYPEMASK 0x1Fu
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171

// Combo boxes.
#define CBS_SIMPLE 0x1u
#define CBS_DROPDOWN 0x2u
#define CBS_DROPDOWNLIST 0x3u
#define CBS_OWNERDRAWFIXED 0x10u
#define CBS_OWNERDRAWVARIABLE 0x20u
#define CBS_HASSTRINGS 0x200u
#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_SETEXTENDEDUI 0x0155
#define CB_GETEXTENDEDUI 0x0156
#define CBN_SELCHANGE 1
#define CBN_SELENDOK 9

// Owner-drawn controls.
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODA_DRAWENTIRE 0x1u
#define ODA_SELECT 0x2u
#define ODA_FOCUS 0x4u
#define ODS_SELECTED 0x1u
#define ODS_GRAYED 0x2u
#define ODS_DISABLED 0x4u
#define ODS_CHECKED 0x8u
#define ODS_FOCUS 0x10u
#define ODS_COMBOBOXEDIT 0x1000u

struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
};
static_assert(sizeof(DRAWITEMSTRUCT) == 48);

struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
};
static_assert(sizeof(MEASUREITEMSTRUCT) == 24);

#define HELPINFO_WINDOW 0x0001
struct HELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
};
static_assert(sizeof(HELPINFO) == 28);

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
static_assert(sizeof(PAINTSTRUCT) == 64);

// Icons.
#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDI_HAND MAKEINTRESOURCEW(32513)
#define IDI_QUESTION MAKEINTRESOURCEW(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEW(32515)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ASTERISK MAKEINTRESOURCEW(32516)
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define LR_DEFAULTCOLOR 0x0u
#define LR_SHARED 0x8000u
#define DI_MASK 0x1u
#define DI_IMAGE 0x2u
#define DI_NORMAL 0x3u

// DrawTextW.
#define DT_LEFT 0x0u
#define DT_CENTER 0x1u
#define DT_RIGHT 0x2u
#define DT_VCENTER 0x4u
#define DT_SINGLELINE 0x20u
#define DT_NOCLIP 0x100u
#define DT_NOPREFIX 0x800u

extern "C" {
PLATAPI HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y,
                                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                                    LPVOID param);
PLATAPI BOOL WINAPI DestroyWindow(HWND window);
PLATAPI BOOL WINAPI IsWindow(HWND window);
PLATAPI LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLATAPI LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLATAPI LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
PLATAPI LONG WINAPI GetWindowLongW(HWND window, int index);
PLATAPI LONG WINAPI SetWindowLongW(HWND window, int index, LONG value);
// Returns nonzero when the window itself was visible before the call.
PLATAPI BOOL WINAPI ShowWindow(HWND window, int command);
// Visible when the window and every ancestor are.
PLATAPI BOOL WINAPI IsWindowVisible(HWND window);
// Returns nonzero when the window was disabled before the call.
PLATAPI BOOL WINAPI EnableWindow(HWND window, BOOL enable);
PLATAPI BOOL WINAPI IsWindowEnabled(HWND window);
PLATAPI HWND WINAPI SetFocus(HWND window);
PLATAPI HWND WINAPI GetFocus();
PLATAPI HWND WINAPI GetParent(HWND window);
// The first child (GW_CHILD) or the next sibling (GW_HWNDNEXT), in creation order.
PLATAPI HWND WINAPI GetWindow(HWND window, UINT relation);
// The class name as the window was made; the standard classes answer it in upper case.
PLATAPI int WINAPI GetClassNameW(HWND window, LPWSTR buffer, int size);
// The dialog font's base units in pixels: width in the low word, height in the high word.
PLATAPI LONG WINAPI GetDialogBaseUnits();
PLATAPI BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text);
PLATAPI int WINAPI GetWindowTextW(HWND window, LPWSTR buffer, int size);
PLATAPI BOOL WINAPI GetClientRect(HWND window, RECT* rect);
PLATAPI BOOL WINAPI GetWindowRect(HWND window, RECT* rect);
PLATAPI BOOL WINAPI ScreenToClient(HWND window, POINT* point);
PLATAPI BOOL WINAPI ClientToScreen(HWND window, POINT* point);
PLATAPI BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase);
PLATAPI BOOL WINAPI UpdateWindow(HWND window);
// The screen position of the message being handled (as the test driver placed it).
PLATAPI DWORD WINAPI GetMessagePos();

// Moves, sizes and places a window in the Z order (HWND_TOPMOST sets WS_EX_TOPMOST,
// HWND_NOTOPMOST clears it); the SWP_* flags leave out what is not to change.
PLATAPI BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// The foreground window is one for the whole layer; every call is recorded (plat/ui_testing.h).
PLATAPI BOOL WINAPI SetForegroundWindow(HWND window);
PLATAPI HWND WINAPI GetForegroundWindow();
// The desktop: a window covering the layer's screen of 1920 × 1080 pixels.
PLATAPI HWND WINAPI GetDesktopWindow();
// The thread that made the window (0 for an invalid one).
PLATAPI DWORD WINAPI GetWindowThreadProcessId(HWND window, DWORD* processId);

// Posts to the queue of the window's thread (a null window: the calling thread's own queue).
PLATAPI BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the messages other threads sent to this thread's windows, then takes the first posted
// message for `window` (null: any) within the range (0, 0: every message).
PLATAPI BOOL WINAPI PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove);
// The layer has no keyboard: nothing to translate.
PLATAPI BOOL WINAPI TranslateMessage(const MSG* message);
PLATAPI LRESULT WINAPI DispatchMessageW(const MSG* message);
// Waits for the handles (see WaitForMultipleObjects) or for input of the `wake` kinds in the
// calling thread's queue (WAIT_OBJECT_0 + count), blocking in between.
PLATAPI DWORD WINAPI MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                               DWORD wake);

PLATAPI HWND WINAPI CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc,
                                       LPARAM param);
PLATAPI INT_PTR WINAPI DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc,
                                       LPARAM param);
PLATAPI BOOL WINAPI EndDialog(HWND dialog, INT_PTR result);
PLATAPI LRESULT WINAPI DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLATAPI HWND WINAPI GetDlgItem(HWND dialog, int id);
PLATAPI int WINAPI GetDlgCtrlID(HWND window);
PLATAPI LRESULT WINAPI SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
PLATAPI BOOL WINAPI SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
PLATAPI UINT WINAPI GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size);
PLATAPI BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check);
PLATAPI UINT WINAPI IsDlgButtonChecked(HWND dialog, int id);

PLATAPI HDC WINAPI GetDC(HWND window);
PLATAPI int WINAPI ReleaseDC(HWND window, HDC dc);
PLATAPI HDC WINAPI BeginPaint(HWND window, PAINTSTRUCT* paint);
PLATAPI BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint);
PLATAPI int WINAPI DrawTextW(HDC dc, LPCWSTR text, int length, RECT* rect, UINT format);
PLATAPI BOOL WINAPI InflateRect(RECT* rect, int dx, int dy);

PLATAPI HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name);
PLATAPI HANDLE WINAPI LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
PLATAPI HBITMAP WINAPI LoadBitmapW(HINSTANCE instance, LPCWSTR name);
// Destroying a shared icon (the system's, or loaded with LR_SHARED) changes nothing.
PLATAPI BOOL WINAPI DestroyIcon(HICON icon);
PLATAPI BOOL WINAPI DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flicker,
                               UINT flags);
}
