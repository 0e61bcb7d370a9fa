// Moving the keyboard focus of a dialog to one of its controls.
#pragma once

#include <win/types.h>

// Sends WM_NEXTDLGCTL to the dialog with the control's window and lParam TRUE, so that the dialog
// manager moves the focus (and the default button) as it does for the user's own moves.
void Dlg_SetFocusControl(HWND dialog, UINT controlId);
