// The operations by cipher mode: which cipher and which key material each one uses (checked
// against the primitives called directly), the derived key text from "InitDataBackup" through a
// fake printer-data read, and the failures when the key settings are absent.
#include "../aes_cipher.h"
#include "../cipher_keys.h"
#include "../cipher_lifecycle.h"
#include "../cipher_settings.h"
#include "../credential_cipher.h"
#include "../derived_key_text.h"
#include "../des_cipher.h"
#include "test_support.h"

#include <win/error.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using device::testing::Counting;
using device::testing::ScopedTestKeys;
using device::testing::TestKeyValues;

// Printer data of fake queues: printer handle -> "InitDataBackup" bytes.
std::map<HANDLE, std::vector<uint8_t>> g_initData;
int g_reads = 0;

DWORD WINAPI FakeGetPrinterData(HANDLE printer, LPCWSTR name, DWORD* type, BYTE* data, DWORD size,
                                DWORD* needed) {
  ++g_reads;
  if (std::u16string(name) != u"InitDataBackup") return ERROR_FILE_NOT_FOUND;
  auto it = g_initData.find(printer);
  if (it == g_initData.end()) {
    *needed = 0;
    return ERROR_FILE_NOT_FOUND;
  }
  *type = 3;
  *needed = DWORD(it->second.size());
  if (size < it->second.size()) return ERROR_MORE_DATA;
  std::memcpy(data, it->second.data(), it->second.size());
  return ERROR_SUCCESS;
}

HANDLE Printer(int n) { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(n)); }

class CredentialCipher : public ::testing::Test {
 protected:
  void SetUp() override {
    g_initData.clear();
    g_reads = 0;
    Cry_SetPrinterDataReader(&FakeGetPrinterData);
  }
  void TearDown() override {
    Cry_ForgetDerivedKeyText();
    Cry_SetCipherSettings(CipherSettings{});
    Cry_SetPrinterDataReader(nullptr);
  }
  void Use(uint32_t mode, int32_t keyId, int32_t subId) {
    Cry_SetCipherSettings(CipherSettings{mode, keyId, subId});
  }
  ScopedTestKeys keys_;
};

// What a primitive makes of the same text, to compare an operation with.
std::string Via(int (*op)(char*, uint32_t), const std::string& text, uint32_t capacity, int* r) {
  std::string buf(capacity, '\0');
  std::memcpy(buf.data(), text.c_str(), text.size() + 1);
  *r = op(buf.data(), capacity);
  return buf;
}

TEST_F(CredentialCipher, EachModeUsesItsCipherAndMaterial) {
  const HANDLE q = Printer(1);
  struct Case {
    const char* what;
    uint32_t mode;
    int32_t keyId, subId;
    int (*credential)(char*, uint32_t);   // what EncryptCredential must equal
    int (*recordField)(char*, uint32_t);  // what Cry_EncryptRecordField must equal
  } const cases[] = {
      {"plain", kCipherNone, 1, 0,
       [](char* t, uint32_t c) { return int(std::strlen(t)); },
       [](char* t, uint32_t c) { return int(std::strlen(t)); }},
      {"DES: credential in the 72-byte form, record field AES with record (1, 0)", kCipherDes, 7,
       0, [](char* t, uint32_t c) { return Des_EncipherText(t, c, 7, 0); },
       [](char* t, uint32_t c) { return Aes_EncipherText(nullptr, t, c, 1, 0); }},
      {"AES with a table record", kCipherAes, 9, 0,
       [](char* t, uint32_t c) { return Aes_EncipherText(nullptr, t, c, 9, 0); },
       [](char* t, uint32_t c) { return Aes_EncipherText(nullptr, t, c, 9, 0); }},
      {"AES, key id 0, no printer data: default key text", kCipherAes, 0, 0,
       [](char* t, uint32_t c) { return Aes_EncipherText(nullptr, t, c, 0, 0); },
       [](char* t, uint32_t c) { return Aes_EncipherText(nullptr, t, c, 0, 0); }},
  };
  // Enciphers `text` with the operation, compares with the primitive, deciphers it back.
  auto check = [&](const char* what, const std::string& text, uint32_t capacity,
                   int (*primitive)(char*, uint32_t), int (*encrypt)(HANDLE, char*, uint32_t),
                   int (*decrypt)(HANDLE, char*, uint32_t, uint32_t)) {
    int want = 0;
    const std::string expected = Via(primitive, text, capacity, &want);
    std::string actual(capacity, '\0');
    std::memcpy(actual.data(), text.c_str(), text.size() + 1);
    const int got = encrypt(q, actual.data(), capacity);
    EXPECT_EQ(got, want) << what;
    EXPECT_EQ(actual, expected) << what;
    EXPECT_EQ(decrypt(q, actual.data(), uint32_t(got), capacity), int(text.size())) << what;
    EXPECT_EQ(std::string(actual.c_str()), text) << what;
  };
  for (const Case& c : cases) {
    Use(c.mode, c.keyId, c.subId);
    check(c.what, "P@ss", 80, c.credential, EncryptCredential, DecryptCredential);
    check(c.what, "field text", 64, c.recordField, Cry_EncryptRecordField, Cry_DecryptRecordField);
  }
}

