// Print-start capability and communication check (print_start_capability.h).
#include "backend/print_start_capability.h"

#include "auth/control_info_refresh.h"
#include "auth/user_auth_settings.h"
#include "backend/capability_mapping.h"
#include "backend/wake_on_call.h"
#include "cache/device_cache.h"
#include "cache/device_items.h"
#include "cache/renewal.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "environment_queries.h"
#include "media_lists.h"
#include "model_info.h"
#include "module_handles.h"
#include "precheck/comm_precheck.h"
#include "printer_data/printer_data_values.h"
#include "private_devmode.h"
#include "tessera/tessera_binding.h"
#include "tessera/tessera_version.h"
#include "tessera/tsra_context.h"
#include "vendor_name.h"

#include <win/memory.h>
#include <win/spooler.h>

#include <cstring>
#include <vector>

namespace {

constexpr DWORD kAddressChars = 64;
constexpr DWORD kQueueNameChars = 260;
constexpr DWORD kCommunityBytes = 65;
constexpr DWORD kStateCount = 6;
constexpr DWORD kTesseraConfBytes = 20;
constexpr DWORD kBdcAuthRecordBytes = 744;
constexpr DWORD kEncryptionSettingBytes = 8;

BackEndInquiry g_inquiry = nullptr;

bool Initialised() { return BackEnd_Initialised(); }

WORD Word(const BYTE* settings, WORD at) {
  WORD v = 0;
  std::memcpy(&v, settings + at, sizeof v);
  return v;
}

bool IsOneOf(DWORD v, std::initializer_list<DWORD> set) {
  for (DWORD s : set)
    if (v == s) return true;
  return false;
}

// What every body reads first.
struct Opening {
  HANDLE printer;
  const WCHAR* printerName;
  TsraComContext* context;
  BYTE* settings;
  DWORD authType = 1;
  char community[kCommunityBytes] = {};
  DWORD authUseEngine = 0;
  WORD autoAcquisition = 0, switch962 = 0, switch964 = 0;
  double api = 0;
  char found[kAddressChars] = {};  // the address the pre-check found

