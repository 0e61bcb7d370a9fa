// What reaches the registry: credentials, record fields and device values enciphered in every
// cipher mode are stored as the per-user settings store them, and then every file of the
// registry stand-in (the hive databases and their journals, the spooler's queues among them) is
// searched for the plaintexts, the key texts and the key bytes, in binary and as hexadecimal
// text. None may be found.
#include "../cipher_keys.h"
#include "../cipher_settings.h"
#include "../credential_cipher.h"
#include "../derived_key_text.h"
#include "test_support.h"

#include <plat/registry_testing.h>
#include <win/error.h>
#include <win/registry.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes three enciphered values per cipher mode under one registry key, closes the key, then
// reads back each regular file below the temporary root and searches it for a list of secrets. The
// key settings and the cipher settings are process-wide, so the test loads and selects them before
// enciphering and resets the cipher settings at the end. The printer data here feeds the derived
// key text, whose expected value is one of the secrets.
const std::vector<uint8_t> kInitData(48, 0x21);  // derives "4242...": 0x21 + 0x21

// The length is the return value of an encipher call, so zero or less fails here instead of
// storing nothing and letting the search pass. A failed ASSERT leaves only this helper; the test
// itself goes on.
void Store(HKEY key, const std::u16string& name, const void* data, int length) {
  ASSERT_GT(length, 0) << "nothing to store for " << std::string(name.begin(), name.end());
  ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, REG_BINARY, static_cast<const BYTE*>(data),
                           DWORD(length)),
            ERROR_SUCCESS);
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Right for ASCII only: each character becomes its byte and a zero, the little-endian UTF-16 form,
// so "A" gives 41 00.
Bytes Utf16(const std::string& s) {
  Bytes b;
  for (char c : s) {
    b.push_back(uint8_t(c));
    b.push_back(0);
  }
  return b;
}

TEST(StoredSecrets, NoPlaintextOrKeyReachesTheRegistry) {
  // Declared first so that it is destroyed last, after the queue handle is closed and the keys are
  // unloaded.
  plat::testing::ScopedTempRoot root;
  device::testing::ScopedTestKeys keys;
  device::testing::TestQueue scanQueue(u"Scan", kInitData);
  const HANDLE queue = scanQueue.get();
  HKEY user = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\CipherScan\\Queue\\Authentication", 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &user, nullptr),
            ERROR_SUCCESS);

  const std::string password = "Correct-Horse-7391";
  const std::string field = "Accounting-Dept-0042";
  Bytes deviceValue(96, 0);
  // 25 is the length of the text without its terminator; the rest of the 96 bytes stays zero.
  std::memcpy(deviceValue.data(), "EncryptionInfo-Item-Bytes", 25);
  const CipherSettings modes[] = {{kCipherDes, 1, 0}, {kCipherDes, 7, 0}, {kCipherAes, 9, 0},
                                  {kCipherAes, 0, 0}};
  int n = 0;
  for (const CipherSettings& s : modes) {
    Cry_SetCipherSettings(s);
    // Gives the suffixes -0 to -3, so the twelve values have distinct names and no mode overwrites
    // the result of another.
    const std::u16string tag = u"-" + std::u16string(1, char16_t(u'0' + n++));
    char credential[80] = {};
    std::memcpy(credential, password.c_str(), password.size());
    // The encipher call works in the buffer that is also passed as the data. It is an argument, so
    // it has finished before Store reads the buffer.
    Store(user, u"UserPass" + tag, credential, EncryptCredential(queue, credential, 80));
    char record[64] = {};
    std::memcpy(record, field.c_str(), field.size());
    Store(user, u"Field" + tag, record, Cry_EncryptRecordField(queue, record, 64));
    // The 32 spare bytes leave room for growth: the call is told a capacity of 128 and a data
    // length of 96.
    Bytes value(deviceValue.size() + 32, 0);
    std::memcpy(value.data(), deviceValue.data(), deviceValue.size());
    Store(user, u"Value" + tag, value.data(),
          Cry_EncryptDeviceValue(queue, value.data(), uint32_t(value.size()),
                                 uint32_t(deviceValue.size())));
  }
  RegCloseKey(user);

  const device::CipherKeys* k = device::CipherKeys_Get();
  ASSERT_NE(k, nullptr);
  // Only the 25 text bytes of the device value are searched for, since its zero tail would add
  // nothing distinctive.
  std::vector<Bytes> secrets = {Text(password), Utf16(password), Text(field), Utf16(field),
                                Bytes(deviceValue.begin(), deviceValue.begin() + 25),
                                Text(k->defaultKeyText), Utf16(k->defaultKeyText),
                                Text("42424242424242424242")};
  for (uint32_t i = 0; i <= k->desCount; ++i) {
    // Each key is listed as raw bytes and as lower-case hex text, so 8 key bytes also become a
    // 16-character secret.
    secrets.push_back(Bytes(k->des[i].key, k->des[i].key + 8));
    secrets.push_back(Text(device::testing::ToHex(k->des[i].key, 8)));
  }
  for (uint32_t i = 0; i <= k->aesCount; ++i) {
    secrets.push_back(Bytes(k->aes[i].material, k->aes[i].material + 20));
    secrets.push_back(Text(device::testing::ToHex(k->aes[i].material, 20)));
  }

  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root.Path())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    const Bytes content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // No secret may be empty: std::search finds an empty sequence at the start of the content,
    // which would fail for any file that has bytes.
    for (const Bytes& secret : secrets)
      EXPECT_EQ(std::search(content.begin(), content.end(), secret.begin(), secret.end()),
                content.end())
          << "a secret of " << secret.size() << " bytes is stored in " << entry.path();
  }
  // Without this check an empty folder would pass the test with nothing searched.
  EXPECT_GT(files, 0) << "the registry stand-in wrote no file";

  Cry_ForgetDerivedKeyText();
  Cry_SetCipherSettings(CipherSettings{});
}

}  // namespace
