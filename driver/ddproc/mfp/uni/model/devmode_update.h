// Document DEVMODE reset, the public-area update and the default paper key.
//
// The driver's DEVMODE has two halves: the public DEVMODEW that applications see and the private
// DEVMODE behind it. Prc_ResetDocDMode gives a document a fresh private DEVMODE (the template,
// or the queue's "EasySetFirstOEMDev" when it holds a whole record), Prc_UpdateCmnDModeArea
// rewrites the public half from the private one, and Prc_GetDefaultInPaperKey names the paper
// that suits the user's country.
#pragma once

#include <win/devmode.h>
#include <win/types.h>

inline constexpr const char16_t* kEasySetDefaultValueName = u"EasySetFirstOEMDev";

extern "C" {
VLDR_EXPORT LONG WINAPI Prc_ResetDocDMode(DEVMODEW* publicDm, BYTE* privateDm, void* passed, const WCHAR* printerName);
VLDR_EXPORT void WINAPI Prc_UpdateCmnDModeArea(DEVMODEW* publicDm, const BYTE* privateDm, const BYTE* settings,
                                               void* passed, const WCHAR* printerName);
// The model-data argument comes from outside callers and is never used as a file: the key is
// looked up in the model data beside the library.
VLDR_EXPORT LONG WINAPI Prc_GetDefaultInPaperKey(char* buffer, DWORD size, void* modelDataFile);
}

class PaperList;
// The public-area update with the queue's handle (or null) and paper list already at hand (the
// merge passes its own, so one call reads the queue once).
void Dm_UpdatePublicArea(DEVMODEW* publicDm, const BYTE* privateDm, const PaperList& papers, HANDLE queue,
                         const WCHAR* printerName);

// 1 when the calling process's main module is named EXCEL.EXE (without regard to case).
BOOL Env_IsSpreadsheetProcess();
// The template takes the paper of the user's country from the model data beside the library.
void Dm_RefreshLocalePaper();
// 1 when the queue's "EasySetFirstOEMDev" was read and is exactly 8088 bytes (into `buffer`,
// with the printer handle word cleared: a stored handle is stale).
BOOL Dm_ReadEasySetDefault(HANDLE printer, BYTE* buffer);
// The public DEVMODE's form-name and device-name fields need not be terminated; readers bound
// them with this.
enum class WideCopyMode { kExact = 0, kAfterLastBackslash = 2, kTerminated = 1 };
WCHAR* Str_CopyWide(WCHAR* dest, const WCHAR* src, size_t capacity, int mode);
