// Per-user authentication settings of a printer queue: the user's authentication and accounting
// entries (user name and password, department, secure print, box, output method, single sign-on
// state) under Software\<vendor>\<driver>\<printer>, read into the private DEVMODE, and the
// values of the "Middle Server Setting" key that the job-control and single sign-on flows keep.
//
// Keys are opened, and created when missing, with full access under the calling thread's user
// (HKEY_USERS\<SID> for an impersonating thread, else HKEY_CURRENT_USER). A printer whose name
// is a network name ("\\server\queue") gets two nested keys, server and queue.
//
// Every stored value is outside input: a value of an unexpected size or type is not read (the
// field keeps its default), and texts always come out terminated within their field. Passwords
// are stored enciphered with their enciphered length and stay enciphered in the DEVMODE; no
// secret is written here in the clear.
#pragma once

#include <win/registry.h>
#include <win/types.h>

#include <cstddef>

struct ModelInfo;
struct DeviceOptionRecord;

// Characters of a per-user key path, terminator included; a longer path is not built.
constexpr DWORD kUserKeyPathChars = 520;

// The widths of the record's fields (UTF-16 units for the wide texts, bytes for the rest).
constexpr size_t kUserNameChars = 81;
constexpr size_t kCredentialBytes = 162;
constexpr size_t kDepartmentNameChars = 13;
constexpr size_t kSecurePrintIdChars = 17;
constexpr size_t kPassCopyBytes = 146;
constexpr size_t kBoxFileNameChars = 31;
constexpr size_t kBoxNumberChars = 17;
constexpr size_t kMicTokenBytes = 37;
constexpr size_t kSsoHostNameBytes = 256;
// The logged-on user's name taken for an empty user name: at most this many characters.
constexpr DWORD kLogonNameChars = 80;

// The working record of Usr_ReadUserSettings (1268 bytes, zero-filled).
struct UserAuthRecord {
  BYTE userType;
  char16_t userName[kUserNameChars];
  BYTE userPassword[kCredentialBytes];
  WORD userPasswordLength;
  char16_t departmentName[kDepartmentNameChars];
  BYTE departmentPassword[kCredentialBytes];
  WORD departmentPasswordLength;
  WORD userServerSetting;
  char16_t securePrintId[kSecurePrintIdChars];
  BYTE securePrintPassword[kCredentialBytes];
  WORD securePrintPasswordLength;
  BYTE passCopyPassword[kPassCopyBytes];
  WORD passCopyPasswordLength;
  BYTE outputMethod;
  char16_t boxFileName[kBoxFileNameChars];
  char16_t boxNumber[kBoxNumberChars];
  BYTE middleServerUserType;
  BYTE singleSignOn;
  DWORD securityContextId;  // its low 16 bits
  BYTE micToken[kMicTokenBytes];
  char ssoHostName[kSsoHostNameBytes];  // terminated within the field
};
static_assert(sizeof(UserAuthRecord) == 1268);
static_assert(offsetof(UserAuthRecord, userPassword) == 164 && offsetof(UserAuthRecord, departmentName) == 328);
static_assert(offsetof(UserAuthRecord, userServerSetting) == 518 && offsetof(UserAuthRecord, securePrintId) == 520);
static_assert(offsetof(UserAuthRecord, passCopyPassword) == 718 && offsetof(UserAuthRecord, outputMethod) == 866);
static_assert(offsetof(UserAuthRecord, boxFileName) == 868 && offsetof(UserAuthRecord, middleServerUserType) == 964);
static_assert(offsetof(UserAuthRecord, securityContextId) == 968 && offsetof(UserAuthRecord, ssoHostName) == 1009);

// The subkeys of the queue's per-user key.
enum class UserSubKey {
  kAuthentication,
  kAccountTrack,
  kSecurePrint,
  kOutputMethod,
  kBoxFileName,
  kBoxNumber,
  kPassCopy,
  kMiddleServerSetting,
};

