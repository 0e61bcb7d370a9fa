// TsraSession: one conversation with a device through the Tessera library, created, connected,
// logged in with, queried and freed by the print-start and property-sheet back ends. Each
// operation keeps the library's result code and, on failure, an error text in the session; the
// text is the session's own copy, so it stays what the device said however many library calls
// follow on any thread. Sessions are not shared between threads.
#pragma once

#include "tessera/tessera_interface.h"

#include <win/types.h>

#include <cstddef>
#include <cstring>
#include <string_view>

constexpr DWORD kTsraAddressBytes = 260;

struct TsraSession {
  HMODULE module;        // VLDRNETC at creation
  DWORD loggedIn;        // 1 after a successful login
  DWORD accessHandle;    // from TSRAAccessInit; 0 = none
  DWORD reserved;
  BYTE configuration[kTsraConfigurationBytes];
  BYTE authCapability[kTsraAuthCapabilityBytes];
  WORD port;             // in use
  BYTE secure;           // in use
  BYTE reserved2;
  DWORD result;          // of the last library call; 0 = success
  char* errorText;       // the session's copy of the device's detail, or the empty text
  char address[kTsraAddressBytes];
  double apiVersion;     // the Tessera API version of this device
  DWORD settings[16];    // copy of the configuration's first settings block
  DWORD settings2[64];   // and of its second
};
static_assert(sizeof(TsraSession) == 1768);
static_assert(offsetof(TsraSession, loggedIn) == 4);
static_assert(offsetof(TsraSession, accessHandle) == 8);
static_assert(offsetof(TsraSession, configuration) == 16);
static_assert(offsetof(TsraSession, authCapability) == 360);
static_assert(offsetof(TsraSession, authCapability) + kTsraAuthPlace == 376);
static_assert(offsetof(TsraSession, authCapability) + kTsraAuthAccountTrack == 1130);
static_assert(offsetof(TsraSession, authCapability) + kTsraAuthPublicUser == 1162);
static_assert(offsetof(TsraSession, port) == 1168);
static_assert(offsetof(TsraSession, secure) == 1170);
static_assert(offsetof(TsraSession, result) == 1172);
static_assert(offsetof(TsraSession, errorText) == 1176);
static_assert(offsetof(TsraSession, address) == 1180);
static_assert(offsetof(TsraSession, apiVersion) == 1440 && sizeof(double) == 8);
static_assert(offsetof(TsraSession, settings) == 1448);
static_assert(offsetof(TsraSession, settings2) == 1512);

// The single-sign-on service and the host name of the session's settings blocks, each measured
// within its block.
inline std::string_view Tsra_BlockText(const void* block, size_t bytes) {
  const char* text = static_cast<const char*>(block);
  const void* nul = std::memchr(text, 0, bytes);
  return {text, nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : bytes};
}
inline std::string_view Tsra_SessionSsoService(const TsraSession* s) {
  return Tsra_BlockText(s->settings, kTsraConfigSsoServiceBytes);
}
inline std::string_view Tsra_SessionHostName(const TsraSession* s) {
  return Tsra_BlockText(s->settings2, kTsraConfigHostNameBytes);
}
static_assert(sizeof(TsraSession::settings) == kTsraConfigSsoServiceBytes &&
              sizeof(TsraSession::settings2) == kTsraConfigHostNameBytes);

// A new session (zero-filled, empty error text, the bound module); null when VLDRNETC is not
// bound or the allocation fails.
TsraSession* Tsra_CreateSession();
// Logs out when logged in, ends access when a handle exists, frees the error text and the
// session; null is ignored.
void Tsra_FreeSession(TsraSession* session);

// Keeps `result` and sets the error text from it: the device's detail after result 4, else empty.
// Returns 1 for result 0, else 0.
DWORD Tsra_KeepResult(TsraSession* session, LONG result);

// The configuration check. On success the port, secure flag and settings blocks come from the
// device, and the result is 1 unless the device refuses; on failure the caller's defaults are
// taken. An address that does not fit the session's field is refused without a call.
DWORD Tsra_Connect(TsraSession* session, const char* address, WORD defaultPort, BYTE defaultSecure);

// Logs in. A login request is built unless a public user logs in on a device that allows public
// users; a credential block, when given for a user that is not the public one, goes instead of the
// request. The request is wiped after the call. User names and passwords longer than the
// request's fields are refused without a call.
DWORD Tsra_Login(TsraSession* session, DWORD publicUser, BYTE userKind, const char* userName, const char* password,
                 DWORD value1, DWORD value2, WORD value3, const void* credential, DWORD credentialLength);
DWORD Tsra_LoginPublic(TsraSession* session, DWORD value1, DWORD value2, WORD value3);
DWORD Tsra_Logout(TsraSession* session);

DWORD Tsra_QueryPermanentSetting(TsraSession* session, void* record);
DWORD Tsra_QueryMiddleServerSetting(TsraSession* session, void* record);
DWORD Tsra_QuerySingleSignOnInfo(TsraSession* session, void* first, void* second, void* third);
DWORD Tsra_QueryEncryptionSetting(TsraSession* session, void* record);
DWORD Tsra_QueryFileInfo(TsraSession* session, void* record);
DWORD Tsra_QueryEncryptionSettingForDriver(TsraSession* session, void* record, DWORD size);
DWORD Tsra_QueryPermanentSettingForDriver(TsraSession* session, DWORD value, void* record);
DWORD Tsra_QueryFileInfoForDriver(TsraSession* session, DWORD value, void* record);

// Codes of the capability record's texts, compared exactly: the authentication place ("None" 1
// ... "DeviceAndExtServer" 6) and the account-track mode ("None" 1 ... "UserSelection" 5); 0 for
// any other text.
DWORD Tsra_GetAuthPlaceCode(const TsraSession* session);
DWORD Tsra_GetAccountTrackCode(const TsraSession* session);
