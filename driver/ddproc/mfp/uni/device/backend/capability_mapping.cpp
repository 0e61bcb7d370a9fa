// The back ends' decisions over the device's authentication features (capability_mapping.h).
#include "backend/capability_mapping.h"

#include "bdc/bdc_interface.h"
#include "bin_staple_media_caps.h"
#include "cache/device_cache.h"
#include "cache/device_items.h"
#include "cache/renewal.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "environment_queries.h"
#include "model_info.h"
#include "option_item.h"
#include "tessera/tessera_session.h"
#include "vendor_name.h"

#include <win/text.h>

#include <cstring>

namespace {

constexpr const char kUserAuth[] = "DevUserAuthentication";
constexpr const char kAuthDisabled[] = "DevUserAuthentic_Dis";
constexpr const char kAuthEngine[] = "DevUserAuthentic_Engin";
constexpr const char kAuthGeneralServer[] = "DevUserAuthentic_GeneralSV";
constexpr const char kAuthEngineAndGeneral[] = "DevUserAuthentic_EngineandGSV";
constexpr const char kAuthInterimServer[] = "DevUserAuthentic_InterSV";
constexpr const char kAuthEngineAndInterim[] = "DevUserAuthentic_EngineandISV";
constexpr const char kAccountTrack[] = "DevAccountTrack";
constexpr const char kAccountTrackOff[] = "DevAccountTrack_Dis";
constexpr const char kAccountTrackOn[] = "DevAccountTrack_Ena";
constexpr const char kPublicUser[] = "DevPublicUser";
constexpr const char kSingleSignOn[] = "DevSingleSignOn";

bool HasInterim(const ModelInfo* model) { return model && model->InterimAuthenticSetting; }

// The item the report's authentication place selects (null: none).
const char* AuthItem(DWORD place, bool interim) {
  switch (place) {
    case 1: return kAuthDisabled;
    case 2: return kAuthGeneralServer;
    case 3: return kAuthEngine;
    case 4: return interim ? kAuthInterimServer : kAuthDisabled;
    case 5: return kAuthEngineAndGeneral;
    case 6: return interim ? kAuthEngineAndInterim : kAuthEngine;
    default: return nullptr;
  }
}

const char* AccountItem(DWORD mode) {
  if (mode == 1) return kAccountTrackOff;
  if (mode >= 2 && mode <= 5) return kAccountTrackOn;
  return nullptr;
}

// Stores the item's position as the option's selection when the item is in its list; true when
// the selection changed.
bool SelectItem(const DeviceOptionRecord& option, size_t slot, const char* item, BYTE* settings) {
  DWORD position = 0;
  if (slot >= dset::kOptionSlotMax || !Opt_FindItemPosition(option.items, item, &position)) return false;
  const auto field = Dev_OptionSlot(static_cast<unsigned>(slot));
  if (Pdm_Get(settings, field) == position) return false;
  Pdm_Set(settings, field, position);
  return true;
}

bool IsOneOf(DWORD value, std::initializer_list<DWORD> values) {
  for (DWORD v : values)
    if (value == v) return true;
  return false;
}

}  // namespace

BOOL Opt_IsSelected(const BYTE* settings, const char* option, const char* item) {
  return Opt_IsOptionSelected(settings, g_DeviceOptionTable, option, item);
}

DWORD Cap_GetAuthType(const BYTE* settings) {
  const bool interim = HasInterim(g_ModelInfo);
  if (Opt_IsSelected(settings, kUserAuth, kAuthEngine)) return 3;
  if (Opt_IsSelected(settings, kUserAuth, kAuthGeneralServer)) return 2;
  if (Opt_IsSelected(settings, kUserAuth, kAuthEngineAndGeneral)) return 5;
  if (Opt_IsSelected(settings, kUserAuth, kAuthInterimServer)) return interim ? 4 : 1;
  if (Opt_IsSelected(settings, kUserAuth, kAuthEngineAndInterim)) return interim ? 6 : 3;
  return 1;
}

