// The colour-setting dialogs 122, 123, 124, 125, 128, 2505, 2506, 2507, 2508, 2589 and 2590: each
// is its record (controls in fill and select order, forms, measure set, icon controls, Default
// field set, topic, help map, disable list, handler variants) run by the common cycle.
#pragma once

#include "color_dialog_cycle.h"

#include <win/types.h>

// The record of one of these dialogs, or null.
const ColorDialogRecord* Dlg_ColorSettingRecord(DWORD dialogId);
// The procedure the dispatcher gives one of these dialogs, or null.
INT_PTR (*Dlg_ColorSettingProcedure(DWORD dialogId))(HWND, UINT, WPARAM, LPARAM, DWORD*);