  Opening(HANDLE p, const WCHAR* name, TsraComContext* c, BYTE* s, bool full)
      : printer(p), printerName(name), context(c), settings(s) {
    authType = Cap_GetAuthType(s);
    Snmp_ReadCommunity(p, community, kCommunityBytes);
    if (full) authUseEngine = BackEnd_AuthUseEngine(p);
    autoAcquisition = Pdm_Get(s, dset::kAutoAcquisition);
    switch962 = Word(s, kSwitch962At);
    switch964 = Word(s, kSwitch964At);
    api = Tsra_GetApiVersion(g_ModelInfo, s, g_DeviceOptionTable);
  }
  bool KeepSession() const { return !(switch964 == 1 || authType == 1); }
};

// Pre-check in its network-only mode, the address into the caller's buffer (at most size − 1
// bytes; nothing for a size of 0), then the wake-up. False when the pre-check fails.
bool PreCheckAndWake(Opening& o, char* address, DWORD size) {
  DWORD usb = 0;
  if (Dev_PreCheck(0, Mod_GetInstance(), o.printerName, o.settings, &usb, o.found, kAddressChars) !=
      kPreCheckReachable)
    return false;
  if (address && size) {
    const size_t n = std::min<size_t>(std::strlen(o.found), size - 1);
    std::memcpy(address, o.found, n);
    address[n] = '\0';
  }
  Bidi_WakeOnCall(o.printer, o.printerName, o.settings);
  return true;
}

// The six tray-value lists of the attached model, or null.
struct TrayLists {
  const BYTE* lists[kTrayValueLists] = {};
  const BYTE* const* get() const { return g_MediaLists ? lists : nullptr; }
  TrayLists() { BackEnd_TrayLists(lists); }
};

// One inquiry of a print-start body: the request over the model's tray lists, with counters of
// the changed options and trays the body does not read.
struct PrintStartInquiry {
  const TrayLists lists;
  DWORD optionsChanged = 0, traysChanged = 0;
  InquiryRequest r;
  PrintStartInquiry(const Opening& o, DWORD flags, BYTE* work)
      : r(BackEnd_InquiryRequest(flags, o.found, o.printerName, work, o.community, lists.get(), &optionsChanged,
                                 &traysChanged)) {}
  // The Tessera road asks at the inquiry level of the queue's API version, in record form.
  void OnTesseraRoad(const Opening& o, DWORD* states) {
    r.states = states;
    r.tesseraArgument = Tsra_GetInquiryLevel(o.api);
    r.form = 1;
  }
  DWORD Run() { return BackEnd_Inquire(r); }
};

TsraSession* OpenStored(const Opening& o, bool* stored) {
  return BackEnd_OpenStoredSession(o.api, o.context, o.found, o.printer, o.settings, stored);
}

void SetUpdateFlag(const Opening& o, DWORD value) { Usr_WriteUpdateFlag(o.printer, VendorDisplayName, value); }

// The refresh flag of the bodies: 1 when a switch is set or the type is 1, else when the API
// version is not the current one.
DWORD RefreshFlag(const Opening& o) {
  if (o.switch962 || o.switch964 || o.authType == 1) return 1;
  return Tsra_IsCurrentApi(o.api) ? 0 : 1;
}

// Step 1 of the full bodies with AutoAcquisition 0 outside the credential case: the stored
// session alone. Returns the body's result.
LONG StoredSessionOnly(Opening& o, char* address, DWORD size) {
  if (!PreCheckAndWake(o, address, size)) return 0;
  TsraSession* session = nullptr;
  if (o.switch964 == 0 && IsOneOf(o.authType, {2, 3, 5, 6})) {
    bool stored = true;
    session = OpenStored(o, &stored);
    if (!session) return 0;
  }
  BackEnd_HandOverSession(o.context, session, o.KeepSession());
  return 1;
}

// Without automatic acquisition the full bodies go on only when the calling module asks for the
// user's credentials (switch 962) and the device authenticates users or tracks accounts; they
// then work on a copy, so the caller's settings stay as they were.
bool CredentialsAsked(const Opening& o) {
  return o.switch962 && (Cap_IsUserAuthOn(g_ModelInfo, o.settings, g_DeviceOptionTable, o.authUseEngine) ||
                         Cap_IsAccountTrackOn(g_ModelInfo, o.settings, g_DeviceOptionTable));
}

LONG BdcFull(Opening& o, char* address, DWORD size) {
  std::vector<BYTE> copy;
  BYTE* work = o.settings;
  if (o.autoAcquisition == 0) {
    copy.assign(o.settings, o.settings + kDeviceSettingsSize);
    work = copy.data();
    if (!CredentialsAsked(o)) return StoredSessionOnly(o, address, size);
  }
  if (!PreCheckAndWake(o, address, size)) return 0;
  if (o.autoAcquisition) {
    Tsra_CallAccessWarmUp();
    PrintStartInquiry inquiry(o, PrintStart_InquiryFlags(PrintStartRoad::Bdc, false, o.autoAcquisition, o.authType),
                              work);
    if (inquiry.Run() != kInquiryDone) return 0;
  }
  LONG result = 1;
  TsraSession* session = nullptr;
  bool stored = true;
  if (o.switch962 || o.switch964 || o.autoAcquisition) {
    session = OpenStored(o, &stored);
    if (!session) result = 0;
  }
  if (session && stored) {
    SetUpdateFlag(o, 2);
    const DWORD refreshed = Usr_RefreshControlInfo(session, o.context, o.printer, RefreshFlag(o), o.authUseEngine);
    SetUpdateFlag(o, 1);
    if (!refreshed) {
      result = 0;
    } else {
      Cap_ApplyTsraAuthCapability(session, work, nullptr);
      result = 1;
    }
  }
  BackEnd_HandOverSession(o.context, session, o.KeepSession());
  return result;
}

LONG BdcPreview(Opening& o, char* address, DWORD size) {
  if (!PreCheckAndWake(o, address, size)) return 0;
  if (!o.autoAcquisition) return 1;
  Tsra_CallAccessWarmUp();
  PrintStartInquiry inquiry(o, PrintStart_InquiryFlags(PrintStartRoad::Bdc, true, o.autoAcquisition, o.authType),
                            o.settings);
  return inquiry.Run() == kInquiryDone ? 1 : 0;
}

// The records the Tessera-road inquiry asks for.
struct TesseraRecords {
  DWORD states[kStateCount];
  DWORD conf[kTesseraConfBytes / 4] = {};
  BYTE capability[kBdcAuthRecordBytes] = {};
  DWORD encryption[kEncryptionSettingBytes / 4] = {};
  TesseraRecords() { Cap_FillStates(states, kStateCount, kRenewalAskDevice); }
};

LONG TesseraFull(Opening& o, char* address, DWORD size) {
  TesseraRecords rec;
  std::vector<BYTE> copy;
  BYTE* work = o.settings;
  if (o.autoAcquisition == 0) {
    copy.assign(o.settings, o.settings + kDeviceSettingsSize);
    work = copy.data();
    if (!CredentialsAsked(o)) return StoredSessionOnly(o, address, size);
  }
  if (!PreCheckAndWake(o, address, size)) return 0;
  Tsra_CallAccessWarmUp();
  const DWORD flags = PrintStart_InquiryFlags(PrintStartRoad::Tessera, false, o.autoAcquisition, o.authType);
  PrintStartInquiry inquiry(o, flags, work);
  inquiry.OnTesseraRoad(o, rec.states);
  inquiry.r.tesseraConf = rec.conf;
  inquiry.r.authCapability = rec.capability;
  inquiry.r.encryption = rec.encryption;
  const DWORD inquired = inquiry.Run();
  if (inquired != kInquiryDone && (flags & kInquiryMustSucceed)) return 0;

  WCHAR* printerName = nullptr;
  WCHAR* driverName = nullptr;
  Tsra_GetQueueNames(o.settings, &printerName, &driverName, o.printer);
  const bool refreshDue = (o.switch962 || o.switch964 || o.autoAcquisition) && !IsOneOf(o.authType, {0, 1});
  const bool credentialsDue = Cap_CachedAuthNeedsCredentials(rec.states, printerName, driverName) != 0;
  LONG result = 1;
  if (!refreshDue && !credentialsDue) {
    SetUpdateFlag(o, 2);
    SetUpdateFlag(o, 1);
  } else {
    const bool ok = inquired == kInquiryDone;
    TsraDeviceSessionRequest request{o.printer, o.context, 1, printerName, driverName, o.api, o.found, 1, rec.states,
                                     ok ? reinterpret_cast<const BYTE*>(rec.conf) : nullptr,
                                     ok ? rec.capability : nullptr};
    TsraSession* session = Tsra_OpenDeviceSession(request);
    if (session) {
      SetUpdateFlag(o, 2);
      const DWORD obtained = Bidi_RefreshWithDeviceCapability(session, 1, o.context, o.found, RefreshFlag(o),
                                                              rec.states, o.authUseEngine, o.printer);
      SetUpdateFlag(o, 1);
      if (!obtained) {
        result = 0;
      } else {
        Cap_ApplyTsraAuthCapability(session, work, nullptr);
      }
      BackEnd_HandOverSession(o.context, session, o.KeepSession());
    }
  }
  if (printerName) LocalFree(printerName);
  if (driverName) LocalFree(driverName);
  return result;
}

LONG TesseraPreview(Opening& o, char* address, DWORD size) {
  TesseraRecords rec;
  if (!PreCheckAndWake(o, address, size)) return 0;
  if (!o.autoAcquisition) return 1;
  Tsra_CallAccessWarmUp();
  PrintStartInquiry inquiry(o, PrintStart_InquiryFlags(PrintStartRoad::Tessera, true, o.autoAcquisition, o.authType),
                            o.settings);
  inquiry.OnTesseraRoad(o, rec.states);
  return inquiry.Run() == kInquiryDone ? 1 : 0;
}

bool PreviewWanted(const BYTE* devmode) {
  return g_ModelInfo && g_ModelInfo->PrintPreview == 1 && devmode && Pdm_Get(devmode, pdm::kPrintPreview) == 1;
}

void WritePlace(const TsraSession* session, DWORD* placeCode) {
  if (placeCode) *placeCode = Tsra_GetAuthPlaceCode(session);
}

}  // namespace

