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
