// The document property sheets: as they open, VLDRPROC refreshes the device-derived settings by
// the device inquiry and, when the device speaks the Tessera API, the job-control record, the
// authentication selections and the device's header/footer and overlay information, showing the
// communication progress window on its own thread while it works.
#pragma once

#include <win/types.h>

struct TsraComContext;
struct TsraSession;

// Fields of the calling module's property-sheet block (byte offsets).
namespace sheet {
constexpr DWORD kAddress = 176;               // device address, 64 bytes ANSI
constexpr DWORD kAddressBytes = 64;
constexpr DWORD kUserSettingsRead = 2872;     // u32 marker
constexpr DWORD kInterimRead = 2876;          // u32 marker
constexpr DWORD kInterimArea = 3308;          // the interim settings (the interim form)
constexpr DWORD kPermanentFetched = 7784;     // u32 marker
constexpr DWORD kPermanent = 7788;            // the device's permanent setting of kind 5
constexpr DWORD kFileInfoFetched = 27796;     // u32 marker
constexpr DWORD kFileInfo = 27800;            // the device's file information of kind 9
constexpr DWORD kUserName = 105256;           // the user name, wide
constexpr DWORD kUserNameChars = 73;
constexpr DWORD kUsb = 105548;                // u32: 1 when the printer is reached over USB
constexpr DWORD kBlockBytes = 105552;         // the fields above end here
}  // namespace sheet

// Fields of the request record: the u32 skip flag, and (this program's reading of the record) the
// 32-bit address of the caller's private DEVMODE, or 0 for none.
namespace sheetrequest {
constexpr DWORD kSkip = 48;
constexpr DWORD kDevmode = 44;
}  // namespace sheetrequest

// The progress window's message slot and animation.
constexpr DWORD kSheetMessageSlot = 543;
constexpr DWORD kSheetAnimation = 11141;

// The Bdc road's refresh over a stored session (user name: ANSI, at most 72 characters).
void Sheet_RefreshFromDevice(double apiVersion, const char* userName, TsraComContext* context, HANDLE printer,
                             const char* address, BYTE* settings, BYTE* block, BYTE* devmode);
// The Tessera road's: a configured session, the cached "HeaderFooter" and "Overlay" values when
// their renewal state allows, else the device's answers, which are then stored.
void Sheet_RefreshFromDeviceCache(double apiVersion, const char* userName, TsraComContext* context, HANDLE printer,
                                  const char* address, BYTE* settings, BYTE* block, BYTE* devmode, DWORD* states);
// A session from the cached or asked Tessera configuration, given the device's authentication
// capability; null when none can be made.
TsraSession* Tsra_OpenConfiguredSession(HANDLE printer, TsraComContext* context, const char* address,
                                        double apiVersion, const DWORD* states);
// The session's capability from the cached "AuthCapability" (`useCache` 1) or the device.
void Bidi_SetCapabilityFromDevice(TsraSession* session, DWORD useCache, TsraComContext* context, const char* address,
                                  HANDLE printer, const DWORD* states);

extern "C" VLDR_EXPORT LONG WINAPI Bidi_DocumentPropertySheets_Init(HANDLE printer, const WCHAR* printerName,
                                                                    TsraComContext* context, BYTE* settings,
                                                                    BYTE* block, const BYTE* request);