DWORD PrintStart_InquiryFlags(PrintStartRoad road, bool preview, WORD autoAcquisition, DWORD authType) {
  if (road == PrintStartRoad::Bdc) return preview ? 0x4223 : 0x4027;
  if (preview) return 0x4623;
  const DWORD base = autoAcquisition ? 0x4027 : 0x3;
  if (authType == 0 || authType == 1) return base | 0xC00;
  return autoAcquisition == 1 ? 0x7C27 : base | 0x1C00;
}

DWORD PrintStart_IsCommunicateFlags(DWORD authType, WORD switch962, WORD autoAcquisition) {
  if (authType == 1) return 0;
  return switch962 && autoAcquisition == 1 ? 0x3C03 : 0x1C03;
}

void BackEnd_SetInquiry(BackEndInquiry inquiry) { g_inquiry = inquiry; }

bool BackEnd_Initialised() { return Mod_GetInstance() && g_ModelInfo; }

DWORD BackEnd_AuthUseEngine(HANDLE printer) {
  DWORD value = 0;
  return Usr_ReadAuthUseEngine(printer, &value, VendorDisplayName) ? value : 0;
}

InquiryRequest BackEnd_InquiryRequest(DWORD flags, const char* address, const WCHAR* printerName, BYTE* settings,
                                      const char* community, const BYTE* const* lists, DWORD* optionsChanged,
                                      DWORD* traysChanged) {
  InquiryRequest r{};
  r.flags = flags;
  r.address = address;
  r.self = Mod_GetInstance();
  r.printerName = printerName;
  r.optionsWanted = 1;
  r.traysWanted = lists ? 1 : 0;
  r.model = g_ModelInfo;
  r.table = g_DeviceOptionTable;
  r.trayLists = lists;
  r.settings = settings;
  r.optionsChanged = optionsChanged;
  r.traysChanged = traysChanged;
  r.community = community;
  return r;
}

