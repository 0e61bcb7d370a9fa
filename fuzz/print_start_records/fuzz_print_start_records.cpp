// Feeds device encryption-setting records and DEVMODE credential fields to the job-key store and
// to the login's decipher. Byte 0 picks the cipher the model chose (fuzz/cipher_modes.h), byte 1
// whether the credentials take the caller's cipher (and which) or the current one; then 64 bytes
// of the device's encryption-setting record (texts that need not be terminated), then the DEVMODE
// from its user type (7384) on: names that may fill their fields, passwords with any stored
// length. The stored key must stay within its room and its length field; the login's texts must
// end within theirs.
#include "backend/print_start_credentials.h"
#include "device_settings.h"
#include "private_devmode.h"

#include "../cipher_modes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  fuzzmodes::UseMode(data[0]);
  const uint8_t form = data[1];
  data += 2;
  size -= 2;

  BYTE record[kEncryptionSettingBytes] = {};
  const size_t recordBytes = std::min(size, sizeof record);
  std::memcpy(record, data, recordBytes);
  data += recordBytes;
  size -= recordBytes;

  // The key store writes only its room and its length, and stores what it says it stored.
  std::vector<BYTE> settings(kDeviceSettingsSize + 16, 0xA5);
  const std::vector<BYTE> before = settings;
  const DWORD stored = Key_StoreFromRecord(nullptr, record, settings.data());
  WORD length = 0;
  std::memcpy(&length, settings.data() + kStoredKeyLengthAt, 2);
  if (stored && (length == 0 || length > kStoredKeyCapacity)) std::abort();
  for (size_t i = 0; i < settings.size(); ++i) {
    const bool key = i >= kStoredKeyAt && i < kStoredKeyAt + kStoredKeyCapacity;
    const bool field = (i >= kStoredKeyLengthAt && i < kStoredKeyLengthAt + 2u) ||
                       (i >= dset::kEncryptionKey.offset && i < dset::kEncryptionKey.offset + 2u);
    if (!key && !field && settings[i] != before[i]) std::abort();
  }

  // The DEVMODE's credentials into the login's texts.
  std::vector<BYTE> devmode(8088, 0);
  constexpr size_t kFrom = 7384;
  std::memcpy(devmode.data() + kFrom, data, std::min(size, devmode.size() - kFrom));
  KeyCipher cipher;
  cipher.callers = (form & 1) != 0;
  cipher.mode = (form >> 1) % 3;
  cipher.keyId = (form >> 3) & 1 ? 1 : 0;
  cipher.subId = (form >> 4) & 1 ? 5 : 0;
  KeyLoginTexts texts;
  if (Key_ReadLoginTexts(nullptr, devmode.data(), cipher, &texts)) {
    if (!std::memchr(texts.userName, 0, sizeof texts.userName) || !std::memchr(texts.department, 0, sizeof texts.department) ||
        !std::memchr(texts.password(), 0, KeyLoginTexts::kPasswordBytes + 1) ||
        !std::memchr(texts.departmentPass(), 0, KeyLoginTexts::kPasswordBytes + 1))
      std::abort();
  }
  return 0;
}
