// Moving the keyboard focus of a dialog to one of its controls (see the header).
#include "focus_control.h"

#include <win/user.h>

void Dlg_SetFocusControl(HWND dialog, UINT controlId) {
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, static_cast<int>(controlId))), TRUE);
}
