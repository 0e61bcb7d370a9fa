// Print-start credential check and job encryption key (print_start_credentials.h).
#include "backend/print_start_credentials.h"

#include "auth/control_info_refresh.h"
#include "auth/interim_form.h"
#include "auth/job_control_request.h"
#include "auth/user_auth_settings.h"
#include "backend/capability_mapping.h"
#include "backend/print_start_capability.h"
#include "cache/device_cache.h"
#include "cache/device_items.h"
#include "cache/device_value_cache.h"
#include "cache/renewal.h"
#include "credential_cipher.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "environment_queries.h"
#include "model_info.h"
#include "module_handles.h"
#include "printer_data/printer_data_values.h"
#include "private_devmode.h"
#include "secret_wipe.h"
#include "tessera/tessera_binding.h"
#include "tessera/tessera_version.h"
#include "tessera/tsra_context.h"
#include "vendor_name.h"

#include <win/memory.h>
#include <win/text.h>

#include <algorithm>
#include <cstring>

namespace {

using device::SecretBuffer;

constexpr WORD kCopyProtectAt = 3226;  // DEVMODE byte: copy protection on
constexpr DWORD kQueueNameChars = 260;
constexpr DWORD kStateCount = 6;
constexpr DWORD kDriverPasswordBytes = 73;

bool Initialised() { return BackEnd_Initialised(); }

WORD Word(const BYTE* p, WORD at) {
  WORD v = 0;
  std::memcpy(&v, p + at, sizeof v);
  return v;
}

bool Selected(const BYTE* settings, const char* item) {
  return Opt_IsSelected(settings, "DevUserAuthentication", item) != FALSE;
}

// A password of the DEVMODE, deciphered from a copy of its field into UTF-8. The stored length
// must fit the field; a length of 0 is an empty password. False when the password cannot be
// had (the login then fails without a device call).
bool DecipherPassword(HANDLE printer, const BYTE* devmode, PdmBytes field, PdmScalar<WORD> lengthField,
                      const KeyCipher& cipher, char* utf8, size_t utf8Bytes) {
  std::memset(utf8, 0, utf8Bytes);
  const WORD length = Pdm_Get(devmode, lengthField);
  if (length == 0) return true;
  if (length > field.size) return false;
  SecretBuffer plain(field.size + 1u);
  if (!plain.ok()) return false;
  std::memcpy(plain.data(), devmode + field.offset, length);
  char* text = reinterpret_cast<char*>(plain.data());
  const int n = cipher.callers ? Cry_DecryptCredentialWith(printer, text, length, field.size, cipher.mode,
                                                           cipher.keyId, cipher.subId)
                               : DecryptCredential(printer, text, length, field.size);
  if (n <= 0 || static_cast<size_t>(n) > field.size) return false;
  text[n] = '\0';
  // The deciphered password is an ANSI text; the device takes UTF-8.
  SecretBuffer wide((field.size + 1u) * sizeof(WCHAR));
  if (!wide.ok()) return false;
  auto* units = reinterpret_cast<WCHAR*>(wide.data());
  const int count = MultiByteToWideChar(CP_ACP, 0, text, n, units, static_cast<int>(field.size));
  if (count <= 0) return false;
  return WideCharToMultiByte(CP_UTF8, 0, units, count, utf8, static_cast<int>(utf8Bytes - 1), nullptr, nullptr) > 0;
}

// A wide text of the DEVMODE (read within its field, terminated or not) as UTF-8.
void WideFieldToUtf8(const BYTE* devmode, PdmWideText field, char* utf8, size_t bytes) {
  char16_t text[128] = {};
  Pdm_GetWideText(devmode, field, text, std::min<size_t>(field.chars + 1u, std::size(text)));
  std::memset(utf8, 0, bytes);
  Usr_WideToUtf8(text, utf8, bytes);
}

// The user-server setting of the DEVMODE; 21 stands for the device-and-server items.
WORD UserServerSetting(const BYTE* devmode, const BYTE* settings) {
  WORD value = Pdm_Get(devmode, pdm::kUserServerSetting);
  if (value == 21) {
    if (Selected(settings, "DevUserAuthentic_EngineandGSV")) value = 0;
    else if (Selected(settings, "DevUserAuthentic_GeneralSV")) value = 1;
  }
  return value;
}

DWORD ReadAuthUseEngine(HANDLE printer) { return BackEnd_AuthUseEngine(printer); }

// The state every export's body works with.
struct Body {
  HANDLE printer;
  TsraComContext* context;
  BYTE* devmode;
  BYTE* settings;
  const char* address;
  bool tessera;
  DWORD authType;
  WORD switch964;
  double api;
  DWORD authUseEngine;
  TsraSession* session = nullptr;
  bool live = false;  // the session is the context's live one
  DWORD states[kStateCount];
  WCHAR printerName[kQueueNameChars] = {};
  WCHAR driverName[kQueueNameChars] = {};