TsraSession* BackEnd_OpenStoredSession(double apiVersion, TsraComContext* context, const char* address, HANDLE printer,
                                       const BYTE* settings, bool* stored) {
  TsraSession* s = Tsra_OpenStoredSession(apiVersion, context, address);
  *stored = true;
  if (s && Cap_IsSingleSignOnOn(settings))
    *stored = Usr_WriteSsoHostName(printer, VendorDisplayName, reinterpret_cast<const char*>(s->settings2),
                                   kTsraConfigHostNameBytes) != FALSE;
  return s;
}

const BYTE* const* BackEnd_TrayLists(const BYTE* lists[kTrayValueLists]) {
  if (!g_MediaLists) return nullptr;
  const MediaLists& m = *g_MediaLists;
  const MediaListItem* all[kTrayValueLists] = {m.sizes, m.orientations, m.mediaTypes, m.weights, m.colors, m.holes};
  for (DWORD i = 0; i < kTrayValueLists; ++i) lists[i] = reinterpret_cast<const BYTE*>(all[i]);
  return lists;
}

DWORD BackEnd_Inquire(const InquiryRequest& request) {
  return g_inquiry ? g_inquiry(request) : Dev_InquireDevice(request);
}

void BackEnd_HandOverSession(TsraComContext* context, TsraSession* session, bool keep) {
  if (!session) return;  // nothing was opened: the context keeps what it had
  if (!context) {
    Tsra_FreeSession(session);
    return;
  }
  TsraSession* previous =
      context->liveSession && context->session != &context->embeddedSession ? context->session : nullptr;
  if (previous && previous != session) Tsra_FreeSession(previous);
  if (keep) {
    context->session = session;
    context->liveSession = 1;
    return;
  }
  Tsra_FreeSession(session);
  context->session = &context->embeddedSession;
  context->liveSession = 0;
}

void BackEnd_ReleaseSession(TsraComContext* context, TsraSession* session) {
  if (!session || (context && session == &context->embeddedSession)) return;
  const bool live = context && context->liveSession && context->session == session;
  Tsra_FreeSession(session);
  if (live) {
    context->session = &context->embeddedSession;
    context->liveSession = 0;
  }
}

DWORD Bidi_RefreshWithDeviceCapability(TsraSession* session, DWORD useCache, TsraComContext* context,
                                       const char* address, DWORD refresh, const DWORD* states, DWORD authUseEngine,
                                       HANDLE printer) {
  BYTE cached[kBdcAuthRecordBytes] = {};
  const BYTE* record = nullptr;
  void* asked = nullptr;
  WCHAR printerName[kQueueNameChars] = {}, driverName[kQueueNameChars] = {};
  if (useCache == 1 && !Renewal_MustAskDevice(kItemAuthCapability, states) &&
      Prn_GetPrinterName(printer, printerName, kQueueNameChars) && Prn_GetDriverName(printer, driverName, kQueueNameChars) &&
      DevCache_ReadFixed({VendorDisplayName, printerName, driverName}, kItemAuthCapability, cached)) {
    record = cached;
  } else {
    char community[kCommunityBytes] = {};
    Snmp_ReadCommunity(printer, community, kCommunityBytes);
    asked = Dev_GatedGetAuthCapability(Mod_GetInstance(), address, community);
    record = static_cast<const BYTE*>(asked);
  }
  if (!record) return 0;
  Usr_RefreshControlInfo(session, context, printer, refresh, record, authUseEngine);
  if (asked) GlobalFree(asked);
  return 1;
}

