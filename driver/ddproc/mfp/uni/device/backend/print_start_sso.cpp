// Print start with single sign-on (print_start_sso.h).
#include "backend/print_start_sso.h"

#include "auth/control_info_refresh.h"
#include "auth/user_auth_settings.h"
#include "backend/capability_mapping.h"
#include "backend/print_start_capability.h"
#include "cache/device_cache.h"
#include "cache/device_items.h"
#include "cache/renewal.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "model_info.h"
#include "module_handles.h"
#include "printer_data/printer_data_values.h"
#include "private_devmode.h"
#include "secret_wipe.h"
#include "sso/sso_kerberos.h"
#include "tessera/tessera_version.h"
#include "tessera/tsra_context.h"
#include "vendor_name.h"

#include <win/memory.h>

#include <cstring>
#include <string_view>

namespace {

constexpr DWORD kStateCount = 6;
constexpr DWORD kTesseraConfBytes = 20;
constexpr DWORD kBdcAuthRecordBytes = 744;
// The device's service text of the session's first settings block, with its terminator.
constexpr size_t kServiceChars = kTsraConfigSsoServiceBytes + 1;

WORD Word(const BYTE* settings, WORD at) {
  WORD v = 0;
  std::memcpy(&v, settings + at, sizeof v);
  return v;
}

// A text copied into `out` with its terminator when it fits in `capacity` bytes.
bool CopyText(std::string_view text, char* out, size_t capacity) {
  if (text.size() >= capacity) return false;
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return true;
}

// Everything one call holds, released on every path: the exchange's work block and its security
// interface, the token and reply buffers, and the session (freed unless it is the context's
// embedded one; a live session of the context sets the context back to its embedded one).
class SsoCall {
 public:
  SsoCall(HANDLE printer, BYTE* settings, TsraComContext* context, const char* address, DWORD* status)
      : printer_(printer), settings_(settings), context_(context), address_(address), status_(status) {
    entryStatus_ = status ? *status : 0;
    authType_ = Cap_GetAuthType(settings);
    api_ = Tsra_GetApiVersion(g_ModelInfo, settings, g_DeviceOptionTable);
    if (!Usr_ReadAuthUseEngine(printer, &authUseEngine_, VendorDisplayName)) authUseEngine_ = 0;
  }
  ~SsoCall() {
    if (sso_) {
      Sso_ReleaseSecurityInterface(sso_);
      device::SecureWipe(sso_, sizeof *sso_);
      GlobalFree(sso_);
    }
    if (token_) GlobalFree(token_);
    if (reply_) GlobalFree(reply_);
    BackEnd_ReleaseSession(context_, session_);
  }
  SsoCall(const SsoCall&) = delete;
  SsoCall& operator=(const SsoCall&) = delete;

  // Step 2's first choice: the context's live session, unless switch 964 is 1, the type is 1 or
  // the context holds none.
  bool TakeLiveSession() {
    if (Word(settings_, kSwitch964At) == 1 || authType_ == 1 || !context_ || !context_->liveSession ||
        !context_->session || context_->session == &context_->embeddedSession)
      return false;
    session_ = context_->session;
    return true;
  }
  bool OpenStoredSession() {
    session_ = Tsra_OpenStoredSession(api_, context_, address_);
    return session_ != nullptr;
  }
  // The device session from the cached device information, with every renewal state unchanged.
  bool OpenDeviceSession() {
    Cap_FillStates(states_, kStateCount, kRenewalUnchanged);
    WCHAR* printerName = nullptr;
    WCHAR* driverName = nullptr;
    Tsra_GetQueueNames(settings_, &printerName, &driverName, printer_);
    BYTE conf[kTesseraConfBytes] = {};
    BYTE capability[kBdcAuthRecordBytes] = {};
    bool haveConf = false, haveCapability = false;
    if (printerName && driverName && printerName[0] && driverName[0]) {
      const DevCacheNames names{VendorDisplayName, printerName, driverName};
      haveConf = DevCache_ReadFixed(names, kItemTesseraConf, conf) != FALSE;
      haveCapability = DevCache_ReadFixed(names, kItemAuthCapability, capability) != FALSE;
    }
    const TsraDeviceSessionRequest request{printer_, context_, 1, printerName, driverName, api_, address_, 1, states_,
                                           haveConf ? conf : nullptr, haveCapability ? capability : nullptr};
    session_ = Tsra_OpenDeviceSession(request);
    if (printerName) LocalFree(printerName);
    if (driverName) LocalFree(driverName);
    return session_ != nullptr;
  }

  // Step 3: with single sign-on on, the session's host is stored as the user's "SSOHostName".
  bool StoreSessionHost() {
    if (!Cap_IsSingleSignOnOn(settings_)) return true;
    return Usr_WriteSsoHostName(printer_, VendorDisplayName, reinterpret_cast<const char*>(session_->settings2),
                                kSsoHostNameBytes - 1) != FALSE;
  }

  // Step 4: the host (at most 255 bytes and its terminator) from the session's block when
  // `fromSession`, also stored, else the stored "SSOHostName"; and the session's service.
  bool TakeHostAndService(bool fromSession) {
    if (fromSession) {
      if (!CopyText(Tsra_SessionHostName(session_), host_, sizeof host_)) return false;
      if (!Usr_WriteSsoHostName(printer_, VendorDisplayName, host_, kSsoHostNameBytes - 1)) return false;
    } else {
      UserAuthRecord record{};
      Usr_InitUserAuthRecord(&record);
      Usr_ReadUserAuthRecord(printer_, VendorDisplayName, 0, 0, nullptr, g_ModelInfo, settings_, g_DeviceOptionTable,
                             &record);
      const bool ok = CopyText(Tsra_BlockText(record.ssoHostName, sizeof record.ssoHostName), host_, sizeof host_);
      device::SecureWipe(&record, sizeof record);
      if (!ok) return false;
    }
    return host_[0] && CopyText(Tsra_SessionSsoService(session_), service_, sizeof service_) && service_[0];
  }

