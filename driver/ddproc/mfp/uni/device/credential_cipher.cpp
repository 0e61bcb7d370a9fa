// Each operation first decides which cipher and which key material apply (a `CipherChoice`),
// then runs one of three small interpreters: plain, DES text form, AES text or byte form.
#include "credential_cipher.h"

#include "aes_cipher.h"
#include "cipher_settings.h"
#include "derived_key_text.h"
#include "des_cipher.h"

#include <win/text.h>

namespace {

enum class Cipher { kPlain, kDes, kAes };

struct CipherChoice {
  Cipher cipher;
  uint32_t keyId;
  uint32_t subId;
  const char* keyText;  // AES with key id 0: the key text, null for the default key text
};

// The table record that the job-control fields and (in DES mode) device values use.
constexpr CipherChoice kRecordFieldTable{Cipher::kAes, 1, 0, nullptr};

CipherChoice ForCredential(HANDLE printer, uint32_t mode, int32_t keyId, int32_t subId,
                           bool derivedText) {
  switch (mode) {
    case kCipherDes:
      return {Cipher::kDes, uint32_t(keyId), uint32_t(subId), nullptr};
    case kCipherAes:
      return {Cipher::kAes, uint32_t(keyId), uint32_t(subId),
              derivedText ? Cry_GetDerivedKeyText(printer) : nullptr};
    default:
      return {Cipher::kPlain, 0, 0, nullptr};
  }
}

CipherChoice ForConfiguredCredential(HANDLE printer) {
  const CipherSettings& s = Cry_GetCipherSettings();
  return ForCredential(printer, s.mode, s.keyId, s.subId, true);
}

CipherChoice ForRecordField(HANDLE printer) {
  const CipherSettings& s = Cry_GetCipherSettings();
  return s.mode == kCipherDes ? kRecordFieldTable : ForConfiguredCredential(printer);
}

// A 0 byte behind a result that leaves room for it.
int Terminated(char* data, int result, uint32_t capacity) {
  if (result >= 1 && uint32_t(result) < capacity) data[result] = 0;
  return result;
}

// The length of a NUL-terminated text within the capacity; 0 when no NUL lies inside it.
int PlainTextLength(const char* text, uint32_t capacity) {
  if (!text) return 0;
  const size_t n = win::StrLenBounded(text, capacity);
  return n < capacity ? int(n) : 0;
}

int EncipherText(const CipherChoice& c, char* text, uint32_t capacity) {
  int r = 0;
  switch (c.cipher) {
    case Cipher::kPlain: r = PlainTextLength(text, capacity); break;
    case Cipher::kDes: r = Des_EncipherText(text, capacity, c.keyId, c.subId); break;
    case Cipher::kAes: r = Aes_EncipherText(c.keyText, text, capacity, c.keyId, c.subId); break;
  }
  return Terminated(text, r, capacity);
}

int DecipherText(const CipherChoice& c, char* data, uint32_t length, uint32_t capacity) {
  int r = 0;
  switch (c.cipher) {
    case Cipher::kPlain: r = PlainTextLength(data, capacity); break;
    case Cipher::kDes: r = Des_DecipherText(data, length, capacity, c.keyId, c.subId); break;
    case Cipher::kAes:
      r = Aes_DecipherText(reinterpret_cast<uint8_t*>(data), length, capacity, c.keyText,
                           c.keyId, c.subId);
      break;
  }
  return Terminated(data, r, capacity);
}

}  // namespace

int EncryptCredential(HANDLE printer, char* text, uint32_t capacity) {
  return EncipherText(ForConfiguredCredential(printer), text, capacity);
}

int DecryptCredential(HANDLE printer, char* data, uint32_t length, uint32_t capacity) {
  return DecipherText(ForConfiguredCredential(printer), data, length, capacity);
}

int Cry_DecryptCredentialWith(HANDLE printer, char* data, uint32_t length, uint32_t capacity,
                              uint32_t mode, int32_t keyId, int32_t subId) {
  return DecipherText(ForCredential(printer, mode, keyId, subId, true), data, length, capacity);
}

int Cry_EncryptWithSettings(HANDLE printer, char* text, uint32_t capacity, uint32_t mode,
                            int32_t keyId, int32_t subId) {
  return EncipherText(ForCredential(printer, mode, keyId, subId, false), text, capacity);
}

int Cry_EncryptRecordField(HANDLE printer, char* text, uint32_t capacity) {
  return EncipherText(ForRecordField(printer), text, capacity);
}

int Cry_DecryptRecordField(HANDLE printer, char* data, uint32_t length, uint32_t capacity) {
  return DecipherText(ForRecordField(printer), data, length, capacity);
}

int Cry_EncryptDeviceValue(HANDLE printer, uint8_t* data, uint32_t capacity, uint32_t length) {
  const CipherChoice c = ForRecordField(printer);
  if (c.cipher == Cipher::kPlain)
    return data && length <= capacity && capacity <= 0x7FFFFFFFu ? int(capacity) : 0;
  const int r = Aes_EncipherBytes(c.keyText, data, capacity, length, c.keyId, c.subId);
  return Terminated(reinterpret_cast<char*>(data), r, capacity);
}

int Cry_DecryptDeviceValue(HANDLE printer, uint8_t* data, uint32_t length, uint32_t capacity) {
  const CipherChoice c = ForRecordField(printer);
  if (c.cipher == Cipher::kPlain) return data && length <= capacity ? int(length) : -1;
  return Aes_DecipherText(data, length, capacity, c.keyText, c.keyId, c.subId);
}