DWORD Bidi_InquireForTessera(DWORD flags, const char* address, HMODULE self, const WCHAR* printerName, BYTE* settings,
                             DWORD* states, DWORD form, DWORD* tesseraConf, BYTE* authCapability, DWORD* encryption,
                             BYTE* paperRecords, HANDLE printer) {
  char community[kCommunityBytes] = {};
  HANDLE byName = nullptr;
  if (printerName && OpenPrinterW(const_cast<WCHAR*>(printerName), &byName, nullptr)) {
    Snmp_ReadCommunity(byName, community, kCommunityBytes);
    ClosePrinter(byName);
  } else {
    Snmp_ReadCommunity(printer, community, kCommunityBytes);
  }
  InquiryRequest r{};
  r.flags = flags;
  r.address = address;
  r.self = self;
  r.printerName = printerName;
  r.model = g_ModelInfo;
  r.table = g_DeviceOptionTable;
  r.settings = settings;
  r.community = community;
  r.states = states;
  r.tesseraArgument = Tsra_GetInquiryLevel(Tsra_GetApiVersion(g_ModelInfo, settings, g_DeviceOptionTable));
  r.form = form;
  r.tesseraConf = tesseraConf;
  r.authCapability = authCapability;
  r.encryption = encryption;
  r.paperRecords = paperRecords;
  return BackEnd_Inquire(r);
}

extern "C" {

LONG WINAPI Bidi_PrintStart_GetAuthCapability(HANDLE printer, const WCHAR* printerName, TsraComContext* context,
                                              BYTE* settings, char* address, DWORD addressSize, BYTE* devmode) {
  if (!Initialised() || !settings || !printerName) return 0;
  if (address && addressSize) std::memset(address, 0, addressSize);
  const bool preview = PreviewWanted(devmode);
  Opening o(printer, printerName, context, settings, !preview);
  if (IsTsraSupported(settings, printer)) return preview ? TesseraPreview(o, address, addressSize) : TesseraFull(o, address, addressSize);
  return preview ? BdcPreview(o, address, addressSize) : BdcFull(o, address, addressSize);
}

LONG WINAPI Bidi_PrintStart_IsCommunicate(HANDLE printer, BYTE* settings, TsraComContext* context, const char* address,
                                          DWORD* placeCode) {
  if (!Initialised() || !settings || !address) return 0;
  WCHAR* printerName = nullptr;
  WCHAR* driverName = nullptr;
  Tsra_GetQueueNames(settings, &printerName, &driverName, printer);
  Opening o(printer, printerName, context, settings, true);
  std::strncpy(o.found, address, kAddressChars - 1);
  LONG result = 0;
  if (!IsTsraSupported(settings, printer)) {
    bool stored = true;
    TsraSession* session = OpenStored(o, &stored);
    if (session && stored) {
      SetUpdateFlag(o, 2);
      const DWORD refreshed = Usr_RefreshControlInfo(session, context, printer, 1, o.authUseEngine);
      SetUpdateFlag(o, 1);
      if (refreshed) {
        WritePlace(session, placeCode);
        result = 1;
      }
    }
    BackEnd_ReleaseSession(context, session);
  } else {
    TesseraRecords rec;
    Tsra_CallAccessWarmUp();
    const DWORD flags = PrintStart_IsCommunicateFlags(o.authType, o.switch962, o.autoAcquisition);
    const DWORD inquired = Bidi_InquireForTessera(flags, o.found, Mod_GetInstance(), printerName, settings, rec.states, 1,
                                                  rec.conf, rec.capability, rec.encryption, nullptr, printer);
    if (inquired == kInquiryDone || !(flags & kInquiryMustSucceed)) {
      const bool ok = inquired == kInquiryDone;
      TsraDeviceSessionRequest request{printer, context, 1, printerName, driverName, o.api, o.found, 1, rec.states,
                                       ok ? reinterpret_cast<const BYTE*>(rec.conf) : nullptr,
                                       ok ? rec.capability : nullptr};
      TsraSession* session = Tsra_OpenDeviceSession(request);
      if (session) {
        SetUpdateFlag(o, 2);
        const DWORD obtained =
            Bidi_RefreshWithDeviceCapability(session, 1, context, o.found, 1, rec.states, o.authUseEngine, printer);
        SetUpdateFlag(o, 1);
        if (obtained) {
          WritePlace(session, placeCode);
          result = 1;
        }
        BackEnd_ReleaseSession(context, session);
      }
    }
  }
  if (printerName) LocalFree(printerName);
  if (driverName) LocalFree(driverName);
  return result;
}

}  // extern "C"
