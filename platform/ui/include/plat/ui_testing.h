// Test side of the windowing layer: a driver that acts as the user would (selecting combo items,
// clicking, asking for help on a caption or a control), a script for modal dialogs, queries of
// control state, logs of messages and help calls, pictures of windows, and live-object counts.
#pragma once

#include <win/user.h>

#include <functional>
#include <string>
#include <vector>

namespace plat::ui::testing {

// Selects item `index` of a combo box as a user would: CB_SETCURSEL, then CBN_SELCHANGE and
// CBN_SELENDOK to its parent.
PLATAPI void SelectCombo(HWND dialog, int id, int index);
// Clicks a button: auto check boxes toggle, auto radio buttons clear their group and check
// themselves, then BN_CLICKED goes to the parent (the state is set first).
PLATAPI void Click(HWND dialog, int id);
// Sends IDCANCEL as the Escape key does.
PLATAPI void PressEscape(HWND dialog);

enum class HelpWay { Button, F1, ContextMenu };
enum class HelpPlace { Caption, Client };
// Asks for help on a control (0: the dialog itself), the message position placed on the
// dialog's caption band or on the control.
PLATAPI void AskHelp(HWND dialog, int id, HelpWay way, HelpPlace place);
PLATAPI void SetMessagePos(POINT screen);

// Steps a modal dialog plays, in order, once it has been made; each takes the dialog. A dialog
// whose steps run out is sent Escape; one still open after that is destroyed with result -1 and
// counted in UnendedDialogs.
using DialogStep = std::function<void(HWND)>;
PLATAPI void ScriptNextDialog(std::vector<DialogStep> steps);
PLATAPI unsigned UnendedDialogs();

// Control state.
PLATAPI std::vector<std::u16string> ComboTexts(HWND dialog, int id);
PLATAPI std::u16string WindowText(HWND window);

// Messages sent to dialog windows (the dialog's own procedure and DefDlgProcW).
struct Message {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
PLATAPI std::vector<Message> MessageLog();
PLATAPI void ClearMessageLog();

struct HelpCall {
  bool html;  // HtmlHelpW, else WinHelpW
  HWND window;
  std::u16string file;
  UINT command;
  ULONG_PTR data;
  std::vector<DWORD> map;  // the pairs of a help map (HELP_WM_HELP, HELP_CONTEXTMENU), {0, 0} included
};
PLATAPI std::vector<HelpCall> HelpCalls();
PLATAPI void ClearHelpCalls();

// Paints a window and its children into its top-level window's surface and writes it as PNG.
PLATAPI bool Snapshot(HWND window, const std::string& pngPath);
// Paints and returns the surface's pixels (0x00RRGGBB, top row first).
PLATAPI std::vector<uint32_t> Paint(HWND window, int* width, int* height);

// The layer's live windows (the desktop not counted) and its top-level ones.
PLATAPI unsigned LiveWindows();
PLATAPI std::vector<HWND> TopLevelWindows();

// A window and its children as they are: read on the window's own thread when that thread runs
// a message loop (so another thread may ask while it runs), else on the caller's.
struct ChildRecord {
  int id;
  std::u16string className;
  DWORD style;
  std::u16string text;
  RECT rect;  // in the parent's client coordinates
};
struct WindowRecord {
  HWND handle = nullptr;
  DWORD thread = 0;
  std::u16string className;
  std::u16string title;
  DWORD style = 0, exStyle = 0;
  RECT rect{};  // screen coordinates
  bool visible = false;
  std::vector<ChildRecord> children;
};
PLATAPI WindowRecord Describe(HWND window);
// Top-level windows as they were when they were destroyed, oldest first.
PLATAPI std::vector<WindowRecord> DestroyedWindows();
PLATAPI void ClearDestroyedWindows();

// Every SetForegroundWindow call: the window and the calling thread.
struct ForegroundCall {
  HWND window;
  DWORD thread;
};
PLATAPI std::vector<ForegroundCall> ForegroundCalls();
PLATAPI void ClearForegroundCalls();

// What an animation control was asked: the resource it opened and how it plays.
struct AnimationRecord {
  HINSTANCE module = nullptr;
  int resource = 0;
  DWORD frames = 0;  // of the opened resource
  bool opened = false;
  bool playing = false;
  UINT from = 0, to = 0;  // frames asked (0xFFFF: the last)
  int repeat = 0;          // -1: without end
  unsigned plays = 0;      // ACM_PLAY calls that started playing
};
// The record of an animation control, or a record with opened false for any other window.
PLATAPI AnimationRecord Animation(HWND control);
// The smallest AVI file the layer opens: RIFF "AVI " with the list "hdrl" and its main header
// "avih" giving `frames` frames of width × height (for stand-ins of resource modules and tests).
PLATAPI std::vector<BYTE> AviFile(DWORD frames, DWORD width = 32, DWORD height = 32);
PLATAPI unsigned LiveIcons();

}  // namespace plat::ui::testing