  Body(HANDLE p, TsraComContext* c, BYTE* dm, BYTE* s, const char* a)
      : printer(p), context(c), devmode(dm), settings(s), address(a) {
    tessera = IsTsraSupported(s, p) != FALSE;
    authType = Cap_GetAuthType(s);
    switch964 = Word(s, kSwitch964At);
    api = Tsra_GetApiVersion(g_ModelInfo, s, g_DeviceOptionTable);
    authUseEngine = ReadAuthUseEngine(p);
    Cap_FillStates(states, kStateCount, kRenewalUnchanged);
    Prn_GetPrinterName(p, printerName, kQueueNameChars);
    Prn_GetDriverName(p, driverName, kQueueNameChars);
  }
  ~Body() {
    if (!session) return;
    if (live) BackEnd_ReleaseSession(context, session);
    else Tsra_FreeSession(session);
  }
  DevCacheNames Names() const { return {VendorDisplayName, printerName, driverName}; }

  // The context's live session when it may be used, else a new one. False without a session.
  bool OpenSession() {
    if (switch964 != 1 && authType != 1 && context && context->liveSession &&
        context->session != &context->embeddedSession) {
      session = context->session;
      live = true;
    } else if (!tessera) {
      bool stored = true;
      session = BackEnd_OpenStoredSession(api, context, address, printer, settings, &stored);
      if (session && !stored) {
        Tsra_FreeSession(session);
        session = nullptr;
      }
    } else {
      BYTE conf[20] = {}, capability[744] = {};
      const bool haveConf = DevCache_ReadFixed(Names(), kItemTesseraConf, conf) != FALSE;
      const bool haveCapability = DevCache_ReadFixed(Names(), kItemAuthCapability, capability) != FALSE;
      TsraDeviceSessionRequest request{printer, context, 1, printerName, driverName, api, address, 1, states,
                                       haveConf ? conf : nullptr, haveCapability ? capability : nullptr};
      session = Tsra_OpenDeviceSession(request);
      if (session) Bidi_RefreshWithDeviceCapability(session, 1, context, address, 1, states, authUseEngine, printer);
    }
    return session != nullptr;
  }
  // With switch 964 the job-control refresh must succeed before anything else.
  bool RefreshFirst() {
    return switch964 != 1 || Usr_RefreshControlInfo(session, context, printer, 1, authUseEngine) != 0;
  }
  bool EncryptionWanted() const { return Key_IsKeyWanted(devmode, settings, authUseEngine); }
  bool ReadEncryption(bool driverUser, BYTE* record) {
    return Key_ReadEncryptionSetting(session, printer, driverUser, tessera, states, record) != 0;
  }
  DWORD StoreKey(const BYTE* record) { return Key_StoreFromRecord(printer, record, settings); }
};

bool LoggedInAsDriverUser(const TsraSession* s, bool driverPassword) { return driverPassword && s && s->loggedIn; }

}  // namespace

bool Key_IsKeyWanted(const BYTE* devmode, const BYTE* settings, DWORD authUseEngine) {
  return g_ModelInfo && Key_IsEncryptionNeeded(devmode, settings, authUseEngine) && g_ModelInfo->EncryptionKey &&
         Pdm_Get(settings, dset::kAutoAcquisition) != 0;
}

