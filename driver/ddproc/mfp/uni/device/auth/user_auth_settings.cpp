// Per-user authentication settings: key paths and subkeys, the reading of the user's entries into
// the private DEVMODE, the "Middle Server Setting" accessors and the single sign-on writers.
#include "auth/user_auth_settings.h"

#include "cache/user_key.h"
#include "devmode_template.h"
#include "device_settings.h"
#include "environment_queries.h"
#include "model_info.h"
#include "private_devmode.h"
#include "secret_wipe.h"

#include <win/error.h>
#include <win/security.h>
#include <win/text.h>

#include <cstring>
#include <string>

namespace {

// Driver and printer names: at most this many characters are read.
constexpr DWORD kNameChars = 260;

constexpr const char16_t* kSubKeyNames[] = {
    u"Authentication", u"AccountTrack", u"SecurePrint", u"OutputMethod",
    u"BoxFileName",    u"BoxNumber",    u"PassCopy",    u"Middle Server Setting",
};

// The queue's subkeys as a value source; each key is opened (created) once, on first use.
class RegistrySource : public UserValueSource {
 public:
  RegistrySource(HANDLE printer, LPCWSTR vendor) : printer_(printer), vendor_(vendor) {}
  ~RegistrySource() override {
    for (HKEY k : keys_)
      if (k) RegCloseKey(k);
  }
  RegistrySource(const RegistrySource&) = delete;
  RegistrySource& operator=(const RegistrySource&) = delete;

  HKEY Key(UserSubKey which) {
    const int i = static_cast<int>(which);
    if (!tried_[i]) {
      tried_[i] = true;
      Usr_OpenSubKey(printer_, vendor_, which, &keys_[i]);
    }
    return keys_[i];
  }
  bool HasKey(UserSubKey which) override { return Key(which) != nullptr; }
  LSTATUS Query(UserSubKey which, LPCWSTR name, DWORD* type, BYTE* data, DWORD* size) override {
    HKEY key = Key(which);
    return key ? RegQueryValueExW(key, name, nullptr, type, data, size) : ERROR_FILE_NOT_FOUND;
  }

 private:
  static constexpr int kCount = static_cast<int>(UserSubKey::kMiddleServerSetting) + 1;
  HANDLE printer_;
  LPCWSTR vendor_;
  HKEY keys_[kCount] = {};
  bool tried_[kCount] = {};
};

// One subkey of a source.
struct Values {
  UserValueSource& source;
  UserSubKey sub;
};

// Reads a value of at most `capacity` bytes; FALSE when it is missing, larger, or of another
// type than `type` (0 accepts any type). `*size` receives the bytes read.
BOOL ReadRaw(Values v, LPCWSTR name, DWORD type, void* data, DWORD capacity, DWORD* size) {
  DWORD stored = 0, bytes = capacity;
  if (v.source.Query(v.sub, name, &stored, static_cast<LPBYTE>(data), &bytes) != ERROR_SUCCESS) return FALSE;
  if (bytes > capacity || (type && stored != type)) return FALSE;
  *size = bytes;
  return TRUE;
}

// A value of exactly `size` bytes (and of `type` when it is not 0).
BOOL ReadExact(Values v, LPCWSTR name, DWORD type, void* data, DWORD size) {
  DWORD stored = 0, bytes = 0;
  if (v.source.Query(v.sub, name, &stored, nullptr, &bytes) != ERROR_SUCCESS || bytes != size) return FALSE;
  if (type && stored != type) return FALSE;
  bytes = size;
  return v.source.Query(v.sub, name, &stored, static_cast<LPBYTE>(data), &bytes) == ERROR_SUCCESS && bytes == size;
}

BOOL ReadDword(Values v, LPCWSTR name, DWORD* value) {
  DWORD d = 0;
  if (!ReadExact(v, name, REG_DWORD, &d, sizeof d)) return FALSE;
  *value = d;
  return TRUE;
}

// A wide text of at most `chars` units: the read fails for a longer value; what is read keeps
// chars - 1 units at most and is terminated.
BOOL ReadWideText(Values v, LPCWSTR name, char16_t* field, size_t chars) {
  char16_t buffer[kUserNameChars] = {};
  static_assert(kUserNameChars >= kDepartmentNameChars && kUserNameChars >= kSecurePrintIdChars &&
                kUserNameChars >= kBoxFileNameChars && kUserNameChars >= kBoxNumberChars);
  DWORD bytes = 0;
  if (!ReadRaw(v, name, 0, buffer, static_cast<DWORD>(chars * sizeof(char16_t)), &bytes)) return FALSE;
  const size_t units = win::StrLenBounded(buffer, std::min<size_t>(bytes / sizeof(char16_t), chars - 1));
  std::memset(field, 0, chars * sizeof(char16_t));
  std::memcpy(field, buffer, units * sizeof(char16_t));
  return TRUE;
}

// An enciphered credential of at most `capacity` bytes and its length (the bytes read).
BOOL ReadCredential(Values v, LPCWSTR name, BYTE* field, size_t capacity, WORD* length) {
  device::SecretArray<kCredentialBytes> buffer;
  DWORD bytes = 0;
  if (!ReadRaw(v, name, 0, buffer.data(), static_cast<DWORD>(capacity), &bytes)) return FALSE;
  std::memset(field, 0, capacity);
  std::memcpy(field, buffer.data(), bytes);
  *length = static_cast<WORD>(bytes);
  return TRUE;
}

// An open subkey, closed at the end of its scope (for the writers).
class SubKey {
 public:
  SubKey(HANDLE printer, LPCWSTR vendor, UserSubKey which) { Usr_OpenSubKey(printer, vendor, which, &key_); }
  ~SubKey() {
    if (key_) RegCloseKey(key_);
  }
  SubKey(const SubKey&) = delete;
  SubKey& operator=(const SubKey&) = delete;
  HKEY get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }

