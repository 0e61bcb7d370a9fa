// Print start: before the driver's user-interface module shows its authentication dialog it asks,
// for one queue, that the device's authentication capability be brought up to date
// (Bidi_PrintStart_GetAuthCapability: address, wake, device inquiry, job-control refresh and the
// capability mapped onto the caller's device-option selections), or that the job-control record
// alone be refreshed (Bidi_PrintStart_IsCommunicate). Each has a body for the Bdc road and one
// for the Tessera road, chosen by IsTsraSupported.
#pragma once

#include "inquiry/device_inquiry.h"

#include <win/types.h>

struct TsraComContext;
struct TsraSession;

// The two u16 switches of DeviceSettings the calling module sets.
constexpr WORD kSwitch962At = 962;
constexpr WORD kSwitch964At = 964;

// Device-inquiry flags of the bodies.
enum class PrintStartRoad { Bdc, Tessera };
constexpr DWORD kInquiryMustSucceed = 0x4;  // an inquiry failing with this flag ends the body
DWORD PrintStart_InquiryFlags(PrintStartRoad road, bool preview, WORD autoAcquisition, DWORD authType);
DWORD PrintStart_IsCommunicateFlags(DWORD authType, WORD switch962, WORD autoAcquisition);

// The device inquiry the back ends call (Dev_InquireDevice); tests put a recorder in its place
// (null restores the inquiry).
using BackEndInquiry = DWORD (*)(const InquiryRequest& request);
void BackEnd_SetInquiry(BackEndInquiry inquiry);
DWORD BackEnd_Inquire(const InquiryRequest& request);

// The end of a body's session: kept as the context's live session unless switch 964 is 1 or the
// authentication type is 1, in which case it is freed and the context goes back to its embedded
// session. A live session the context held before is freed when another replaces it.
void BackEnd_HandOverSession(TsraComContext* context, TsraSession* session, bool keep);
// Frees a session that is not the context's embedded one, and when it was the context's live
// session, sets the context back to its embedded session.
void BackEnd_ReleaseSession(TsraComContext* context, TsraSession* session);

// VLDRPROC has been attached (its module handle and the model are there).
bool BackEnd_Initialised();
// The user's "AuthUseEngine" value, 0 when unset.
DWORD BackEnd_AuthUseEngine(HANDLE printer);
// An inquiry request with options (and trays, when `lists` is given) wanted into `settings`.
InquiryRequest BackEnd_InquiryRequest(DWORD flags, const char* address, const WCHAR* printerName, BYTE* settings,
                                      const char* community, const BYTE* const* lists, DWORD* optionsChanged,
                                      DWORD* traysChanged);

// A stored session for `address`; with single sign-on on, its host is stored as the user's
// "SSOHostName" and `stored` tells whether that succeeded (true without single sign-on).
TsraSession* BackEnd_OpenStoredSession(double apiVersion, TsraComContext* context, const char* address, HANDLE printer,
                                       const BYTE* settings, bool* stored);
// The six tray-value lists of the attached model into `lists`; null when the model has none.
const BYTE* const* BackEnd_TrayLists(const BYTE* lists[kTrayValueLists]);

// 1 when a capability record was obtained (the cached "AuthCapability" when `useCache` is 1 and
// its category need not be asked again, else the device's), with the record-driven job-control
// refresh run over it; the refresh's own result is not used.
DWORD Bidi_RefreshWithDeviceCapability(TsraSession* session, DWORD useCache, TsraComContext* context,
                                       const char* address, DWORD refresh, const DWORD* states, DWORD authUseEngine,
                                       HANDLE printer);
// The device inquiry of the Tessera road with the queue's community, options and trays not
// wanted, and the level of the API version.
DWORD Bidi_InquireForTessera(DWORD flags, const char* address, HMODULE self, const WCHAR* printerName, BYTE* settings,
                             DWORD* states, DWORD form, DWORD* tesseraConf, BYTE* authCapability, DWORD* encryption,
                             BYTE* paperRecords, HANDLE printer);

extern "C" {
VLDR_EXPORT LONG WINAPI Bidi_PrintStart_GetAuthCapability(HANDLE printer, const WCHAR* printerName,
                                                          TsraComContext* context, BYTE* settings, char* address,
                                                          DWORD addressSize, BYTE* devmode);
VLDR_EXPORT LONG WINAPI Bidi_PrintStart_IsCommunicate(HANDLE printer, BYTE* settings, TsraComContext* context,
                                                      const char* address, DWORD* placeCode);
}