DWORD Key_ReadEncryptionSetting(TsraSession* session, HANDLE printer, bool forDriver, bool cached, const DWORD* states,
                                BYTE* record) {
  if (!session || !record) return 0;
  WCHAR printerName[kQueueNameChars] = {}, driverName[kQueueNameChars] = {};
  if (cached) {
    Prn_GetPrinterName(printer, printerName, kQueueNameChars);
    Prn_GetDriverName(printer, driverName, kQueueNameChars);
    if (!Renewal_MustAskDevice(kItemEncryptionInfo, states))
      if (void* value = DevCache_ReadEncryptionInfo(VendorDisplayName, printerName, driverName, printer,
                                                    kEncryptionSettingBytes)) {
        std::memcpy(record, value, kEncryptionSettingBytes);
        device::SecureWipe(value, kEncryptionSettingBytes);
        GlobalFree(value);
        return 1;
      }
  }
  const DWORD ok = forDriver ? Tsra_GetEncryptionSettingForDriver(session, record, kEncryptionSettingBytes)
                             : (Tsra_EnsureAccess(session) ? Tsra_QueryEncryptionSetting(session, record) : 0);
  if (!ok) return 0;
  if (cached)
    DevCache_WriteEncryptionInfo(nullptr, nullptr, VendorDisplayName, printerName, driverName, record, printer,
                                 kEncryptionSettingBytes);
  return 1;
}

DWORD Key_StoreFromRecord(HANDLE printer, const BYTE* record, BYTE* settings) {
  if (!record) return 0;
  char kind[kEncryptionTextBytes + 1] = {};
  device::SecretArray<kEncryptionTextBytes + 1> key;
  std::memcpy(kind, record + kEncryptionKindAt, kEncryptionTextBytes);
  std::memcpy(key.data(), record + kEncryptionKeyAt, kEncryptionTextBytes);
  const char* text = reinterpret_cast<const char*>(key.data());
  return Key_StoreEncryptionKey(printer, text, static_cast<DWORD>(std::strlen(text)), Cap_KeyKindCode(kind), settings);
}

DWORD Key_IsEncryptionNeeded(const BYTE* devmode, const BYTE* settings, DWORD authUseEngine) {
  if (!devmode || !settings) return 0;
  if (Pdm_Get(devmode, pdm::kOutputMethod) == 3) return 1;
  if (Cap_IsUserAuthOn(g_ModelInfo, settings, g_DeviceOptionTable, authUseEngine)) return 1;
  if (Cap_IsAccountTrackOn(g_ModelInfo, settings, g_DeviceOptionTable)) return 1;
  return g_ModelInfo && g_ModelInfo->CopyProtect == 2 && devmode[kCopyProtectAt] == 1 &&
                 Pdm_Get(devmode, pdm::kCopyProtectOp) == 2
             ? 1
             : 0;
}

DWORD Key_ReadDriverUserPassword(HANDLE printer, char* out, LONG mode, LONG keyId, LONG subId) {
  if (!out) return 0;
  std::memset(out, 0, kDriverPasswordBytes);
  if (!g_ModelInfo || !g_ModelInfo->TSRADriverUserPassword) return 0;
  device::SecretArray<kTesseraUserPassBytes + 1> stored;
  if (!Prn_ReadTesseraUserPass(printer, stored.data())) return 0;
  const uint32_t length = static_cast<uint32_t>(strnlen(reinterpret_cast<const char*>(stored.data()), kTesseraUserPassBytes));
  if (length == 0) return 0;
  char* text = reinterpret_cast<char*>(stored.data());
  const int n = mode == -1 ? DecryptCredential(printer, text, length, kTesseraUserPassBytes)
                           : Cry_DecryptCredentialWith(printer, text, length, kTesseraUserPassBytes,
                                                       static_cast<uint32_t>(mode), keyId, subId);
  if (n <= 0) return 0;
  std::memcpy(out, text, std::min<size_t>(static_cast<size_t>(n), kDriverPasswordBytes - 1));
  return out[0] ? 1 : 0;
}

