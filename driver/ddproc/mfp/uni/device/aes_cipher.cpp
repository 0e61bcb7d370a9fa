// The AES credential framing over the raw AES-256-CBC and SHA-256: choice of key material,
// derivation of key and initialisation vector, the cipher's own padding and its checks.
#include "aes_cipher.h"

#include "aes256.h"
#include "cipher_keys.h"
#include "secret_wipe.h"
#include "sha256.h"

#include <win/text.h>

#include <cstring>

namespace {

using device::SecretArray;

// The 20 bytes the derivation starts from: the ordered table record for a non-zero key id, the
// key text otherwise.
bool ChooseMaterial(const char* keyText, uint32_t keyId, uint32_t subId, SecretArray<20>* out) {
  if (keyId != 0) {
    const device::CipherKeys* keys = device::CipherKeys_Get();
    if (!keys) return false;
    const device::AesKeyRecord& r =
        device::FindKeyRecord(keys->aes, keys->aesCount, keyId, subId);
    for (size_t i = 0; i < device::kAesMaterialBytes; ++i)
      out->bytes[i] = r.material[keys->aesOrder[i]];
    return true;
  }
  if (!keyText) return false;
  std::memcpy(out->bytes, keyText, win::StrLenBounded(keyText, device::kAesMaterialBytes));
  return true;
}

struct DerivedKey {
  SecretArray<32> key;
  SecretArray<16> iv;
};

bool Derive(const char* keyText, uint32_t keyId, uint32_t subId, DerivedKey* out) {
  SecretArray<20> material;
  if (!ChooseMaterial(keyText, keyId, subId, &material)) return false;
  Aes_DeriveKeyAndIv(material.bytes, out->key.bytes, out->iv.bytes);
  return true;
}

// The key text the text and byte forms use: the caller's, else the deployment's default.
const char* KeyTextOrDefault(const char* keyText) {
  if (keyText) return keyText;
  const device::CipherKeys* keys = device::CipherKeys_Get();
  return keys ? keys->defaultKeyText : nullptr;
}

// ((length + 16) / 16) * 16 without overflow; 0 when it does not fit.
uint32_t PaddedLength(uint32_t length) {
  const uint64_t padded = (uint64_t(length) / kAesBlock + 1) * kAesBlock;
  return padded > 0xFFFFFFFFull ? 0 : uint32_t(padded);
}

}  // namespace

bool Aes_FindKey(uint32_t keyId, uint32_t subId, uint8_t material[20]) {
  const device::CipherKeys* keys = device::CipherKeys_Get();
  if (!keys) return false;
  std::memcpy(material, device::FindKeyRecord(keys->aes, keys->aesCount, keyId, subId).material,
              device::kAesMaterialBytes);
  return true;
}

void Aes_DeriveKeyAndIv(const uint8_t material[20], uint8_t key[32], uint8_t iv[16]) {
  Sha256_Digest(material, 10, key);
  SecretArray<32> second;
  Sha256_Digest(material + 10, 10, second.bytes);
  std::memcpy(iv, second.bytes, 16);
}

bool Aes_Encipher(uint8_t* data, uint32_t length, uint32_t capacity, int noPad,
                  const char* keyText, uint32_t* outLength, uint32_t keyId, uint32_t subId) {
  if (!data || !keyText || !outLength) return false;
  uint32_t total = length;
  if (noPad) {
    if (length % kAesBlock != 0) return false;
  } else {
    total = PaddedLength(length);
    if (total == 0 || total > capacity) return false;
  }
  DerivedKey k;
  if (!Derive(keyText, keyId, subId, &k)) return false;
  if (!noPad) {
    const uint32_t n = total - length;
    std::memset(data + length, int(n - 1), n);
  }
  device::Aes256CbcEncipherRaw(k.key.bytes, k.iv.bytes, data, total);
  *outLength = total;
  return true;
}

bool Aes_Decipher(uint8_t* data, uint32_t length, const char* keyText, uint32_t* outLength,
                  uint32_t keyId, uint32_t subId) {
  if (outLength) *outLength = 0;
  if (!data || !keyText || !outLength) return false;
  if (length == 0 || length % kAesBlock != 0) return false;
  DerivedKey k;
  if (!Derive(keyText, keyId, subId, &k)) return false;
  device::Aes256CbcDecipherRaw(k.key.bytes, k.iv.bytes, data, length);
  const uint8_t p = data[length - 1];
  bool valid = p < kAesBlock;
  for (uint32_t i = 0; valid && i <= p; ++i) valid = data[length - 1 - i] == p;
  if (!valid) {
    device::SecureWipe(data, length);
    return false;
  }
  device::SecureWipe(data + length - 1 - p, p + 1u);
  *outLength = length - 1 - p;
  return true;
}

int Aes_EncipherText(const char* keyText, char* text, uint32_t capacity, uint32_t keyId,
                     uint32_t subId) {
  if (!text) return 0;
  const uint32_t length = uint32_t(win::StrLenBounded(text, capacity));
  return Aes_EncipherBytes(keyText, reinterpret_cast<uint8_t*>(text), capacity, length, keyId,
                           subId);
}

int Aes_EncipherBytes(const char* keyText, uint8_t* data, uint32_t capacity, uint32_t length,
                      uint32_t keyId, uint32_t subId) {
  const uint32_t needed = PaddedLength(length);
  if (!data || needed == 0 || needed > capacity || needed > 0x7FFFFFFFu) return 0;
  uint32_t out = 0;
  if (!Aes_Encipher(data, length, capacity, 0, KeyTextOrDefault(keyText), &out, keyId, subId))
    return 0;
  return int(out);
}

int Aes_DecipherText(uint8_t* data, uint32_t length, uint32_t capacity, const char* keyText,
                     uint32_t keyId, uint32_t subId) {
  if (length == 0) return 0;
  if (!data || length % kAesBlock != 0 || length > capacity || length > 0x7FFFFFFFu) return -1;
  uint32_t out = 0;
  if (!Aes_Decipher(data, length, KeyTextOrDefault(keyText), &out, keyId, subId)) return -1;
  if (out >= 1 && out < capacity) data[out] = 0;
  return int(out);
}
