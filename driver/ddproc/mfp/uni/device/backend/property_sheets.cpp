// The property-sheet back end (property_sheets.h).
#include "backend/property_sheets.h"

#include "auth/control_info_refresh.h"
#include "auth/user_auth_settings.h"
#include "backend/capability_mapping.h"
#include "backend/field_filter.h"
#include "backend/print_start_capability.h"
#include "backend/print_start_credentials.h"
#include "backend/wake_on_call.h"
#include "cache/device_cache.h"
#include "cache/device_items.h"
#include "cache/device_value_cache.h"
#include "cache/renewal.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "environment_queries.h"
#include "inquiry/device_inquiry.h"
#include "model_info.h"
#include "module_handles.h"
#include "precheck/comm_precheck.h"
#include "printer_data/printer_data_values.h"
#include "private_devmode.h"
#include "progress/progress_window.h"
#include "tessera/tessera_binding.h"
#include "tessera/tessera_version.h"
#include "tessera/tsra_context.h"
#include "vendor_name.h"

#include <win/memory.h>
#include <win/text.h>

#include <cstring>
#include <memory>

namespace {

constexpr DWORD kCommunityBytes = 65;
constexpr DWORD kStateCount = 6;
constexpr DWORD kBdcFlags = 0xC377;
constexpr DWORD kTesseraFlags = 0xDF77;
constexpr DWORD kHeaderFooterBytes = 20004;
constexpr DWORD kOverlayBytes = 18404;
constexpr WORD kHeaderFooterAt = 3193;  // DEVMODE byte: header and footer asked for
constexpr WORD kOverlayAt = 3698;       // DEVMODE byte: the overlay kind (3: the printer's)
constexpr WORD kRecipientAt = 7386;     // DEVMODE: "RecipientUserName", 80 characters
constexpr DWORD kRecipientChars = 80;
constexpr DWORD kRecipientBytes = 162;

bool Initialised() { return Mod_GetInstance() && g_ModelInfo; }

DWORD U32(const BYTE* p, DWORD at) {
  DWORD v = 0;
  std::memcpy(&v, p + at, 4);
  return v;
}
void SetU32(BYTE* p, DWORD at, DWORD v) { std::memcpy(p + at, &v, 4); }

DWORD AuthUseEngine(HANDLE printer) {
  DWORD value = 0;
  return Usr_ReadAuthUseEngine(printer, &value, VendorDisplayName) ? value : 0;
}

struct Wanted {
  bool headerFooter = false, overlay = false;
};
Wanted WantedOf(const BYTE* devmode) {
  Wanted w;
  if (!devmode) return w;
  w.headerFooter = devmode[kHeaderFooterAt] != 0;
  w.overlay = g_ModelInfo->Overlay_DlgType == 2 && devmode[kOverlayAt] == 3;
  return w;
}

// Steps shared by both roads once a session holds the device's capability: the user settings
// (with the recipient's name filtered), the interim settings, and the login. False when the
// login fails.
bool PrepareUser(TsraSession* session, HANDLE printer, BYTE* settings, BYTE* block, BYTE* devmode, DWORD authUseEngine,
                 bool* driverUser) {
  const DWORD interim = Cap_IsInterimAuthOn(g_ModelInfo, settings, g_DeviceOptionTable, authUseEngine);
  if (!U32(block, sheet::kUserSettingsRead)) {
    DWORD logonNameUsed = 0;
    Usr_ReadUserSettings(printer, VendorDisplayName, devmode, interim, 0, &logonNameUsed, g_ModelInfo, settings,
                         g_DeviceOptionTable);
    char16_t recipient[kRecipientChars + 1] = {};
    std::memcpy(recipient, devmode + kRecipientAt, kRecipientChars * sizeof(char16_t));
    if (recipient[0]) {
      DWORD removed = 0;
      if (Fld_FilterText("RecipientUserName", recipient, kRecipientChars + 1, nullptr, 0, &removed))
        std::memcpy(devmode + kRecipientAt, recipient, kRecipientChars * sizeof(char16_t));
      else
        std::memset(devmode + kRecipientAt, 0, kRecipientBytes);
    }
    SetU32(block, sheet::kUserSettingsRead, 1);
  }
  if (!U32(block, sheet::kInterimRead)) {
    if (g_ModelInfo->InterimAuthenticSetting && Usr_ReadInterimUI(printer, VendorDisplayName, block + sheet::kInterimArea))
      Usr_WriteInterimUI(printer, VendorDisplayName, block + sheet::kInterimArea);
    SetU32(block, sheet::kInterimRead, 1);
  }
  char password[73];
  *driverUser = Key_ReadDriverUserPassword(printer, password, -1, 0, 0) != 0 && session->loggedIn;
  device::SecureWipe(password, sizeof password);
  return *driverUser || Key_Login(0, session, printer, devmode, settings, interim, KeyCipher{}) != 0;
}

// After the job-control refresh: the capability mapped, the fetched markers cleared, and when the
// DEVMODE asks for header/footer or overlay, the user prepared and logged in. False when nothing
// is to be fetched.
bool MapAndPrepare(TsraSession* session, HANDLE printer, BYTE* settings, BYTE* block, BYTE* devmode,
                   DWORD authUseEngine, Wanted* w, bool* driverUser) {
  Cap_ApplyTsraAuthCapability(session, settings, nullptr);
  SetU32(block, sheet::kPermanentFetched, 0);
  SetU32(block, sheet::kFileInfoFetched, 0);
  *w = WantedOf(devmode);
  *driverUser = false;
  return (w->headerFooter || w->overlay) && PrepareUser(session, printer, settings, block, devmode, authUseEngine, driverUser);
}

// The device's header/footer (permanent setting of kind 5) or overlay files (file information of
// kind 9), for the driver user when that login holds.
bool FetchFromDevice(TsraSession* session, bool driverUser, bool overlay, BYTE* out) {
  if (overlay)
    return (driverUser ? Tsra_GetFileInfoForDriver(session, 0, out) : Tsra_QueryFileInfo(session, out)) != 0;
  return (driverUser ? Tsra_GetPermanentSettingForDriver(session, 0, out) : Tsra_QueryPermanentSetting(session, out)) != 0;
}

}  // namespace

