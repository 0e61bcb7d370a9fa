// The model's cipher choice from "UI_Encryption": a table of small model-data files compiled by
// vpdc, each with the settings it must give, and the shipped sample model.
#include "../cipher_keys.h"
#include "../cipher_lifecycle.h"
#include "../cipher_settings.h"
#include "vpd_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* what;
  std::string rows;  // rows of "UI_Encryption"; empty: no such section
  CipherSettings expected;
};

std::string Model(const std::string& rows) {
  std::string d = "section FeatureSetting\n  list setting\n  row Staple Enable\nend\n";
  if (!rows.empty()) d += "section UI_Encryption\n  list setting\n" + rows + "end\n";
  return d;
}

TEST(CipherSettingsFromModel, UiEncryptionRules) {
  const Case cases[] = {
      {"no section: plain, initial ids", "", {kCipherNone, 1, 0}},
      {"AES", "  row Encryption AES\n", {kCipherAes, 1, 0}},
      {"lower-case aes and key", "  row encryption aes\n", {kCipherAes, 1, 0}},
      {"DES with ids", "  row Encryption DES\n  row EncKeyID 7\n  row ModelID 3\n",
       {kCipherDes, 7, 3}},
      {"a longer word is no cipher", "  row Encryption AES256\n", {kCipherNone, 1, 0}},
      {"other word", "  row Encryption None\n", {kCipherNone, 1, 0}},
      {"leading number, no digits gives 0", "  row EncKeyID 12abc\n  row ModelID x9\n",
       {kCipherNone, 12, 0}},
      {"later entry wins, other keys ignored",
       "  row Encryption DES\n  row Cipher AES\n  row Encryption AES\n  row EncKeyID -4\n",
       {kCipherAes, -4, 0}},
      {"key with one more letter is ignored", "  row EncryptionX AES\n", {kCipherNone, 1, 0}},
  };
  for (const Case& c : cases) {
    vpdtest::TempFolder folder;
    auto path = vpdtest::CompileModel(folder, Model(c.rows));
    VpdFileHolder file(Vpd_OpenFile(vpdtest::Wide(path).c_str()));
    ASSERT_TRUE(file) << c.what;
    Cry_SetCipherSettings(CipherSettings{});
    Cry_ReadCipherSettings(file.get());
    const CipherSettings& s = Cry_GetCipherSettings();
    EXPECT_EQ(s.mode, c.expected.mode) << c.what;
    EXPECT_EQ(s.keyId, c.expected.keyId) << c.what;
    EXPECT_EQ(s.subId, c.expected.subId) << c.what;
    // The same rules into the caller's variables, which start at 0 on the MAC address path.
    uint32_t mode = 0;
    int32_t keyId = 0, subId = 0;
    Cry_ReadCipherSettingsInto(file.get(), &mode, &keyId, &subId);
    EXPECT_EQ(mode, c.expected.mode) << c.what;
    EXPECT_EQ(subId, c.expected.subId) << c.what;
  }
  Cry_SetCipherSettings(CipherSettings{});
}

TEST(CipherSettingsFromModel, UnterminatedFieldsAreNotReadPast) {
  vpdtest::TempFolder folder;
  // Keys and values that fill all 32 bytes of their fields without a NUL.
  auto path = vpdtest::CompileModel(
      folder, Model("  row EncKeyID 99999999999999999999999999999999\n"
                    "  row EncryptionEncryptionEncryptionEn AES\n"));
  VpdFileHolder file(Vpd_OpenFile(vpdtest::Wide(path).c_str()));
  ASSERT_TRUE(file);
  Cry_SetCipherSettings(CipherSettings{});
  Cry_ReadCipherSettings(file.get());
  EXPECT_EQ(Cry_GetCipherSettings().mode, kCipherNone);
  Cry_SetCipherSettings(CipherSettings{});
}

TEST(CipherSettingsFromModel, SampleModelSelectsAesAndTheSampleKeysAreRead) {
  VpdFileHolder file(Vpd_OpenFile(
      vpdtest::Wide(vpdtest::BinDir() / "VLDRPROC.VPD").c_str()));
  ASSERT_TRUE(file);
  Cry_DetachCiphers();
  ASSERT_EQ(device::CipherKeys_Get(), nullptr);
  Cry_ReadCipherSettings(file.get());
  EXPECT_EQ(Cry_GetCipherSettings().mode, kCipherAes);
  EXPECT_EQ(Cry_GetCipherSettings().keyId, 0);
  // The attach step also read the key settings beside the module (the sample keys of the build).
  ASSERT_NE(device::CipherKeys_Get(), nullptr);
  EXPECT_EQ(device::CipherKeys_Get()->aesCount, 103u);
  Cry_DetachCiphers();
}

}  // namespace