  // Step 5: the security interface and the first leg.
  bool StartKerberos() {
    sso_ = static_cast<SsoContext*>(GlobalAlloc(GPTR, sizeof(SsoContext)));
    return sso_ && Sso_LoadSecurityInterface(sso_) && Sso_StartKerberos(sso_, service_, host_);
  }

  // Step 6's exchange: the token's text to the device, its answer into the work block, the
  // second leg. False on any failure (nothing is stored then).
  bool Exchange() {
    token_ = static_cast<BYTE*>(GlobalAlloc(GPTR, kTsraSsoTokenBufferBytes));
    reply_ = static_cast<BYTE*>(GlobalAlloc(GPTR, kTsraSsoReplyBufferBytes));
    if (!token_ || !reply_) return false;
    const WORD capacity = kTsraSsoTextBytes;
    std::memcpy(token_, &capacity, sizeof capacity);
    DWORD size = capacity;
    if (!Sso_Base64Encode(sso_->firstToken, sso_->firstTokenLength, reinterpret_cast<char*>(token_ + 2), &size)) {
      Fail(kSsoStatusNoStart);  // the text would go out cut: the device is not asked
      return false;
    }
    DWORD replySize = kTsraSsoReplyBufferBytes;
    if (static_cast<LONG>(Tsra_GetSingleSignOnInfo(session_, token_, reply_, &replySize)) <= 0 ||
        !Sso_CopyDeviceReply(sso_, reply_, kTsraSsoReplyBufferBytes) || !Sso_FinishKerberos(sso_, service_, host_)) {
      Fail(kSsoStatusExchange);
      return false;
    }
    return true;
  }

  // Step 6's end: the per-user values, then the refresh between "UpdateFlag" 2 and 1.
  template <typename Refresh>
  bool StoreAndRefresh(Refresh refresh) {
    Usr_WriteSecurityContextId(printer_, VendorDisplayName, sso_->contextId);
    Usr_WriteMicToken(printer_, VendorDisplayName, sso_->signature, kSsoSignatureRoom);
    Usr_WriteUpdateFlag(printer_, VendorDisplayName, 2);
    const DWORD refreshed = refresh();
    Usr_WriteUpdateFlag(printer_, VendorDisplayName, 1);
    return refreshed != 0;
  }
  bool RefreshControlInfo() {
    return StoreAndRefresh([&] { return Usr_RefreshControlInfo(session_, context_, printer_, 1, authUseEngine_); });
  }
  bool RefreshWithDeviceCapability() {
    return StoreAndRefresh([&] {
      return Bidi_RefreshWithDeviceCapability(session_, 1, context_, address_, 1, states_, authUseEngine_, printer_);
    });
  }

  void Fail(DWORD status) {
    if (status_) *status_ = status;
  }
  bool StartOnly() const { return entryStatus_ == kSsoStatusStartOnly; }
  bool AutoAcquisition() const { return Pdm_Get(settings_, dset::kAutoAcquisition) != 0; }
  void WritePlace(DWORD* placeCode) const {
    if (placeCode) *placeCode = Tsra_GetAuthPlaceCode(session_);
  }

 private:
  HANDLE printer_;
  BYTE* settings_;
  TsraComContext* context_;
  const char* address_;
  DWORD* status_;
  DWORD entryStatus_ = 0;
  DWORD authType_ = 1;
  DWORD authUseEngine_ = 0;
  double api_ = 0;
  DWORD states_[kStateCount] = {};
  TsraSession* session_ = nullptr;
  SsoContext* sso_ = nullptr;
  BYTE* token_ = nullptr;
  BYTE* reply_ = nullptr;
  char host_[kSsoHostNameBytes] = {};
  char service_[kServiceChars] = {};
};

enum class Road { Bdc, Tessera };

LONG PrintStartSso(Road road, SsoCall& call, DWORD* placeCode) {
  if (!call.TakeLiveSession() && !(road == Road::Bdc ? call.OpenStoredSession() : call.OpenDeviceSession())) return 0;
  if (!call.StoreSessionHost()) return 0;
  if (!call.TakeHostAndService(road == Road::Bdc && call.AutoAcquisition()) || !call.StartKerberos()) {
    call.Fail(kSsoStatusNoStart);
    return 0;
  }
  if (call.StartOnly()) return 1;
  if (!call.Exchange()) return 0;
  if (!(road == Road::Bdc ? call.RefreshControlInfo() : call.RefreshWithDeviceCapability())) return 0;
  call.WritePlace(placeCode);
  return 1;
}

}  // namespace

extern "C" {

LONG WINAPI Bidi_PrintStart_SSO(HANDLE printer, BYTE* settings, TsraComContext* context, const char* address,
                                DWORD* placeCode, DWORD* status) {
  if (!settings || !address) return 0;
  const Road road = IsTsraSupported(settings, printer) ? Road::Tessera : Road::Bdc;
  if (road == Road::Tessera && !(Mod_GetInstance() && g_ModelInfo)) return 0;
  SsoCall call(printer, settings, context, address, status);
  return PrintStartSso(road, call, placeCode);
}

}  // extern "C"
