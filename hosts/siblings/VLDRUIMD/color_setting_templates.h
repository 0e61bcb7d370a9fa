// The templates of the colour-setting dialogs besides the halftone dialogs.
#pragma once

#include <win/types.h>
#include <win/user.h>

// The control styles of the module's colour-setting templates.
namespace uimd_templates {
inline constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
inline constexpr DWORD kCombo =
    WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
inline constexpr DWORD kIcon = WS_VISIBLE | SS_OWNERDRAW;
inline constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
}  // namespace uimd_templates

void RegisterColorSettingTemplates(HINSTANCE module);
