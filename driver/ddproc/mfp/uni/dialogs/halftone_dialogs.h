// The procedures of the halftone dialogs 2529 and 2530.
#pragma once

#include <win/types.h>

INT_PTR Dlg_Proc2529(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DWORD* handled);
INT_PTR Dlg_Proc2530(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DWORD* handled);
