// TsraComContext: what one printing conversation has learnt from the device through the Tessera
// library (its configuration and its authentication capability), kept by the driver's
// user-interface module between the print-start calls of that conversation, and the current
// session. Its layout is shared with the calling module: one zero-initialised global block of
// 2948 bytes whose area addresses point into the block itself.
//
// Beside it, the steps every back end takes before a device call: making sure the session holds
// an access handle, fetching the authentication capability once per conversation, and turning
// the Bdc library's numeric capability report into the session's text form.
#pragma once

#include "tessera/tessera_session.h"

#include <win/types.h>

#include <cstddef>

constexpr DWORD kTsraComContextBytes = 2948;

struct TsraComContext {
  DWORD size;                 // kTsraComContextBytes
  DWORD configurationKnown;   // 1: `configuration` holds the device's configuration
  BYTE* configurationArea;    // &configuration
  DWORD capabilityKnown;      // 1: `capability` holds the device's authentication capability
  BYTE* capabilityArea;       // &capability
  TsraSession* session;       // &embeddedSession, or a live session kept for the next call
  DWORD liveSession;          // 1: `session` was created by a back end and is kept
  BYTE configuration[kTsraConfigurationBytes];
  BYTE capability[kTsraAuthCapabilityBytes];
  TsraSession embeddedSession;
};
static_assert(sizeof(void*) == 4, "the context's addresses are 32-bit fields");
static_assert(sizeof(TsraComContext) == kTsraComContextBytes);
static_assert(offsetof(TsraComContext, configurationKnown) == 4);
static_assert(offsetof(TsraComContext, configurationArea) == 8);
static_assert(offsetof(TsraComContext, capabilityKnown) == 12);
static_assert(offsetof(TsraComContext, capabilityArea) == 16);
static_assert(offsetof(TsraComContext, session) == 20);
static_assert(offsetof(TsraComContext, liveSession) == 24);
static_assert(offsetof(TsraComContext, configuration) == 28);
static_assert(offsetof(TsraComContext, capability) == 372);
static_assert(offsetof(TsraComContext, embeddedSession) == 1180);

// The authentication-capability record in text form (808 bytes, TSRAGetAuthCapability's layout,
// also the session's copy): place text at 16, u16 entry count at 48, 20 entries (u16 and a
// 33-byte text, 36 bytes apart) from 50, account-track text at 770, public-user byte at 802 and
// the u32 renewal number of the device's authentication setting at 804.
constexpr DWORD kTsraAuthEntryCount = 48;
constexpr DWORD kTsraAuthEntries = 50;
constexpr DWORD kTsraAuthEntryBytes = 36;
constexpr DWORD kTsraAuthEntrySlots = 20;
constexpr DWORD kTsraAuthRenewal = 804;
static_assert(kTsraAuthEntries + kTsraAuthEntrySlots * kTsraAuthEntryBytes == kTsraAuthAccountTrack);
static_assert(kTsraAuthRenewal + 4 == kTsraAuthCapabilityBytes);

// The Bdc library's authentication-capability report (numeric form, 744 bytes): u32 place bit
// at 4, u32 account-track bit at 8, u32 public-user access at 12 (1 = allowed), u32 renewal
// number at 16, u16 entry count at 20, the 20 entries from 22.
namespace bdcauth {
constexpr DWORD kPlace = 4;
constexpr DWORD kAccountTrack = 8;
constexpr DWORD kPublicUser = 12;
constexpr DWORD kRenewal = 16;
constexpr DWORD kEntryCount = 20;
constexpr DWORD kEntries = 22;
}  // namespace bdcauth

// Sets the size and the three area addresses of a zeroed context (the embedded session is the
// current one).
void Tsra_InitComContext(TsraComContext* context);

// 1 when the session has an access handle, or TSRAAccessInit (the session's API version,
// address, port and secure flag) gives one; else 0 with the session's result and error text set.
DWORD Tsra_EnsureAccess(TsraSession* session);
// 1 with the capability in the session: from the context when it knows it, else asked of the
// device (after Tsra_EnsureAccess) and then kept in the context as well. 0 on failure, with the
// session's error text set (the device's detail on result 4).
DWORD Tsra_GetAuthCapabilityCached(TsraComContext* context, TsraSession* session);
// The texts of the report's place and account-track bits; null for a bit without a text.
const char* Tsra_PlaceTextOfBit(DWORD bit);
const char* Tsra_AccountTrackTextOfBit(DWORD bit);
// Converts a Bdc authentication-capability report into the session's text form; 1 when a session
// and a report are given. A place or account-track bit the conversion does not know leaves that
// text as it was. The context is not read.
DWORD Tsra_SetAuthCapabilityFromRecord(TsraSession* session, const TsraComContext* context, const BYTE* record);
// The renewal number the device reported with the session's authentication capability.
DWORD Tsra_GetAuthRenewal(const TsraSession* session);