DWORD Key_StoreEncryptionKey(HANDLE printer, const char* key, DWORD length, DWORD kindCode, BYTE* settings) {
  if (!settings) return 0;
  device::SecretArray<kStoredKeyCapacity> buffer;
  const size_t n = key ? std::min<size_t>({length, kEncryptionKeyChars, strnlen(key, kEncryptionKeyChars)}) : 0;
  std::memcpy(buffer.data(), key ? key : "", n);
  const int enciphered = n ? EncryptCredential(printer, reinterpret_cast<char*>(buffer.data()), kStoredKeyCapacity) : 0;
  const bool stored = enciphered > 0 && static_cast<DWORD>(enciphered) <= kStoredKeyCapacity;
  if (stored) {
    std::memset(settings + kStoredKeyAt, 0, kStoredKeyCapacity);
    std::memcpy(settings + kStoredKeyAt, buffer.data(), static_cast<size_t>(enciphered));
    const WORD stored16 = static_cast<WORD>(enciphered);
    std::memcpy(settings + kStoredKeyLengthAt, &stored16, sizeof stored16);
  }
  Pdm_Set(settings, dset::kEncryptionKey, WORD{stored && kindCode == 2 ? WORD{1} : WORD{0}});
  return stored ? 1 : 0;
}

DWORD Key_ReadLoginTexts(HANDLE printer, const BYTE* devmode, const KeyCipher& cipher, KeyLoginTexts* c) {
  if (!devmode || !c) return 0;
  if (!DecipherPassword(printer, devmode, pdm::kUserPassword, pdm::kUserPasswordLength, cipher,
                        reinterpret_cast<char*>(c->userPassword.data()), c->userPassword.size()) ||
      !DecipherPassword(printer, devmode, pdm::kDepartmentPassword, pdm::kDepartmentPasswordLength, cipher,
                        reinterpret_cast<char*>(c->departmentPassword.data()), c->departmentPassword.size()))
    return 0;
  WideFieldToUtf8(devmode, pdm::kUserName, c->userName, sizeof c->userName);
  WideFieldToUtf8(devmode, pdm::kDepartmentName, c->department, sizeof c->department);
  return 1;
}

DWORD Key_Login(DWORD mode, TsraSession* session, HANDLE printer, const BYTE* devmode, const BYTE* settings,
                DWORD interim, const KeyCipher& cipher) {
  if (!session || !devmode || !settings) return 0;
  KeyLoginTexts c;
  if (!Key_ReadLoginTexts(printer, devmode, cipher, &c)) return 0;
  const WORD userServer = UserServerSetting(devmode, settings);

  // The job-control request of an interim-server user (its entries go with the login's count).
  JobControlRequest* request = nullptr;
  const BYTE middleUserType = Pdm_Get(devmode, pdm::kMiddleServerUserType);
  if (interim && middleUserType == 1) {
    SecretBuffer form(kInterimFormBytes);
    if (form.ok() && Usr_ReadInterimUI(printer, VendorDisplayName, form.data()))
      request = Usr_BuildJobControlRequest(printer, form.data());
  }
  const DWORD authUseEngine = ReadAuthUseEngine(printer);
  const DWORD userAuthOn = Cap_IsUserAuthOn(g_ModelInfo, settings, g_DeviceOptionTable, authUseEngine);
  const DWORD accountOn = Cap_IsAccountTrackOn(g_ModelInfo, settings, g_DeviceOptionTable);
  DWORD serverItem = 0;
  if (g_ModelInfo->AuthenticationServerSetting)
    for (const char* item : {"DevUserAuthentic_InterSV", "DevUserAuthentic_GeneralSV", "DevUserAuthentic_EngineandGSV",
                             "DevUserAuthentic_EngineandISV"})
      if (Selected(settings, item)) serverItem = 1;

  const BYTE chosen = interim ? middleUserType : Pdm_Get(devmode, pdm::kUserType);
  const bool devicePublic = session->authCapability[kTsraAuthPublicUser] == 1;
  DWORD publicUser = chosen == 1 ? 1 : 0;
  bool login = true;
  if (mode == 0) {
    // Mode 0 logs in as the public user where the device lets public users in, else only when the
    // user chose the public user (then as mode 1 does).
    if (devicePublic) publicUser = 1;
    else login = publicUser == 1;
  } else if (!userAuthOn && accountOn) {
    publicUser = 1;
  }
  DWORD accepted = 0;
  if (login && Tsra_EnsureAccess(session)) {
    // The credentials the login does not use are left out: the user's unless a user logs in with
    // user authentication on, the department's unless account track is on, the user-server
    // setting unless a server-based item is selected. The request then carries the user's name
    // and password (kind 1), else the department's (kind 2).
    const bool user = publicUser == 0 && userAuthOn;
    const char* name = user ? c.userName : accountOn ? c.department : "";
    const char* password = user ? c.password() : accountOn ? c.departmentPass() : "";
    accepted = Tsra_Login(session, publicUser, user ? 1 : 2, name, password, serverItem ? userServer : 0, serverItem,
                          request ? static_cast<WORD>(request->count) : 0, nullptr, 0);
  }
  Usr_FreeJobControlRequest(request);
  return accepted;
}

