// The device's authentication features as the back ends decide from them: the small tests over
// the device options selected in a caller's DeviceSettings ("DevUserAuthentication",
// "DevAccountTrack", "DevPublicUser", "DevSingleSignOn"), the test of the cached Bdc capability,
// and the mapping of a Tessera session's capability report back onto those selections.
#pragma once

#include <win/types.h>

struct DeviceOptionRecord;
struct ModelInfo;
struct TsraSession;

// 1 when the device option `option` selects `item` in `settings` (names and keys compared
// exactly), with the process-wide device-option table.
BOOL Opt_IsSelected(const BYTE* settings, const char* option, const char* item);

// The authentication type of the selected "DevUserAuthentication" item: Engin 3, GeneralSV 2,
// EngineandGSV 5, InterSV 4 (1 without the model's interim authentication), EngineandISV 6 (3
// without it), anything else 1.
DWORD Cap_GetAuthType(const BYTE* settings);
// Whether user authentication is on for the selection; an interim-server selection (and a device
// and interim-server one without "AuthUseEngine") counts only on a model with interim
// authentication.
DWORD Cap_IsUserAuthOn(const ModelInfo* model, const BYTE* settings, const DeviceOptionRecord* table,
                       DWORD authUseEngine);
DWORD Cap_IsAccountTrackOn(const ModelInfo* model, const BYTE* settings, const DeviceOptionRecord* table);
DWORD Cap_IsInterimAuthOn(const ModelInfo* model, const BYTE* settings, const DeviceOptionRecord* table,
                          DWORD authUseEngine);
// The model has single sign-on and "DevSingleSignOn" (exactly that name) selects "DevSSO_Ena".
DWORD Cap_IsSingleSignOnOn(const BYTE* settings);

// The kind of encryption key a device reports: "FactoryDefault" 1, "UserDefined" 2,
// "Unidentified" 3 (without regard to case), anything else or null 0.
DWORD Cap_KeyKindCode(const char* text);
// Sets the first min(count, 20) renewal states to `state` (kRenewalAskDevice: ask the device for
// everything; kRenewalUnchanged: take everything from the cache).
void Cap_FillStates(DWORD* states, DWORD count, DWORD state);
constexpr DWORD kCapMaxStates = 20;

// 1 when the cached Bdc authentication capability of the queue (read unless its category is in
// the ask-the-device state) names a place or an account-track mode that needs the user's
// credentials: place 2, 4, 8, 16 or 32, or account track 2, 4, 8 or 16; else 0.
DWORD Cap_CachedAuthNeedsCredentials(const DWORD* states, const WCHAR* printerName, const WCHAR* driverName);

// Maps the session's capability report onto the selections of "DevUserAuthentication",
// "DevAccountTrack" and, when the report names an authentication place, "DevPublicUser" and
// "DevSingleSignOn". 0 when the session is null or the report names neither a place nor an
// account-track mode (or no settings are given); else 1, with *changed (when given) set to 1 when
// a selection changed (it is never cleared, so one flag can gather several steps).
DWORD Cap_ApplyTsraAuthCapability(const TsraSession* session, BYTE* settings, DWORD* changed);
