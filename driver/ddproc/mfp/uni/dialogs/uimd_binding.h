// The driver's user-interface module VLDRUIMD.DLL as the dialogs call it: loaded from VLDRPROC's
// own folder at a dialog's start, freed at its end, each function found by its exported name.
// A function that is not found is skipped; without the module the dialog runs bare.
#pragma once

#include "display_strings.h"

#include <win/types.h>
#include <win/user.h>

struct DriverContext;

using UimdReplaceCmnItem = LONG(WINAPI*)(HWND dialog, DisplayStringRecord* table, DWORD hintOrZero, DriverContext* context);
using UimdReplaceDispString = LONG(WINAPI*)(HWND dialog, DisplayStringRecord* table);
using UimdCreateToolWnd = HWND(WINAPI*)(HWND dialog);
using UimdStoreStopIconRect = LONG(WINAPI*)(HWND dialog);
using UimdDoConstraints = LONG(WINAPI*)(DWORD zero, HWND dialog, HWND hintWindow, DWORD controlId, LONG minusOne,
                                        DWORD zero2);
using UimdDispHintControl = LONG(WINAPI*)(HWND dialog, DriverContext* context, WORD hintId);
using UimdIsInstalledDLManager = LONG(WINAPI*)();
using UimdReqDrawStopInfoIcon = LONG(WINAPI*)(HWND dialog, DWORD controlId, DRAWITEMSTRUCT* item);

// The exported names.
namespace uimd {
inline constexpr const char* kReplaceCmnItem = "ReplaceDlgDispStringCmnItem";
inline constexpr const char* kReplaceDispString = "ReplaceDlgDispString";
inline constexpr const char* kCreateToolWnd = "CreateToolWnd";
inline constexpr const char* kStoreStopIconRect = "StoreStopIconRectExp";
inline constexpr const char* kDoConstraints = "DoConstraints";
inline constexpr const char* kDispHintControl = "DispHintControl";
inline constexpr const char* kIsInstalledDLManager = "IsInstalledDLManager";
inline constexpr const char* kReqDrawStopInfoIcon = "ReqDrawStopInfoIconExp";
inline constexpr const char* kMyDialogBox = "MyDialogBox";
inline constexpr const char* kGetImgResInst = "GetImgResInst";
inline constexpr const char* kGetCustomMediaSide2String = "GetCustomMediaSide2String";
}  // namespace uimd

// Loads the module into the dialogs' slot; a module still in the slot (a dialog that never saw
// its WM_DESTROY) is freed first, with its bound functions. False when the module does not load.
bool Uimd_Load();
// Frees the module and clears the slot and the bound functions.
void Uimd_Release();
// A function of the loaded module, or null (no module, or no such export).
FARPROC Uimd_FindRaw(const char* name);
template <typename Fn>
Fn Uimd_Find(const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(Uimd_FindRaw(name)));
}

// The conflict pass (DoConstraints(0, dialog, hint window, control, -1, 0)) when bound: its
// result, or 0 (accepted) without the module.
LONG Uimd_DoConstraints(HWND dialog, DWORD controlId);
// The hint refresh (DispHintControl(dialog, context, hint id)) when bound.
void Uimd_DispHint(HWND dialog, DriverContext* context);