DWORD Cap_IsUserAuthOn(const ModelInfo* model, const BYTE* settings, const DeviceOptionRecord* table,
                       DWORD authUseEngine) {
  if (!model || !model->UserAuthentication || Opt_IsOptionSelected(settings, table, kUserAuth, kAuthDisabled))
    return 0;
  const bool interimOnly = Opt_IsOptionSelected(settings, table, kUserAuth, kAuthInterimServer) ||
                           (Opt_IsOptionSelected(settings, table, kUserAuth, kAuthEngineAndInterim) && authUseEngine == 0);
  return interimOnly ? (HasInterim(model) ? 1 : 0) : 1;
}

DWORD Cap_IsAccountTrackOn(const ModelInfo* model, const BYTE* settings, const DeviceOptionRecord* table) {
  if (!model || !model->AccountTrackSetting) return 0;
  return Opt_IsOptionSelected(settings, table, kAccountTrack, kAccountTrackOff) ? 0 : 1;
}

DWORD Cap_IsInterimAuthOn(const ModelInfo* model, const BYTE* settings, const DeviceOptionRecord* table,
                          DWORD authUseEngine) {
  if (!HasInterim(model)) return 0;
  return Opt_IsOptionSelected(settings, table, kUserAuth, kAuthInterimServer) ||
                 (Opt_IsOptionSelected(settings, table, kUserAuth, kAuthEngineAndInterim) && authUseEngine == 0)
             ? 1
             : 0;
}

DWORD Cap_IsSingleSignOnOn(const BYTE* settings) {
  return g_ModelInfo && g_ModelInfo->SingleSignOn && Opt_IsSelected(settings, kSingleSignOn, "DevSSO_Ena") ? 1 : 0;
}

DWORD Cap_KeyKindCode(const char* text) {
  if (!text) return 0;
  if (win::StrEqualNoCase(text, "FactoryDefault")) return 1;
  if (win::StrEqualNoCase(text, "UserDefined")) return 2;
  if (win::StrEqualNoCase(text, "Unidentified")) return 3;
  return 0;
}

void Cap_FillStates(DWORD* states, DWORD count, DWORD state) {
  if (!states) return;
  for (DWORD i = 0; i < count && i < kCapMaxStates; ++i) states[i] = state;
}

DWORD Cap_CachedAuthNeedsCredentials(const DWORD* states, const WCHAR* printerName, const WCHAR* driverName) {
  if (Renewal_MustAskDevice(kItemAuthCapability, states)) return 0;
  BYTE record[kBdcAuthCapabilityBytes];
  if (!DevCache_ReadFixed({VendorDisplayName, printerName, driverName}, kItemAuthCapability, record)) return 0;
  DWORD place = 0;
  DWORD account = 0;
  std::memcpy(&place, record + 4, 4);
  std::memcpy(&account, record + 8, 4);
  return IsOneOf(place, {2, 4, 8, 16, 32}) || IsOneOf(account, {2, 4, 8, 16}) ? 1 : 0;
}

DWORD Cap_ApplyTsraAuthCapability(const TsraSession* session, BYTE* settings, DWORD* changed) {
  if (!session) return 0;
  const char* auth = AuthItem(Tsra_GetAuthPlaceCode(session), HasInterim(g_ModelInfo));
  const char* account = AccountItem(Tsra_GetAccountTrackCode(session));
  const char* publicUser =
      session->authCapability[kTsraAuthPublicUser] == 1 ? "DevPublicUserAccess_OK" : "DevPublicUserAccess_NG";
  const char* singleSignOn = !Tsra_SessionSsoService(session).empty() ? "DevSSO_Ena" : "DevSSO_Dis";
  if (!auth && !account) return 0;
  if (!settings) return 0;
  bool any = false;
  const DeviceOptionRecord* table = g_DeviceOptionTable;
  for (size_t i = 0; table && table[i].name[0]; ++i) {
    const DeviceOptionRecord& option = table[i];
    const char* item = nullptr;
    if (Opt_FieldEqualsNoCase(option.name, sizeof option.name, kUserAuth)) item = auth;
    else if (Opt_FieldEqualsNoCase(option.name, sizeof option.name, kAccountTrack)) item = account;
    else if (auth && Opt_FieldEqualsNoCase(option.name, sizeof option.name, kPublicUser)) item = publicUser;
    else if (auth && Opt_FieldEqualsNoCase(option.name, sizeof option.name, kSingleSignOn)) item = singleSignOn;
    if (item && SelectItem(option, i, item, settings)) any = true;
  }
  if (any && changed) *changed = 1;
  return 1;
}
