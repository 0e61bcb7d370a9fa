// Help calls: WinHelp files and compiled HTML help. The layer shows no help; it records each
// call with its arguments (plat/ui_testing.h), help maps copied at the time of the call.
#pragma once

#include <win/types.h>

#define HELP_CONTEXT 0x0001u
#define HELP_QUIT 0x0002u
#define HELP_CONTEXTMENU 0x000Au
#define HELP_WM_HELP 0x000Cu
#define HH_DISPLAY_TOPIC 0x0000u
#define HH_HELP_CONTEXT 0x000Fu

extern "C" {
PLATAPI BOOL WINAPI WinHelpW(HWND window, LPCWSTR file, UINT command, ULONG_PTR data);
PLATAPI HWND WINAPI HtmlHelpW(HWND window, LPCWSTR file, UINT command, DWORD_PTR data);
}
