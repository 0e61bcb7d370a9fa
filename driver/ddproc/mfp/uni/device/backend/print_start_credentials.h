// Print start, once the user has entered credentials: Bidi_PrintStart_VerifyAndEncryptKey logs in
// to the device through the Tessera API to verify them and, when the job will be encrypted,
// fetches the device's job-encryption key and stores it enciphered in the caller's
// DeviceSettings; Bidi_PrintStart_GetEncryptionKey fetches and stores the key alone.
//
// Passwords come enciphered in the caller's private DEVMODE with their lengths beside them; the
// DEVMODE travels with documents, so a length is only believed when the field can hold it, and
// the field is deciphered in a wiped copy, never in place.
#pragma once

#include "secret_wipe.h"

#include <win/types.h>

struct TsraComContext;
struct TsraSession;

// The device's encryption-setting record (64 bytes): key kind text at 0, key text at 32.
constexpr DWORD kEncryptionSettingBytes = 64;
constexpr DWORD kEncryptionKindAt = 0;
constexpr DWORD kEncryptionKeyAt = 32;
constexpr DWORD kEncryptionTextBytes = 32;
// The key as the DeviceSettings keep it: enciphered bytes from 482 (at most 73), length at 556.
constexpr WORD kStoredKeyAt = 482;
constexpr WORD kStoredKeyLengthAt = 556;
constexpr DWORD kStoredKeyCapacity = 73;
constexpr DWORD kEncryptionKeyChars = 20;  // a key is cut to 20 characters before it is enciphered

// Which decipher the credentials of the DEVMODE take: the current cipher settings (the Bdc
// road), or the caller's mode, key id and sub id (the Tessera road).
struct KeyCipher {
  bool callers = false;
  DWORD mode = 0;
  LONG keyId = 0;
  LONG subId = 0;
};

// The credentials of the DEVMODE as the login takes them: UTF-8 texts, the passwords in wiped
// storage. Room: three bytes per unit of each field.
struct KeyLoginTexts {
  static constexpr size_t kUserNameBytes = 243, kPasswordBytes = 486, kDepartmentBytes = 39;
  char userName[kUserNameBytes + 1] = {};
  char department[kDepartmentBytes + 1] = {};
  device::SecretArray<kPasswordBytes + 1> userPassword;
  device::SecretArray<kPasswordBytes + 1> departmentPassword;
  const char* password() const { return reinterpret_cast<const char*>(userPassword.data()); }
  const char* departmentPass() const { return reinterpret_cast<const char*>(departmentPassword.data()); }
};
// Deciphers and converts the DEVMODE's user and department credentials (names read within their
// fields, passwords from wiped copies of theirs). 0 when a stored length does not fit its field or
// a password does not decipher.
DWORD Key_ReadLoginTexts(HANDLE printer, const BYTE* devmode, const KeyCipher& cipher, KeyLoginTexts* texts);

// The private DEVMODE's output method is 3, user authentication or account track is on, or copy
// protection with a password copy is asked for on a model that has it.
DWORD Key_IsEncryptionNeeded(const BYTE* devmode, const BYTE* settings, DWORD authUseEngine);
// The driver user's password ("TesseraDrvUserPass", when the model has the setting), deciphered
// with the current settings (`mode` -1) or the given ones, into `out` (73 bytes, zeroed; at most
// 72 characters). 1 when one was read.
DWORD Key_ReadDriverUserPassword(HANDLE printer, char* out, LONG mode, LONG keyId, LONG subId);
// Enciphers `length` bytes of `key` (at most 20 are taken) as a credential of capacity 73 and
// stores them with their length; "EncryptionKey" becomes 1 for a user-defined key (kind 2) that
// was stored, else 0. 1 when a key was stored.
DWORD Key_StoreEncryptionKey(HANDLE printer, const char* key, DWORD length, DWORD kindCode, BYTE* settings);
// Logs in with the DEVMODE's credentials (mode 1: as the user chose; mode 0: as public user when
// the device allows it, else only when the user chose the public user). 1 when the device
// accepted. A stored length the field cannot hold, or a password that does not decipher, fails
// the login without a device call.
DWORD Key_Login(DWORD mode, TsraSession* session, HANDLE printer, const BYTE* devmode, const BYTE* settings,
                DWORD interim, const KeyCipher& cipher);

// The device's encryption setting into `record` (64 bytes): the for-driver form when
// `forDriver`, else the plain one; with `cached` (the Tessera road) the per-user "EncryptionInfo"
// value when its category need not be asked again (`states`), and a value read from the device
// is stored. 1 when a record was had.
DWORD Key_ReadEncryptionSetting(TsraSession* session, HANDLE printer, bool forDriver, bool cached, const DWORD* states,
                                BYTE* record);
// Key_StoreEncryptionKey over an encryption-setting record (its kind and key texts).
DWORD Key_StoreFromRecord(HANDLE printer, const BYTE* record, BYTE* settings);
// Encryption needed, the model's "EncryptionKey" setting on and AutoAcquisition set.
bool Key_IsKeyWanted(const BYTE* devmode, const BYTE* settings, DWORD authUseEngine);

extern "C" {
VLDR_EXPORT LONG WINAPI Bidi_PrintStart_VerifyAndEncryptKey(HANDLE printer, const char* address,
                                                            TsraComContext* context, BYTE* devmode, BYTE* settings,
                                                            char* errorText, DWORD errorSize, DWORD loginArgument,
                                                            DWORD unused, LONG mode, LONG keyId, LONG subId,
                                                            DWORD verify);
VLDR_EXPORT LONG WINAPI Bidi_PrintStart_GetEncryptionKey(HANDLE printer, const char* address,
                                                         TsraComContext* context, BYTE* devmode, BYTE* settings,
                                                         DWORD request);
}
