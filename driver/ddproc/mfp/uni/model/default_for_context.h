// The default private DEVMODE of a caller's context, and the paper geometry the DEVMODE code
// shares.
//
// Every caller keeps an 8088-byte slot for the default private DEVMODE of its printer. It is
// filled from the queue's stored default (printer data "DefaultOEMDEV" of exactly 8088 bytes,
// its printer handle word cleared), else from the template: the template first takes the paper
// of the user's country, is copied into the slot under the template lock, and the copy takes the
// monochrome overrides.
#pragma once

#include <win/types.h>

#include <string>

struct DriverContext;
struct ModelInfo;
struct VpdFile;

inline constexpr const char16_t* kStoredDefaultValueName = u"DefaultOEMDEV";

// The context's slot filled as above, or null for a null context, block or linked block.
BYTE* Dm_GetDefaultForContext(const ModelInfo* model, const DriverContext* context, VpdFile* file);
// The same with the process-wide ModelInfo and the model data beside the module.
BYTE* Dm_LoadDefaultForContext(const DriverContext* context);

// 1 when the queue holds "DefaultOEMDEV" of exactly 8088 bytes (copied to `dest` when given,
// with the printer handle word cleared: a stored handle is stale).
BOOL Dm_ReadStoredDefault(HANDLE printer, BYTE* dest);
// The key of the paper for the user's country (or of the model data's default paper), else "".
std::string Dm_FindLocalePaperKey(const ModelInfo* model, VpdFile* file);
// Writes the locale paper, the custom sizes and the unit selectors into the template.
void Dm_ApplyLocalePaper(const ModelInfo* model, BYTE* unitFlag, VpdFile* file);
// 1 when the queue's driver name ends in "Mono" (by handle, else by printer name).
BOOL Dm_IsMonoDriver(HANDLE printer, const WCHAR* printerName);
// On a "…Mono" driver, or a model whose colour choice is disabled: monochrome settings.
void Dm_ApplyMonoOverrides(const ModelInfo* model, BYTE* privateDevmode, HANDLE printer, const WCHAR* printerName);

LONG Dm_TenthMmToThousandthInch(LONG v);

struct PaperExtent {
  LONG width;
  LONG length;
};
// The custom-paper limits of the model, tenths of a millimetre.
void Mdl_GetCustomPaperRange(const ModelInfo* model, PaperExtent* minimum, PaperExtent* maximum);