void Sheet_RefreshFromDevice(double apiVersion, const char*, TsraComContext* context, HANDLE printer,
                             const char* address, BYTE* settings, BYTE* block, BYTE* devmode) {
  bool stored = true;
  TsraSession* session = BackEnd_OpenStoredSession(apiVersion, context, address, printer, settings, &stored);
  if (!session) return;
  const DWORD authUseEngine = AuthUseEngine(printer);
  if (stored && Tsra_EnsureAccess(session)) {
    Usr_RefreshControlInfo(session, context, printer, Tsra_IsCurrentApi(apiVersion) ? 0 : 1, authUseEngine);
    Wanted w;
    bool driverUser = false;
    if (MapAndPrepare(session, printer, settings, block, devmode, authUseEngine, &w, &driverUser)) {
      bool ok = true;
      if (w.headerFooter && (ok = FetchFromDevice(session, driverUser, false, block + sheet::kPermanent)))
        SetU32(block, sheet::kPermanentFetched, 1);
      if (ok && w.overlay && FetchFromDevice(session, driverUser, true, block + sheet::kFileInfo))
        SetU32(block, sheet::kFileInfoFetched, 1);
    }
  }
  Tsra_FreeSession(session);
}

void Bidi_SetCapabilityFromDevice(TsraSession* session, DWORD useCache, TsraComContext* context, const char* address,
                                  HANDLE printer, const DWORD* states) {
  char community[kCommunityBytes] = {};
  Snmp_ReadCommunity(printer, community, kCommunityBytes);
  BYTE cached[744] = {};
  const BYTE* record = nullptr;
  void* asked = nullptr;
  WCHAR printerName[260] = {}, driverName[260] = {};
  if (useCache == 1 && !Renewal_MustAskDevice(kItemAuthCapability, states) && Prn_GetPrinterName(printer, printerName, 260) &&
      Prn_GetDriverName(printer, driverName, 260) &&
      DevCache_ReadFixed({VendorDisplayName, printerName, driverName}, kItemAuthCapability, cached)) {
    record = cached;
  } else {
    asked = Dev_GatedGetAuthCapability(Mod_GetInstance(), address, community);
    record = static_cast<const BYTE*>(asked);
  }
  if (record) Tsra_SetAuthCapabilityFromRecord(session, context, record);
  if (asked) GlobalFree(asked);
}

