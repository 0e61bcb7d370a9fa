// The printer event's back end (printer_event.h).
#include "backend/printer_event.h"

#include "auth/control_info_refresh.h"
#include "backend/capability_mapping.h"
#include "backend/print_start_capability.h"
#include "backend/print_start_credentials.h"
#include "backend/wake_on_call.h"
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
#include "tessera/tessera_binding.h"
#include "tessera/tessera_version.h"
#include "tessera/tsra_context.h"
#include "secret_wipe.h"
#include "vendor_name.h"

#include <win/memory.h>

#include <cstring>
#include <vector>

namespace {

constexpr DWORD kAddressChars = 64;
constexpr DWORD kCommunityBytes = 65;
constexpr DWORD kStateCount = 6;
constexpr DWORD kBdcFlags = 0xC377;
constexpr DWORD kTesseraFlags = 0xFB77;
constexpr DWORD kPaperRecordBytes = 280 * 20;

bool Initialised() { return BackEnd_Initialised(); }
DWORD AuthUseEngine(HANDLE printer) { return BackEnd_AuthUseEngine(printer); }

// After the refresh and the mapping: when the job key is wanted, the login unless the session is
// the driver user's, then the encryption setting and the key.
void FetchKey(TsraSession* session, HANDLE printer, BYTE* devmode, BYTE* settings, DWORD authUseEngine, bool tessera,
              const DWORD* states, bool forDriverAlways) {
  if (!Key_IsKeyWanted(devmode, settings, authUseEngine)) return;
  char driverPassword[73];
  const bool driverUser = Key_ReadDriverUserPassword(printer, driverPassword, -1, 0, 0) != 0;
  device::SecureWipe(driverPassword, sizeof driverPassword);
  const bool asDriver = driverUser && session->loggedIn;
  if (!asDriver && !Key_Login(0, session, printer, devmode, settings, 0, KeyCipher{})) return;
  BYTE record[kEncryptionSettingBytes] = {};
  if (Key_ReadEncryptionSetting(session, printer, asDriver || forDriverAlways, tessera, states, record))
    Key_StoreFromRecord(printer, record, settings);
  device::SecureWipe(record, sizeof record);
}

}  // namespace

DWORD Evt_RefreshFromStoredSession(double apiVersion, TsraComContext* context, HANDLE printer, const char* address,
                                   BYTE* devmode, BYTE* settings, DWORD authUseEngine) {
  bool stored = true;
  TsraSession* session = BackEnd_OpenStoredSession(apiVersion, context, address, printer, settings, &stored);
  if (!session) return 0;
  DWORD done = 0;
  if (stored && Tsra_EnsureAccess(session)) {
    Usr_RefreshControlInfo(session, context, printer, Tsra_IsCurrentApi(apiVersion) ? 0 : 1, authUseEngine);
    Cap_ApplyTsraAuthCapability(session, settings, nullptr);
    DWORD states[kStateCount];
    Cap_FillStates(states, kStateCount, kRenewalAskDevice);
    FetchKey(session, printer, devmode, settings, authUseEngine, false, states, false);
    done = 1;
  }
  Tsra_FreeSession(session);
  return done;
}

DWORD Evt_RefreshFromDevice(double apiVersion, TsraComContext* context, HANDLE printer, const char* address,
                            BYTE* devmode, BYTE* settings, DWORD authUseEngine, DWORD* states, const BYTE* conf,
                            const BYTE* capability) {
  WCHAR* printerName = nullptr;
  WCHAR* driverName = nullptr;
  DWORD done = 0;
  if (Tsra_GetQueueNames(settings, &printerName, &driverName, printer)) {
    TsraDeviceSessionRequest request{printer, context, 1, printerName, driverName, apiVersion, address, 1, states,
                                     conf, capability};
    if (TsraSession* session = Tsra_OpenDeviceSession(request)) {
      if (Tsra_EnsureAccess(session)) {
        Usr_RefreshControlInfo(session, context, printer, Tsra_IsCurrentApi(apiVersion) ? 0 : 1, capability,
                               authUseEngine);
        Cap_ApplyTsraAuthCapability(session, settings, nullptr);
        FetchKey(session, printer, devmode, settings, authUseEngine, true, states, true);
        done = 1;
      }
      Tsra_FreeSession(session);
    }
  }
  if (printerName) LocalFree(printerName);
  if (driverName) LocalFree(driverName);
  return done;
}

extern "C" LONG WINAPI Bidi_PrnterEvent_Initialize(HANDLE printer, const WCHAR* printerName, TsraComContext* context,
                                                   BYTE* devmode, BYTE* settings) {
  if (!Initialised() || !settings || !printerName) return 0;
  // Without automatic acquisition there is nothing to refresh: nothing is asked of the device.
  if (Pdm_Get(settings, dset::kAutoAcquisition) == 0) return 0;
  char address[kAddressChars] = {};
  DWORD usb = 0;
  const DWORD precheck = Dev_PreCheck(0, Mod_GetInstance(), printerName, settings, &usb, address, kAddressChars);
  if (precheck != kPreCheckReachable) return static_cast<LONG>(precheck);
  char community[kCommunityBytes] = {};
  Snmp_ReadCommunity(printer, community, kCommunityBytes);
  Tsra_CallAccessWarmUp();
  const bool tessera = IsTsraSupported(settings, printer) != FALSE;
  const double api = Tsra_GetApiVersion(g_ModelInfo, settings, g_DeviceOptionTable);

  const BYTE* listsRoom[kTrayValueLists] = {};
  const BYTE* const* lists = BackEnd_TrayLists(listsRoom);
  DWORD optionsChanged = 0, traysChanged = 0;
  DWORD states[kStateCount];
  Cap_FillStates(states, kStateCount, kRenewalAskDevice);
  DWORD conf[5] = {};
  BYTE capability[744] = {};
  DWORD encryption[2] = {};
  std::vector<BYTE> papers(tessera ? kPaperRecordBytes : 0);
  InquiryRequest r = BackEnd_InquiryRequest(tessera ? kTesseraFlags : kBdcFlags, address, printerName, settings, community, lists,
                                            &optionsChanged, &traysChanged);
  if (tessera) {
    r.states = states;
    r.tesseraArgument = Tsra_GetInquiryLevel(api);
    r.form = 1;
    r.tesseraConf = conf;
    r.authCapability = capability;
    r.encryption = encryption;
    r.paperRecords = papers.data();
  }
  const DWORD inquired = BackEnd_Inquire(r);
  if (inquired != kInquiryDone) return static_cast<LONG>(inquired);
  if (api == 0.0) return 0;
  const DWORD authUseEngine = AuthUseEngine(printer);
  const DWORD done = tessera ? Evt_RefreshFromDevice(api, context, printer, address, devmode, settings, authUseEngine,
                                                     states, reinterpret_cast<const BYTE*>(conf), capability)
                             : Evt_RefreshFromStoredSession(api, context, printer, address, devmode, settings,
                                                            authUseEngine);
  return done ? 0 : kEventRefreshFailed;
}
