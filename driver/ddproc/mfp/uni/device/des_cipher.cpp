// The DES credential framing over the raw block cipher: key choice from the deployment's table,
// the key order, PKCS #5 padding, and the 64-character '+' padded text form.
#include "des_cipher.h"

#include "cipher_keys.h"
#include "des.h"
#include "secret_wipe.h"

#include <win/text.h>

#include <cstring>

namespace {

using device::SecretArray;

// The key as it enters the key schedule: the chosen record's bytes in the deployment's order.
bool ScheduleKey(uint32_t keyId, uint32_t subId, SecretArray<8>* out) {
  const device::CipherKeys* keys = device::CipherKeys_Get();
  if (!keys) return false;
  const device::DesKeyRecord& r = device::FindKeyRecord(keys->des, keys->desCount, keyId, subId);
  for (size_t i = 0; i < device::kDesKeyBytes; ++i) out->bytes[i] = r.key[keys->desOrder[i]];
  return true;
}

}  // namespace

bool Des_FindKey(uint32_t keyId, uint32_t subId, uint8_t key[8]) {
  const device::CipherKeys* keys = device::CipherKeys_Get();
  if (!keys) return false;
  std::memcpy(key, device::FindKeyRecord(keys->des, keys->desCount, keyId, subId).key, 8);
  return true;
}

bool Des_Encipher(uint8_t* data, uint32_t length, uint32_t capacity, int pad,
                  uint32_t* outLength, uint32_t keyId, uint32_t subId) {
  if (!data || !outLength) return false;
  const uint32_t whole = length - length % 8;
  const uint32_t padded = whole + 8;
  if (pad == 1 && (padded < whole || padded > capacity)) return false;
  SecretArray<8> key;
  if (!ScheduleKey(keyId, subId, &key)) return false;
  if (pad == 1) {
    const uint8_t n = uint8_t(padded - length);
    std::memset(data + length, n, n);
    device::DesEcbRaw(key.bytes, data, padded, false);
    *outLength = padded;
  } else {
    device::DesEcbRaw(key.bytes, data, whole, false);
    *outLength = length;
  }
  return true;
}

bool Des_Decipher(uint8_t* data, uint32_t length, int pad, uint32_t keyId, uint32_t subId) {
  if (!data) return false;
  SecretArray<8> key;
  if (!ScheduleKey(keyId, subId, &key)) return false;
  const uint32_t whole = length - length % 8;
  if (whole == 0) return true;
  device::DesEcbRaw(key.bytes, data, whole, true);
  if (pad == 1) {
    const uint8_t n = data[whole - 1];
    if (n >= 1 && n <= 8) data[whole - n] = 0;
  }
  return true;
}

int Des_EncipherText(char* text, uint32_t capacity, uint32_t keyId, uint32_t subId) {
  if (!text || capacity < kDesTextBytes || !device::CipherKeys_Get()) return 0;
  const size_t length = win::StrLenBounded(text, kDesTextChars);
  std::memset(text + length, '+', kDesTextChars - length);
  if (capacity > kDesTextBytes) text[kDesTextBytes] = 0;
  uint32_t out = 0;
  if (!Des_Encipher(reinterpret_cast<uint8_t*>(text), kDesTextChars, capacity, 1, &out, keyId,
                    subId))
    return 0;
  return int(out);
}

int Des_DecipherText(char* data, uint32_t length, uint32_t capacity, uint32_t keyId,
                     uint32_t subId) {
  if (length == 0) return 0;
  if (!data || length > capacity) return -1;
  if (!Des_Decipher(reinterpret_cast<uint8_t*>(data), length, 1, keyId, subId)) return -1;
  const void* plus = std::memchr(data, '+', capacity);
  if (plus) {
    const size_t at = size_t(static_cast<const char*>(plus) - data);
    device::SecureWipe(data + at, capacity - at);
  }
  const size_t text = win::StrLenBounded(data, capacity);
  return text < capacity ? int(text) : 0;
}
