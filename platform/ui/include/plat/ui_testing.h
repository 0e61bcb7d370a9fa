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

PLATAPI unsigned LiveWindows();
PLATAPI unsigned LiveIcons();

}  // namespace plat::ui::testing
