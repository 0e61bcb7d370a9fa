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