TsraSession* Tsra_OpenConfiguredSession(HANDLE printer, TsraComContext* context, const char* address,
                                        double apiVersion, const DWORD* states) {
  WCHAR printerName[260] = {}, driverName[260] = {};
  Prn_GetPrinterName(printer, printerName, 260);
  Prn_GetDriverName(printer, driverName, 260);
  BYTE conf[20] = {};
  const BYTE* record = nullptr;
  void* asked = nullptr;
  if (!Renewal_MustAskDevice(kItemTesseraConf, states) &&
      DevCache_ReadFixed({VendorDisplayName, printerName, driverName}, kItemTesseraConf, conf)) {
    record = conf;
  } else {
    char community[kCommunityBytes] = {};
    Snmp_ReadCommunity(printer, community, kCommunityBytes);
    asked = Dev_GatedGetTesseraConf(Mod_GetInstance(), address, community, Tsra_GetInquiryLevel(apiVersion));
    record = static_cast<const BYTE*>(asked);
  }
  // With a configuration the context already holds, no report is needed.
  TsraSession* session = Tsra_CreateSessionFromConfig(apiVersion, context, address,
                                                      context && context->configurationKnown ? nullptr : record);
  if (asked) GlobalFree(asked);
  if (session) Bidi_SetCapabilityFromDevice(session, 1, context, address, printer, states);
  return session;
}

void Sheet_RefreshFromDeviceCache(double apiVersion, const char*, TsraComContext* context, HANDLE printer,
                                  const char* address, BYTE* settings, BYTE* block, BYTE* devmode, DWORD* states) {
  TsraSession* session = Tsra_OpenConfiguredSession(printer, context, address, apiVersion, states);
  if (!session) return;
  const DWORD authUseEngine = AuthUseEngine(printer);
  WCHAR printerName[260] = {}, driverName[260] = {};
  Prn_GetPrinterName(printer, printerName, 260);
  Prn_GetDriverName(printer, driverName, 260);
  Bidi_RefreshWithDeviceCapability(session, 1, context, address, Tsra_IsCurrentApi(apiVersion) ? 0 : 1, states,
                                   authUseEngine, printer);
  Wanted w;
  bool driverUser = false;
  if (MapAndPrepare(session, printer, settings, block, devmode, authUseEngine, &w, &driverUser)) {
    struct Value {
      bool wanted;
      DWORD item, bytes, at, marker;
      void* (*read)(LPCWSTR, LPCWSTR, LPCWSTR, HANDLE, DWORD);
      DWORD (*write)(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, const void*, HANDLE, DWORD);
      bool overlay;
    } values[] = {
        {w.headerFooter, kItemHeaderFooter, kHeaderFooterBytes, sheet::kPermanent, sheet::kPermanentFetched,
         &DevCache_ReadHeaderFooter, &DevCache_WriteHeaderFooter, false},
        {w.overlay, kItemOverlay, kOverlayBytes, sheet::kFileInfo, sheet::kFileInfoFetched, &DevCache_ReadOverlay,
         &DevCache_WriteOverlay, true},
    };
    for (const Value& v : values) {
      if (!v.wanted) continue;
      void* cached = Renewal_MustAskDevice(v.item, states) ? nullptr
                                                           : v.read(VendorDisplayName, printerName, driverName, printer, v.bytes);
      if (cached) {
        std::memcpy(block + v.at, cached, v.bytes);
        GlobalFree(cached);
      } else {
        if (!FetchFromDevice(session, driverUser, v.overlay, block + v.at)) break;
        v.write(nullptr, nullptr, VendorDisplayName, printerName, driverName, block + v.at, printer, v.bytes);
      }
      SetU32(block, v.marker, 1);
    }
  }
  Tsra_FreeSession(session);
}