// Software\<vendor>\<driver>\<printer without leading backslashes> into `path`
// (kUserKeyPathChars). 1 when built; 0 for a null argument, a name that cannot be read or a
// path that does not fit.
BOOL UserAuthSettingsKey(HANDLE printer, LPCWSTR vendor, WCHAR* path);
// Opens or creates a subkey; 1 with `*key` open (the caller closes it).
BOOL Usr_OpenSubKey(HANDLE printer, LPCWSTR vendor, UserSubKey subKey, HKEY* key);
BOOL Usr_OpenAuthenticationKey(HANDLE printer, LPCWSTR vendor, HKEY* key);
BOOL Usr_OpenAccountTrackKey(HANDLE printer, LPCWSTR vendor, HKEY* key);
BOOL Usr_OpenSecurePrintKey(HANDLE printer, LPCWSTR vendor, HKEY* key);
BOOL Usr_OpenOutputMethodKey(HANDLE printer, LPCWSTR vendor, HKEY* key);
BOOL Usr_OpenBoxFileNameKey(HANDLE printer, LPCWSTR vendor, HKEY* key);
BOOL Usr_OpenBoxNumberKey(HANDLE printer, LPCWSTR vendor, HKEY* key);
BOOL Usr_OpenPassCopyKey(HANDLE printer, LPCWSTR vendor, HKEY* key);
BOOL Usr_OpenMiddleServerKey(HANDLE printer, LPCWSTR vendor, HKEY* key);

// Where the user's values come from: the queue's registry keys, or values held in memory (the
// parser's tests and fuzzing). Query follows RegQueryValueExW: a null `data` asks for the size, a
// value larger than *size gives ERROR_MORE_DATA, and a key that is not there ERROR_FILE_NOT_FOUND.
class UserValueSource {
 public:
  virtual ~UserValueSource() = default;
  virtual bool HasKey(UserSubKey subKey) = 0;
  virtual LSTATUS Query(UserSubKey subKey, LPCWSTR name, DWORD* type, BYTE* data, DWORD* size) = 0;
};

// The record's defaults: all zero, user-server setting 1, output method from the template
// private DEVMODE.
void Usr_InitUserAuthRecord(UserAuthRecord* record);
// Reads the user's settings into `devmode` (a private DEVMODE). 1 when every read succeeded; a
// value that could not be read keeps its default and makes the result 0. `settings` is the
// caller's DeviceSettings record (its output-method-preserve word decides whether the output
// method is copied); `logonNameUsed` is set to 1 when the logged-on user's name was taken.
BOOL Usr_ReadUserSettings(HANDLE printer, LPCWSTR vendor, BYTE* devmode, DWORD serverAuth, DWORD useLogonName,
                          DWORD* logonNameUsed, const ModelInfo* model, const BYTE* settings,
                          const DeviceOptionRecord* optionTable);
// The record as Usr_ReadUserSettings reads it, without the DEVMODE copy (the record's user type
// and middle-server user type start as the caller set them).
BOOL Usr_ReadUserAuthRecord(HANDLE printer, LPCWSTR vendor, DWORD serverAuth, DWORD useLogonName,
                            DWORD* logonNameUsed, const ModelInfo* model, const BYTE* settings,
                            const DeviceOptionRecord* optionTable, UserAuthRecord* record);
// The reading rules over any source: every value is checked for its type and size; `singleSignOn`
// is the model's single sign-on flag. The fixed-secure-print rule is the caller's.
BOOL Usr_ParseUserAuthRecord(UserValueSource& source, DWORD serverAuth, DWORD useLogonName, DWORD* logonNameUsed,
                             DWORD singleSignOn, UserAuthRecord* record);
// Copies the record into the DEVMODE at the named offsets.
void Usr_CopyToDevmode(const UserAuthRecord& record, const BYTE* settings, BYTE* devmode);