TEST_F(CredentialCipher, PlainModeMeasuresWithinTheCapacity) {
  Use(kCipherNone, 1, 0);
  auto full = std::make_unique<char[]>(8);
  std::memset(full.get(), 'x', 8);
  EXPECT_EQ(EncryptCredential(Printer(1), full.get(), 8), 0);  // no terminator inside: failure
  EXPECT_EQ(DecryptCredential(Printer(1), full.get(), 8, 8), 0);
  char text[8] = "abc";
  EXPECT_EQ(EncryptCredential(Printer(1), text, 8), 3);
  EXPECT_STREQ(text, "abc");
}

TEST_F(CredentialCipher, DerivedKeyTextFromInitDataBackup) {
  Use(kCipherAes, 0, 0);
  struct Case {
    const char* what;
    size_t size;
    const char* derived;  // null: none
  } const cases[] = {
      {"41 bytes: too short", 41, nullptr},
      {"42 bytes", 42, "2B2B2B2B2B2B2B2B2B2B"},
      // The pair is byte i and byte size-1-i of the value as read: with 43 bytes the last byte
      // (43) pairs with the first, not byte 41 of the even-rounded size.
      {"43 bytes: the odd size enters size-1-i", 43, "2C2C2C2C2C2C2C2C2C2C"},
  };
  for (const Case& c : cases) {
    Cry_ForgetDerivedKeyText();
    g_initData[Printer(1)] = Counting(c.size);
    const char* t = Cry_GetDerivedKeyText(Printer(1));
    if (!c.derived) {
      EXPECT_EQ(t, nullptr) << c.what;
    } else {
      ASSERT_NE(t, nullptr) << c.what;
      EXPECT_STREQ(t, c.derived) << c.what;
    }
  }
  // Sums wrap modulo 256 and are written in upper case.
  std::vector<uint8_t> v(42, 0);
  v[0] = 0xF0;
  v[41] = 0x1A;
  char out[21];
  ASSERT_TRUE(Cry_DeriveKeyText(v.data(), 42, out));
  EXPECT_STREQ(out, "0A000000000000000000");
}

TEST_F(CredentialCipher, DerivedTextKeysAesCredentialsAndServesEveryQueue) {
  Use(kCipherAes, 0, 0);
  g_initData[Printer(1)] = Counting(42);
  std::vector<uint8_t> other(60, 0x11);
  g_initData[Printer(2)] = other;
  char a[32] = "secret";
  ASSERT_EQ(EncryptCredential(Printer(1), a, 32), 16);
  char b[32] = "secret";
  ASSERT_EQ(Aes_EncipherText("2B2B2B2B2B2B2B2B2B2B", b, 32, 0, 0), 16);
  EXPECT_EQ(std::memcmp(a, b, 16), 0);
  // The text built for the first queue serves the second, whose data would give another.
  EXPECT_STREQ(Cry_GetDerivedKeyText(Printer(2)), "2B2B2B2B2B2B2B2B2B2B");
  EXPECT_EQ(DecryptCredential(Printer(2), a, 16, 32), 6);
  // The settings' own path never takes the derived text: default key text for key id 0.
  char c[32] = "secret";
  ASSERT_EQ(Cry_EncryptWithSettings(Printer(1), c, 32, kCipherAes, 0, 0), 16);
  char d[32] = "secret";
  ASSERT_EQ(Aes_EncipherText(nullptr, d, 32, 0, 0), 16);
  EXPECT_EQ(std::memcmp(c, d, 16), 0);
}

TEST_F(CredentialCipher, ShortValueFallsBackAndIsAskedAgain) {
  Use(kCipherAes, 0, 0);
  g_initData[Printer(1)] = Counting(41);
  EXPECT_EQ(Cry_GetDerivedKeyText(Printer(1)), nullptr);
  const int readsAfterFirst = g_reads;
  g_initData[Printer(1)] = Counting(42);
  EXPECT_STREQ(Cry_GetDerivedKeyText(Printer(1)), "2B2B2B2B2B2B2B2B2B2B");
  EXPECT_GT(g_reads, readsAfterFirst);
  // A non-zero configured key id never uses a derived text.
  Use(kCipherAes, 1, 0);
  EXPECT_EQ(Cry_GetDerivedKeyText(Printer(1)), nullptr);
}