extern "C" LONG WINAPI Bidi_DocumentPropertySheets_Init(HANDLE printer, const WCHAR* printerName,
                                                        TsraComContext* context, BYTE* settings, BYTE* block,
                                                        const BYTE* request) {
  if (!Initialised() || !settings || !block || !printerName) return 0;
  const bool tessera = IsTsraSupported(settings, printer) != FALSE;
  DWORD states[kStateCount];
  Cap_FillStates(states, kStateCount, kRenewalAskDevice);
  // The window lives for the whole call and goes on every path.
  auto window = std::make_unique<ProgressWindow>(printer, kSheetMessageSlot, kSheetAnimation);
  char community[kCommunityBytes] = {};
  Snmp_ReadCommunity(printer, community, kCommunityBytes);
  // The skip flag is honoured on both roads: a caller that asks for nothing gets nothing.
  if (request && U32(request, sheetrequest::kSkip) != 0) return 0;
  BYTE* devmode = request ? reinterpret_cast<BYTE*>(static_cast<uintptr_t>(U32(request, sheetrequest::kDevmode))) : nullptr;

  std::memset(block + sheet::kAddress, 0, sheet::kAddressBytes);
  char address[sheet::kAddressBytes] = {};
  DWORD usb = 0;
  const DWORD precheck = Dev_PreCheck(1, Mod_GetInstance(), printerName, settings, &usb, address, sheet::kAddressBytes);
  if (precheck != kPreCheckReachable) return static_cast<LONG>(precheck);
  if (!usb) std::memcpy(block + sheet::kAddress, address, strnlen(address, sheet::kAddressBytes - 1));

  window->Start(nullptr);
  if (usb) SetU32(block, sheet::kUsb, 1);
  else Tsra_CallAccessWarmUp();
  const BYTE* listsRoom[kTrayValueLists] = {};
  const BYTE* const* lists = BackEnd_TrayLists(listsRoom);
  DWORD optionsChanged = 0, traysChanged = 0;
  InquiryRequest r = BackEnd_InquiryRequest(tessera ? kTesseraFlags : kBdcFlags, address, printerName, settings, community, lists,
                                            &optionsChanged, &traysChanged);
  r.usb = usb;
  if (tessera) r.states = states;
  const DWORD inquired = BackEnd_Inquire(r);
  const double api = Tsra_GetApiVersion(g_ModelInfo, settings, g_DeviceOptionTable);
  if (!usb && inquired == kInquiryDone && api != 0.0) {
    char userName[sheet::kUserNameChars] = {};
    // The block's name, read within its first 72 characters whether or not it ends there.
    char16_t wide[sheet::kUserNameChars] = {};
    std::memcpy(wide, block + sheet::kUserName, (sheet::kUserNameChars - 1) * sizeof(char16_t));
    WideCharToMultiByte(1252, 0, wide, static_cast<int>(win::StrLen(wide)), userName, sizeof userName - 1, nullptr,
                        nullptr);
    if (tessera) Sheet_RefreshFromDeviceCache(api, userName, context, printer, address, settings, block, devmode, states);
    else Sheet_RefreshFromDevice(api, userName, context, printer, address, settings, block, devmode);
  }
  window->Stop();
  return static_cast<LONG>(inquired);
}