// "Middle Server Setting". Reads succeed only for the exact size (and REG_DWORD for the
// numbers); writes and deletes report nothing that their callers depend on.
constexpr DWORD kInterimFormBytes = 4472;
BOOL Usr_ReadInterimUI(HANDLE printer, LPCWSTR vendor, BYTE* form);
BOOL Usr_ReadInterimUITmp(HANDLE printer, LPCWSTR vendor, BYTE* form);
void Usr_WriteInterimUI(HANDLE printer, LPCWSTR vendor, const BYTE* form);
void Usr_WriteInterimUITmp(HANDLE printer, LPCWSTR vendor, const BYTE* form);
void Usr_DeleteInterimUI(HANDLE printer, LPCWSTR vendor);
void Usr_DeleteInterimUITmp(HANDLE printer, LPCWSTR vendor);
BOOL Usr_ReadUpdateFlag(HANDLE printer, LPCWSTR vendor, DWORD* value);
void Usr_WriteUpdateFlag(HANDLE printer, LPCWSTR vendor, DWORD value);
BOOL Usr_ReadUpdateCount(HANDLE printer, LPCWSTR vendor, DWORD* value);
void Usr_WriteUpdateCount(HANDLE printer, LPCWSTR vendor, DWORD value);
BOOL Usr_ReadResetFlag(HANDLE printer, LPCWSTR vendor, DWORD* value);
void Usr_WriteResetFlag(HANDLE printer, LPCWSTR vendor, DWORD value);
BOOL Usr_ReadRenewalFlag(HANDLE printer, LPCWSTR vendor, DWORD* value);
void Usr_WriteRenewalFlag(HANDLE printer, LPCWSTR vendor, DWORD value);
void Usr_DeleteRenewalFlag(HANDLE printer, LPCWSTR vendor);
// Binary values of the key by name (the job-control record's stored image): the exact size only.
BOOL Usr_ReadMiddleServerValue(HANDLE printer, LPCWSTR vendor, LPCWSTR name, BYTE* data, DWORD size);
BOOL Usr_WriteMiddleServerValue(HANDLE printer, LPCWSTR vendor, LPCWSTR name, const BYTE* data, DWORD size);
void Usr_DeleteMiddleServerValue(HANDLE printer, LPCWSTR vendor, LPCWSTR name);
// The size of a value of the key, 0 when it is missing.
DWORD Usr_MiddleServerValueSize(HANDLE printer, LPCWSTR vendor, LPCWSTR name);

// Single sign-on writers in \Authentication. The security-context id and the MIC token are
// stored as they are: the device checks them, and they are no user secret. The host name is
// stored without its terminator, at most `maximum` bytes of it. Each gives 1 when the key could
// be opened.
BOOL Usr_WriteSecurityContextId(HANDLE printer, LPCWSTR vendor, DWORD id);
BOOL Usr_WriteMicToken(HANDLE printer, LPCWSTR vendor, const BYTE* token, DWORD length);
BOOL Usr_WriteSsoHostName(HANDLE printer, LPCWSTR vendor, const char* host, DWORD maximum);

// Before a print-start request is built: wipes the user name (kUserNameChars units) and password
// (kCredentialBytes) unless `notUser` is 0 and `userAuthUsable` is set; the department name
// (kDepartmentNameChars units) and password (kCredentialBytes) unless `accountTrackOn` is set;
// and clears the user-server setting unless `serverAuthOn` is set. Null buffers are skipped.
void Usr_ClearUnusedCredentials(DWORD notUser, DWORD userAuthUsable, DWORD accountTrackOn, DWORD serverAuthOn,
                                char16_t* userName, BYTE* userPassword, char16_t* departmentName,
                                BYTE* departmentPassword, WORD* userServerSetting);

// 1 when the Tessera API version is 5.0 or 5.21 exactly.
DWORD Tsra_IsVersion5(double apiVersion);