TEST_F(CredentialCipher, DecipherWithTheCallersSettings) {
  Use(kCipherDes, 1, 0);
  char text[80] = "pin";
  ASSERT_EQ(Des_EncipherText(text, 80, 7, 0), 72);
  EXPECT_EQ(Cry_DecryptCredentialWith(Printer(1), text, 72, 80, kCipherDes, 7, 0), 3);
  EXPECT_STREQ(text, "pin");
}

TEST_F(CredentialCipher, DeviceValuesAreEncipheredInDesAndAesModes) {
  std::vector<uint8_t> item(100);
  for (size_t i = 0; i < item.size(); ++i) item[i] = uint8_t(i * 7);
  struct Case {
    const char* what;
    uint32_t mode;
    int32_t keyId;
    int stored;  // the encipher's result
    bool plain;
  } const cases[] = {
      {"plain mode: data as it is, result the capacity", kCipherNone, 1, 132, true},
      {"DES mode: AES with record (1, 0)", kCipherDes, 5, 112, false},
      {"AES mode", kCipherAes, 9, 112, false},
  };
  for (const Case& c : cases) {
    Use(c.mode, c.keyId, 0);
    std::vector<uint8_t> buf(item.size() + 32, 0);
    std::memcpy(buf.data(), item.data(), item.size());
    const int r = Cry_EncryptDeviceValue(Printer(1), buf.data(), uint32_t(buf.size()),
                                         uint32_t(item.size()));
    EXPECT_EQ(r, c.stored) << c.what;
    EXPECT_EQ(std::memcmp(buf.data(), item.data(), item.size()) == 0, c.plain) << c.what;
    if (c.mode == kCipherDes) {
      std::vector<uint8_t> direct(item.size() + 32, 0);
      std::memcpy(direct.data(), item.data(), item.size());
      Aes_EncipherBytes(nullptr, direct.data(), uint32_t(direct.size()), uint32_t(item.size()), 1,
                        0);
      EXPECT_EQ(std::memcmp(buf.data(), direct.data(), 112), 0) << c.what;
    }
    const int back = Cry_DecryptDeviceValue(Printer(1), buf.data(), uint32_t(r),
                                            uint32_t(buf.size()));
    EXPECT_GE(back, int(item.size())) << c.what;
    EXPECT_EQ(std::memcmp(buf.data(), item.data(), item.size()), 0) << c.what;
  }
}

TEST_F(CredentialCipher, DeviceValueUnderOtherSettingsIsRefused) {
  // A DES-mode device value read back with AES mode settings is refused, not taken as data.
  Use(kCipherDes, 1, 0);
  std::vector<uint8_t> buf(64, 0);
  std::memcpy(buf.data(), "device value", 12);
  const int r = Cry_EncryptDeviceValue(Printer(1), buf.data(), 64, 12);
  ASSERT_EQ(r, 16);
  Use(kCipherAes, 2, 0);
  EXPECT_LE(Cry_DecryptDeviceValue(Printer(1), buf.data(), 16, 64), 0);
}

TEST_F(CredentialCipher, DetachForgetsKeysDerivedTextAndSettings) {
  Use(kCipherAes, 0, 0);
  g_initData[Printer(1)] = Counting(42);
  ASSERT_NE(Cry_GetDerivedKeyText(Printer(1)), nullptr);
  Cry_DetachCiphers();
  EXPECT_EQ(device::CipherKeys_Get(), nullptr);
  EXPECT_EQ(Cry_GetCipherSettings().mode, kCipherNone);
  EXPECT_EQ(Cry_GetCipherSettings().keyId, 1);
  Use(kCipherAes, 0, 0);
  g_initData[Printer(1)] = Counting(44);  // a new build, not the text of before the detach
  EXPECT_STREQ(Cry_GetDerivedKeyText(Printer(1)), "2D2D2D2D2D2D2D2D2D2D");
  // Attach binds the sample keys beside the module (here: the test program's folder); the first
  // use reads them.
  Cry_AttachCipherKeys(nullptr);
  EXPECT_NE(device::CipherKeys_Get(), nullptr);
}

TEST(CredentialCipherWithoutKeys, CipherModesFailPlainModeWorks) {
  device::CipherKeys_Unload();
  Cry_SetPrinterDataReader(nullptr);
  const CipherSettings modes[] = {{kCipherDes, 1, 0}, {kCipherAes, 1, 0}, {kCipherAes, 0, 0}};
  for (const CipherSettings& s : modes) {
    Cry_SetCipherSettings(s);
    char text[80] = "secret";
    EXPECT_EQ(EncryptCredential(Printer(1), text, 80), 0) << s.mode;
    EXPECT_EQ(Cry_EncryptRecordField(Printer(1), text, 80), 0) << s.mode;
    EXPECT_STREQ(text, "secret");
  }
  Cry_SetCipherSettings(CipherSettings{});
  char text[80] = "secret";
  EXPECT_EQ(EncryptCredential(Printer(1), text, 80), 6);
}

}  // namespace