extern "C" {

LONG WINAPI Bidi_PrintStart_VerifyAndEncryptKey(HANDLE printer, const char* address, TsraComContext* context,
                                                BYTE* devmode, BYTE* settings, char* errorText, DWORD errorSize,
                                                DWORD, DWORD, LONG mode, LONG keyId, LONG subId, DWORD verify) {
  if (verify == 0) return 1;
  // Without the library's start-up no session can be had: 1, as for no session, never 0
  // ("accepted").
  if (!Initialised() || !settings || !devmode || !address) return 1;
  Body b(printer, context, devmode, settings, address);
  char driverPassword[kDriverPasswordBytes];
  const bool driverUser = Key_ReadDriverUserPassword(printer, driverPassword, mode, keyId, subId) != 0;
  device::SecureWipe(driverPassword, sizeof driverPassword);
  if (!b.OpenSession()) return 1;
  if (!b.RefreshFirst()) return static_cast<LONG>(b.session->result);
  // A live session may come logged in already: with the driver user's password that is the
  // driver user's login.
  const bool asDriver = LoggedInAsDriverUser(b.session, driverUser);
  const KeyCipher cipher{b.tessera, static_cast<DWORD>(mode), keyId, subId};
  const DWORD interim = Cap_IsInterimAuthOn(g_ModelInfo, settings, g_DeviceOptionTable, b.authUseEngine);
  const DWORD accepted = Key_Login(1, b.session, printer, devmode, settings, interim, cipher);
  const LONG result = accepted ? 0 : static_cast<LONG>(b.session->result ? b.session->result : 1);
  if (errorText && errorSize) {
    std::memset(errorText, 0, errorSize);
    if (!accepted && b.session->errorText) {
      const size_t n = std::min<size_t>(std::strlen(b.session->errorText), errorSize - 1);
      std::memcpy(errorText, b.session->errorText, n);
    }
  }
  if (g_ModelInfo->TSRADriverUserPassword && asDriver) Tsra_Logout(b.session);
  if (b.EncryptionWanted() && (accepted || asDriver)) {
    BYTE record[kEncryptionSettingBytes] = {};
    if (b.ReadEncryption(asDriver, record)) b.StoreKey(record);
    device::SecureWipe(record, sizeof record);
  }
  return result;
}

LONG WINAPI Bidi_PrintStart_GetEncryptionKey(HANDLE printer, const char* address, TsraComContext* context,
                                             BYTE* devmode, BYTE* settings, DWORD request) {
  if (request != 1 || !Initialised() || !settings || !devmode || !address) return 0;
  Body b(printer, context, devmode, settings, address);
  if (!b.EncryptionWanted()) return 0;
  char driverPassword[kDriverPasswordBytes];
  const bool driverUser = Key_ReadDriverUserPassword(printer, driverPassword, -1, 0, 0) != 0;
  device::SecureWipe(driverPassword, sizeof driverPassword);
  if (!b.OpenSession()) return 0;
  if (!b.RefreshFirst()) return 0;
  const bool asDriver = LoggedInAsDriverUser(b.session, driverUser);
  if (!asDriver && !Key_Login(0, b.session, printer, devmode, settings, 0, KeyCipher{})) return 0;
  BYTE record[kEncryptionSettingBytes] = {};
  const LONG stored = b.ReadEncryption(asDriver, record) && b.StoreKey(record) ? 1 : 0;
  device::SecureWipe(record, sizeof record);
  return stored;
}

}  // extern "C"