// --- the context's exports and the back ends' sessions ------------------------------------------

// The port and secure flag a session takes when the device's configuration has to be asked.
constexpr WORD kTsraDefaultPort = 50001;

// A new context (one zero-filled global block, size and areas set); null when it cannot be had.
extern "C" VLDR_EXPORT TsraComContext* WINAPI TSRACom_Create();
// 0 for null; else ends a live session the context still holds (it logs out and ends the access
// handle: no caller can reach it after this), frees the block and returns 1.
extern "C" VLDR_EXPORT LONG WINAPI TSRACom_Delete(TsraComContext* context);

// A session for `address`: with the context's configuration when it knows it (no device call),
// else connected (default port 50001, not secure), the configuration then kept in the context.
// Null when the library is not bound, the address does not fit, or the connection fails.
TsraSession* Tsra_OpenStoredSession(double apiVersion, TsraComContext* context, const char* address);

// Access first (Tsra_EnsureAccess), then the call; 1 when both succeed.
DWORD Tsra_GetEncryptionSettingForDriver(TsraSession* session, void* record, DWORD size);
DWORD Tsra_GetPermanentSettingForDriver(TsraSession* session, DWORD value, void* record);
DWORD Tsra_GetFileInfoForDriver(TsraSession* session, DWORD value, void* record);
DWORD Tsra_GetSingleSignOnInfo(TsraSession* session, void* first, void* second, void* third);

// The Bdc library's Tessera-configuration report: u32 secure kind at 8 (1 = secure), u16 port at 12.
namespace bdcconf {
constexpr DWORD kSecureKind = 8;
constexpr DWORD kPort = 12;
}  // namespace bdcconf

// A session for `address` from what is known without asking the device: the context's stored
// configuration when it has one and no report is given; the Bdc report's port and secure flag
// when the context has none and a report is given (the context then keeps that configuration).
// Null for any other combination, or when the session cannot be made.
TsraSession* Tsra_CreateSessionFromConfig(double apiVersion, TsraComContext* context, const char* address,
                                          const BYTE* bdcConfiguration);
// 1 when the session's authentication place is a server ("Server" or "DeviceAndServer").
DWORD Tsra_IsServerAuthentication(const TsraSession* session);

// The session of a back end on the Tessera road, from the context or the Bdc reports (see
// Tsra_CreateSessionFromConfig), with the capability report converted when one is given. For API
// 5.0 and 5.21 with a server-based place and `refresh` 1, the settings blocks are refreshed: from
// the per-user cached "Configuration" when `useRenewal` is 1 and its category need not be asked
// again, else from the device's configuration check (stored as "Configuration" under the same
// condition); then the host name is stored as the user's "SSOHostName" and the configuration goes
// into the context (and into the context's live session). Null when no session can be made.
struct TsraDeviceSessionRequest {
  HANDLE printer;
  TsraComContext* context;
  DWORD useRenewal;
  const WCHAR* printerName;
  const WCHAR* driverName;
  double apiVersion;
  const char* address;
  DWORD refresh;
  const DWORD* states;               // renewal states per category
  const BYTE* bdcConfiguration;      // or null
  const BYTE* bdcAuthCapability;     // or null
};
TsraSession* Tsra_OpenDeviceSession(const TsraDeviceSessionRequest& request);
// The refresh of the settings blocks above, for a session that already holds its authentication
// capability (however it came by it): nothing unless the API version is 5.0 or 5.21 and the place
// is server-based. The request's capability and configuration reports and its refresh flag are
// not read.
void Tsra_RefreshServerSettings(TsraSession* session, const TsraDeviceSessionRequest& request);

// The language tag handed to the device: the attached model's "Country" id as the tag of the
// language-tag table, or as four hexadecimal digits in upper case. Built once, on the first call
// after attach, so every thread sees the same whole text.
constexpr size_t kTsraLanguageTagChars = 64;
void Tsra_BuildLanguageTag(WORD langId, char16_t* tag, size_t capacity);
