// Tessera session operations: each calls one locked wrapper with the session's access handle and
// keeps the result and error text in the session.
#include "tessera/tessera_session.h"

#include "tessera/login_request.h"
#include "tessera/tessera_binding.h"
#include "tessera/tessera_language.h"

#include <win/error.h>
#include <win/memory.h>
#include <win/text.h>

#include <cstring>

namespace {

// The empty error text every session starts with; not owned by the session.
char g_emptyText[1] = {};

// The first words of the file-information request; the rest stays zero.
constexpr DWORD kFileRequest[] = {0, 1, 100};
constexpr size_t kFileRequestBytes = 64;

// The language buffer of the middle-server query.
constexpr DWORD kLanguageCodeBytes = 32;

void SetErrorText(TsraSession* s, char* owned) {
  if (s->errorText != g_emptyText) LocalFree(s->errorText);
  s->errorText = owned ? owned : g_emptyText;
}

template <typename T>
T ReadField(const BYTE* record, DWORD offset) {
  T value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

struct FileRequest {
  BYTE bytes[kFileRequestBytes] = {};
  FileRequest() { std::memcpy(bytes, kFileRequest, sizeof kFileRequest); }
};

// Copies a text into a login request field; false when it does not fit whole.
bool CopyLoginText(char* field, const char* text) { return !text || win::StrCopy(field, kTsraLoginTextBytes, text); }

}  // namespace

TsraSession* Tsra_CreateSession() {
  auto* s = static_cast<TsraSession*>(LocalAlloc(LPTR, sizeof(TsraSession)));
  if (!s) return nullptr;
  s->errorText = g_emptyText;
  s->module = Tsra_GetModule();
  if (!s->module) {
    LocalFree(s);
    return nullptr;
  }
  return s;
}

void Tsra_FreeSession(TsraSession* s) {
  if (!s) return;
  if (s->loggedIn) Tsra_CallLogout(s->accessHandle);
  if (s->accessHandle) Tsra_CallAccessEnd(s->accessHandle);
  SetErrorText(s, nullptr);
  LocalFree(s);
}

DWORD Tsra_KeepResult(TsraSession* s, LONG result) {
  s->result = static_cast<DWORD>(result);
  if (result == kTsraSuccess) return 1;
  // The detail is copied under the lock at once: the library rewrites it on its next call.
  SetErrorText(s, result == kTsraDeviceError ? Tsra_CopyErrorDetail(s->accessHandle) : nullptr);
  return 0;
}

DWORD Tsra_Connect(TsraSession* s, const char* address, WORD defaultPort, BYTE defaultSecure) {
  if (!s) return 0;
  std::memset(s->address, 0, sizeof s->address);
  if (!address || !win::StrCopy(s->address, sizeof s->address, address)) {
    std::memset(s->address, 0, sizeof s->address);
    s->port = defaultPort;
    s->secure = defaultSecure;
    return Tsra_KeepResult(s, ERROR_INVALID_PARAMETER);
  }
  LONG result = Tsra_CallConfigurationCheck(s->apiVersion, s->address, s->configuration);
  if (!Tsra_KeepResult(s, result)) {
    s->port = defaultPort;
    s->secure = defaultSecure;
    return 0;
  }
  s->port = ReadField<WORD>(s->configuration, kTsraConfigPort);
  s->secure = s->configuration[kTsraConfigSecure];
  std::memcpy(s->settings, s->configuration + kTsraConfigSettings, sizeof s->settings);
  std::memcpy(s->settings2, s->configuration + kTsraConfigSettings2, sizeof s->settings2);
  return s->configuration[kTsraConfigRefused] == 0 ? 1 : 0;
}

DWORD Tsra_Login(TsraSession* s, DWORD publicUser, BYTE userKind, const char* userName, const char* password,
                 DWORD value1, DWORD value2, WORD value3, const void* credential, DWORD credentialLength) {
  if (!s) return 0;
  WipedLoginRequest holder;
  TsraLoginRequest* request = nullptr;
  if (publicUser == 0 || s->authCapability[kTsraAuthPublicUser] == 0) {
    request = holder.get();
    request->kind = userKind == 1 ? 0 : 2;
    if (!CopyLoginText(request->userName, userName) || !CopyLoginText(request->password, password))
      return Tsra_KeepResult(s, ERROR_INVALID_PARAMETER);
    request->value1 = value1;
    request->value2 = value2;
    request->value3 = value3;
  }
  LONG result = credentialLength != 0 && publicUser == 0
                    ? Tsra_CallLogin(s->accessHandle, nullptr, credential, credentialLength)
                    : Tsra_CallLogin(s->accessHandle, request, nullptr, 0);
  if (!Tsra_KeepResult(s, result)) return 0;
  s->loggedIn = 1;
  return 1;
}

DWORD Tsra_LoginPublic(TsraSession* s, DWORD value1, DWORD value2, WORD value3) {
  return Tsra_Login(s, 1, 0, "", "", value1, value2, value3, nullptr, 0);
}

DWORD Tsra_Logout(TsraSession* s) {
  if (!s) return 0;
  if (s->loggedIn) Tsra_CallLogout(s->accessHandle);
  s->loggedIn = 0;
  return 1;
}

DWORD Tsra_QueryPermanentSetting(TsraSession* s, void* record) {
  if (!s) return 0;
  return Tsra_KeepResult(s, Tsra_CallGetDevicePermanentSetting(s->accessHandle, kTsraPermanentSettingKind, record));
}

DWORD Tsra_QueryMiddleServerSetting(TsraSession* s, void* record) {
  if (!s) return 0;
  char language[kLanguageCodeBytes];
  Tsra_GetLanguageCode(language, sizeof language);
  return Tsra_KeepResult(s, Tsra_CallGetMiddleServerSetting(s->accessHandle, language, record));
}

DWORD Tsra_QuerySingleSignOnInfo(TsraSession* s, void* first, void* second, void* third) {
  if (!s) return 0;
  return Tsra_KeepResult(s, Tsra_CallGetSingleSignOnInfo(s->accessHandle, first, second, third));
}

DWORD Tsra_QueryEncryptionSetting(TsraSession* s, void* record) {
  if (!s) return 0;
  return Tsra_KeepResult(s, Tsra_CallGetPrinterEncryptionSetting(s->accessHandle, record));
}

DWORD Tsra_QueryFileInfo(TsraSession* s, void* record) {
  if (!s) return 0;
  FileRequest request;
  return Tsra_KeepResult(s, Tsra_CallGetFileInfo(s->accessHandle, kTsraFileInfoKind, request.bytes, record));
}

DWORD Tsra_QueryEncryptionSettingForDriver(TsraSession* s, void* record, DWORD size) {
  if (!s) return 0;
  return Tsra_KeepResult(s, Tsra_CallGetPrinterEncryptionSettingForDriver(s->accessHandle, record, size));
}

DWORD Tsra_QueryPermanentSettingForDriver(TsraSession* s, DWORD value, void* record) {
  if (!s) return 0;
  return Tsra_KeepResult(
      s, Tsra_CallGetDevicePermanentSettingForDriver(s->accessHandle, value, kTsraPermanentSettingKind, record));
}

DWORD Tsra_QueryFileInfoForDriver(TsraSession* s, DWORD value, void* record) {
  if (!s) return 0;
  FileRequest request;
  return Tsra_KeepResult(
      s, Tsra_CallGetFileInfoForDriver(s->accessHandle, value, kTsraFileInfoKind, request.bytes, record));
}