 private:
  HKEY key_ = nullptr;
};

BOOL Write(HKEY key, LPCWSTR name, DWORD type, const void* data, DWORD size) {
  return key && RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

BOOL WriteDword(HKEY key, LPCWSTR name, DWORD value) { return Write(key, name, REG_DWORD, &value, sizeof value); }

BOOL ReadMiddleServerDword(HANDLE printer, LPCWSTR vendor, LPCWSTR name, DWORD* value) {
  if (!value) return FALSE;
  RegistrySource source(printer, vendor);
  return ReadDword({source, UserSubKey::kMiddleServerSetting}, name, value);
}

void WriteMiddleServerDword(HANDLE printer, LPCWSTR vendor, LPCWSTR name, DWORD value) {
  SubKey key(printer, vendor, UserSubKey::kMiddleServerSetting);
  WriteDword(key.get(), name, value);
}

// Whether every read of the record succeeded.
struct Reads {
  bool all = true;
  void Note(BOOL ok) { all = all && ok; }
};

}  // namespace

BOOL UserAuthSettingsKey(HANDLE printer, LPCWSTR vendor, WCHAR* path) {
  if (!path) return FALSE;
  path[0] = 0;
  if (!printer || !vendor) return FALSE;
  WCHAR printerName[kNameChars + 1] = {};
  WCHAR driverName[kNameChars + 1] = {};
  if (!Prn_GetDriverName(printer, driverName, kNameChars) || !Prn_GetPrinterName(printer, printerName, kNameChars))
    return FALSE;
  const WCHAR* bare = printerName;
  while (*bare == u'\\') ++bare;
  const std::u16string text = win::FormatString(u"Software\\%s\\%s\\%s", vendor, driverName, bare);
  if (text.size() >= kUserKeyPathChars) return FALSE;
  std::memcpy(path, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return TRUE;
}

BOOL Usr_OpenSubKey(HANDLE printer, LPCWSTR vendor, UserSubKey subKey, HKEY* key) {
  if (!key) return FALSE;
  *key = nullptr;
  WCHAR path[kUserKeyPathChars];
  if (!UserAuthSettingsKey(printer, vendor, path)) return FALSE;
  const std::u16string full = std::u16string(path) + u"\\" + kSubKeyNames[static_cast<int>(subKey)];
  if (full.size() >= kUserKeyPathChars) return FALSE;
  return Reg_OpenUserKey(TRUE, full.c_str(), key) == ERROR_SUCCESS;
}

BOOL Usr_OpenAuthenticationKey(HANDLE p, LPCWSTR v, HKEY* k) { return Usr_OpenSubKey(p, v, UserSubKey::kAuthentication, k); }
BOOL Usr_OpenAccountTrackKey(HANDLE p, LPCWSTR v, HKEY* k) { return Usr_OpenSubKey(p, v, UserSubKey::kAccountTrack, k); }
BOOL Usr_OpenSecurePrintKey(HANDLE p, LPCWSTR v, HKEY* k) { return Usr_OpenSubKey(p, v, UserSubKey::kSecurePrint, k); }
BOOL Usr_OpenOutputMethodKey(HANDLE p, LPCWSTR v, HKEY* k) { return Usr_OpenSubKey(p, v, UserSubKey::kOutputMethod, k); }
BOOL Usr_OpenBoxFileNameKey(HANDLE p, LPCWSTR v, HKEY* k) { return Usr_OpenSubKey(p, v, UserSubKey::kBoxFileName, k); }
BOOL Usr_OpenBoxNumberKey(HANDLE p, LPCWSTR v, HKEY* k) { return Usr_OpenSubKey(p, v, UserSubKey::kBoxNumber, k); }
BOOL Usr_OpenPassCopyKey(HANDLE p, LPCWSTR v, HKEY* k) { return Usr_OpenSubKey(p, v, UserSubKey::kPassCopy, k); }
BOOL Usr_OpenMiddleServerKey(HANDLE p, LPCWSTR v, HKEY* k) {
  return Usr_OpenSubKey(p, v, UserSubKey::kMiddleServerSetting, k);
}

void Usr_InitUserAuthRecord(UserAuthRecord* r) {
  std::memset(r, 0, sizeof *r);
  r->userServerSetting = 1;
  DevmodeTemplateAccess access;
  r->outputMethod = Pdm_Get(access.bytes(), pdm::kOutputMethod);
}

BOOL Usr_ParseUserAuthRecord(UserValueSource& source, DWORD serverAuth, DWORD useLogonName, DWORD* logonNameUsed,
                             DWORD singleSignOn, UserAuthRecord* r) {
  if (!r) return FALSE;
  Reads reads;
  DWORD v = 0;
  auto dword = [&](Values at, LPCWSTR name, auto apply) {
    if (ReadDword(at, name, &v)) apply(v); else reads.Note(FALSE);
  };
  const Values auth{source, UserSubKey::kAuthentication};
  reads.Note(source.HasKey(UserSubKey::kAuthentication));
  dword(auth, u"UserType", [&](DWORD d) { r->userType = static_cast<BYTE>(d); });
  ReadWideText(auth, u"UserName", r->userName, kUserNameChars);  // a missing name is no error
  if (serverAuth == 0 && useLogonName == 1 && r->userName[0] == 0) {
    char16_t name[kLogonNameChars + 1] = {};
    DWORD size = kLogonNameChars + 1;
    if (GetUserNameW(name, &size)) {
      name[kLogonNameChars] = 0;
      win::StrCopy(r->userName, kUserNameChars, name);
      if (logonNameUsed) *logonNameUsed = 1;
    }
  }
  reads.Note(ReadCredential(auth, u"UserPass", r->userPassword, kCredentialBytes, &r->userPasswordLength));
  dword(auth, u"UserServerSetting", [&](DWORD d) { r->userServerSetting = static_cast<WORD>(d); });
  if (singleSignOn == 1) {
    dword(auth, u"SSOSetting", [&](DWORD d) { r->singleSignOn = static_cast<BYTE>(d); });
    dword(auth, u"SecurityContexId", [&](DWORD d) { r->securityContextId = d & 0xFFFF; });
    DWORD bytes = 0;
    reads.Note(ReadRaw(auth, u"MICToken", 0, r->micToken, kMicTokenBytes, &bytes));
    char host[kSsoHostNameBytes] = {};
    if (ReadRaw(auth, u"SSOHostName", 0, host, kSsoHostNameBytes, &bytes)) {
      // Stored without a terminator: at most 255 bytes are kept, so the field stays a text.
      const size_t n = win::StrLenBounded(host, std::min<size_t>(bytes, kSsoHostNameBytes - 1));
      std::memcpy(r->ssoHostName, host, n);
      r->ssoHostName[n] = 0;
    } else {
      reads.Note(FALSE);
    }
  }
  dword({source, UserSubKey::kMiddleServerSetting}, u"UserType",
        [&](DWORD d) { r->middleServerUserType = static_cast<BYTE>(d); });
  const Values account{source, UserSubKey::kAccountTrack};
  reads.Note(ReadWideText(account, u"DepartmentName", r->departmentName, kDepartmentNameChars));
  reads.Note(ReadCredential(account, u"DepartmentPass", r->departmentPassword, kCredentialBytes,
                            &r->departmentPasswordLength));
  const Values secure{source, UserSubKey::kSecurePrint};
  reads.Note(ReadWideText(secure, u"ID", r->securePrintId, kSecurePrintIdChars));
  reads.Note(ReadCredential(secure, u"Pass", r->securePrintPassword, kCredentialBytes, &r->securePrintPasswordLength));
  reads.Note(ReadWideText({source, UserSubKey::kBoxFileName}, u"BoxFileNameValue", r->boxFileName, kBoxFileNameChars));
  reads.Note(ReadWideText({source, UserSubKey::kBoxNumber}, u"BoxNumberValue", r->boxNumber, kBoxNumberChars));
  BYTE method = 0;
  if (ReadExact({source, UserSubKey::kOutputMethod}, u"OutputMethodValue", 0, &method, 1)) r->outputMethod = method;
  else reads.Note(FALSE);
  reads.Note(ReadCredential({source, UserSubKey::kPassCopy}, u"Pass", r->passCopyPassword, kPassCopyBytes,
                            &r->passCopyPasswordLength));
  return reads.all ? TRUE : FALSE;
}

BOOL Usr_ReadUserAuthRecord(HANDLE printer, LPCWSTR vendor, DWORD serverAuth, DWORD useLogonName,
                            DWORD* logonNameUsed, const ModelInfo* model, const BYTE* settings,
                            const DeviceOptionRecord* optionTable, UserAuthRecord* r) {
  if (!r) return FALSE;
  RegistrySource source(printer, vendor);
  const BOOL all = Usr_ParseUserAuthRecord(source, serverAuth, useLogonName, logonNameUsed,
                                           model ? model->SingleSignOn : 0, r);
  if (model && Opt_IsSecurePrintFixed(model, settings, optionTable, printer)) r->outputMethod = 3;
  return all;
}

void Usr_CopyToDevmode(const UserAuthRecord& r, const BYTE* settings, BYTE* dm) {
  auto bytes = [&](PdmBytes field, const void* from) { std::memcpy(dm + field.offset, from, field.size); };
  auto wide = [&](PdmWideText field, const char16_t* from) {
    std::memcpy(dm + field.offset, from, field.chars * sizeof(char16_t));
  };
  static_assert(pdm::kUserName.chars == kUserNameChars && pdm::kUserPassword.size == kCredentialBytes);
  static_assert(pdm::kDepartmentName.chars == kDepartmentNameChars && pdm::kSecurePrintId.chars == kSecurePrintIdChars);
  static_assert(pdm::kPassCopyPassword.size == kPassCopyBytes && pdm::kSingleSignOnToken.size == kMicTokenBytes);
  static_assert(pdm::kBoxFileName.chars == kBoxFileNameChars && pdm::kBoxNumber.chars == kBoxNumberChars);
  Pdm_Set(dm, pdm::kUserType, r.userType);
  wide(pdm::kUserName, r.userName);
  bytes(pdm::kUserPassword, r.userPassword);
  Pdm_Set(dm, pdm::kUserPasswordLength, r.userPasswordLength);
  wide(pdm::kDepartmentName, r.departmentName);
  bytes(pdm::kDepartmentPassword, r.departmentPassword);
  Pdm_Set(dm, pdm::kDepartmentPasswordLength, r.departmentPasswordLength);
  Pdm_Set(dm, pdm::kUserServerSetting, r.userServerSetting);
  wide(pdm::kSecurePrintId, r.securePrintId);
  bytes(pdm::kSecurePrintPassword, r.securePrintPassword);
  Pdm_Set(dm, pdm::kSecurePrintPasswordLength, r.securePrintPasswordLength);
  bytes(pdm::kPassCopyPassword, r.passCopyPassword);
  Pdm_Set(dm, pdm::kPassCopyPasswordLength, r.passCopyPasswordLength);
  Pdm_Set(dm, pdm::kMiddleServerUserType, r.middleServerUserType);
  Pdm_Set(dm, pdm::kSingleSignOn, r.singleSignOn);
  Pdm_Set(dm, pdm::kSecurityContextId, r.securityContextId);
  bytes(pdm::kSingleSignOnToken, r.micToken);
  if (settings && Pdm_Get(settings, dset::kOutputMethodPreserve) != 0) Pdm_Set(dm, pdm::kOutputMethod, r.outputMethod);
  wide(pdm::kBoxFileName, r.boxFileName);
  wide(pdm::kBoxNumber, r.boxNumber);
}

BOOL Usr_ReadUserSettings(HANDLE printer, LPCWSTR vendor, BYTE* devmode, DWORD serverAuth, DWORD useLogonName,
                          DWORD* logonNameUsed, const ModelInfo* model, const BYTE* settings,
                          const DeviceOptionRecord* optionTable) {
  if (!devmode) return FALSE;
  struct Holder {
    UserAuthRecord record;
    ~Holder() { device::SecureWipe(&record, sizeof record); }
  } h;
  Usr_InitUserAuthRecord(&h.record);
  h.record.userType = Pdm_Get(devmode, pdm::kUserType);
  h.record.middleServerUserType = Pdm_Get(devmode, pdm::kMiddleServerUserType);
  const BOOL all = Usr_ReadUserAuthRecord(printer, vendor, serverAuth, useLogonName, logonNameUsed, model, settings,
                                          optionTable, &h.record);
  Usr_CopyToDevmode(h.record, settings, devmode);
  return all;
}

BOOL Usr_ReadMiddleServerValue(HANDLE printer, LPCWSTR vendor, LPCWSTR name, BYTE* data, DWORD size) {
  if (!data) return FALSE;
  RegistrySource source(printer, vendor);
  return ReadExact({source, UserSubKey::kMiddleServerSetting}, name, 0, data, size);
}

BOOL Usr_WriteMiddleServerValue(HANDLE printer, LPCWSTR vendor, LPCWSTR name, const BYTE* data, DWORD size) {
  if (!data) return FALSE;
  SubKey key(printer, vendor, UserSubKey::kMiddleServerSetting);
  return Write(key.get(), name, REG_BINARY, data, size);
}

void Usr_DeleteMiddleServerValue(HANDLE printer, LPCWSTR vendor, LPCWSTR name) {
  SubKey key(printer, vendor, UserSubKey::kMiddleServerSetting);
  if (key) RegDeleteValueW(key.get(), name);
}

DWORD Usr_MiddleServerValueSize(HANDLE printer, LPCWSTR vendor, LPCWSTR name) {
  SubKey key(printer, vendor, UserSubKey::kMiddleServerSetting);
  DWORD type = 0, bytes = 0;
  if (!key || RegQueryValueExW(key.get(), name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return 0;
  return bytes;
}

BOOL Usr_ReadInterimUI(HANDLE p, LPCWSTR v, BYTE* form) {
  return Usr_ReadMiddleServerValue(p, v, u"InterimUI", form, kInterimFormBytes);
}
BOOL Usr_ReadInterimUITmp(HANDLE p, LPCWSTR v, BYTE* form) {
  return Usr_ReadMiddleServerValue(p, v, u"InterimUITmp", form, kInterimFormBytes);
}
void Usr_WriteInterimUI(HANDLE p, LPCWSTR v, const BYTE* form) {
  Usr_WriteMiddleServerValue(p, v, u"InterimUI", form, kInterimFormBytes);
}
void Usr_WriteInterimUITmp(HANDLE p, LPCWSTR v, const BYTE* form) {
  Usr_WriteMiddleServerValue(p, v, u"InterimUITmp", form, kInterimFormBytes);
}
void Usr_DeleteInterimUI(HANDLE p, LPCWSTR v) { Usr_DeleteMiddleServerValue(p, v, u"InterimUI"); }
void Usr_DeleteInterimUITmp(HANDLE p, LPCWSTR v) { Usr_DeleteMiddleServerValue(p, v, u"InterimUITmp"); }

BOOL Usr_ReadUpdateFlag(HANDLE p, LPCWSTR v, DWORD* value) { return ReadMiddleServerDword(p, v, u"UpdateFlag", value); }
void Usr_WriteUpdateFlag(HANDLE p, LPCWSTR v, DWORD value) { WriteMiddleServerDword(p, v, u"UpdateFlag", value); }
BOOL Usr_ReadUpdateCount(HANDLE p, LPCWSTR v, DWORD* value) { return ReadMiddleServerDword(p, v, u"UpdateCount", value); }
void Usr_WriteUpdateCount(HANDLE p, LPCWSTR v, DWORD value) { WriteMiddleServerDword(p, v, u"UpdateCount", value); }
BOOL Usr_ReadResetFlag(HANDLE p, LPCWSTR v, DWORD* value) { return ReadMiddleServerDword(p, v, u"ResetFlag", value); }
void Usr_WriteResetFlag(HANDLE p, LPCWSTR v, DWORD value) { WriteMiddleServerDword(p, v, u"ResetFlag", value); }

// "RenewalFlag" is a 4-byte binary value.
BOOL Usr_ReadRenewalFlag(HANDLE p, LPCWSTR v, DWORD* value) {
  if (!value) return FALSE;
  DWORD stored = 0;
  if (!Usr_ReadMiddleServerValue(p, v, u"RenewalFlag", reinterpret_cast<BYTE*>(&stored), sizeof stored)) return FALSE;
  *value = stored;
  return TRUE;
}
void Usr_WriteRenewalFlag(HANDLE p, LPCWSTR v, DWORD value) {
  Usr_WriteMiddleServerValue(p, v, u"RenewalFlag", reinterpret_cast<const BYTE*>(&value), sizeof value);
}
void Usr_DeleteRenewalFlag(HANDLE p, LPCWSTR v) { Usr_DeleteMiddleServerValue(p, v, u"RenewalFlag"); }

BOOL Usr_WriteSecurityContextId(HANDLE printer, LPCWSTR vendor, DWORD id) {
  SubKey key(printer, vendor, UserSubKey::kAuthentication);
  if (!key) return FALSE;
  WriteDword(key.get(), u"SecurityContexId", id & 0xFFFF);
  return TRUE;
}

BOOL Usr_WriteMicToken(HANDLE printer, LPCWSTR vendor, const BYTE* token, DWORD length) {
  SubKey key(printer, vendor, UserSubKey::kAuthentication);
  if (!key) return FALSE;
  if (token || length == 0) Write(key.get(), u"MICToken", REG_BINARY, token, length);
  return TRUE;
}

BOOL Usr_WriteSsoHostName(HANDLE printer, LPCWSTR vendor, const char* host, DWORD maximum) {
  SubKey key(printer, vendor, UserSubKey::kAuthentication);
  if (!key) return FALSE;
  const size_t length = host ? win::StrLenBounded(host, maximum) : 0;
  Write(key.get(), u"SSOHostName", REG_BINARY, host, static_cast<DWORD>(length));
  return TRUE;
}

void Usr_ClearUnusedCredentials(DWORD notUser, DWORD userAuthUsable, DWORD accountTrackOn, DWORD serverAuthOn,
                                char16_t* userName, BYTE* userPassword, char16_t* departmentName,
                                BYTE* departmentPassword, WORD* userServerSetting) {
  auto wipe = [](void* p, size_t n) {
    if (p) device::SecureWipe(p, n);
  };
  if (!(notUser == 0 && userAuthUsable)) {
    wipe(userName, kUserNameChars * sizeof(char16_t));
    wipe(userPassword, kCredentialBytes);
  }
  if (!accountTrackOn) {
    wipe(departmentName, kDepartmentNameChars * sizeof(char16_t));
    wipe(departmentPassword, kCredentialBytes);
  }
  if (!serverAuthOn && userServerSetting) *userServerSetting = 0;
}

DWORD Tsra_IsVersion5(double apiVersion) { return apiVersion == 5.0 || apiVersion == 5.21 ? 1 : 0; }
