// The derived key text through the spooler stand-in: queues with their own "InitDataBackup"
// printer data, read with GetPrinterDataW as the driver reads it.
#include "../aes_cipher.h"
#include "../cipher_settings.h"
#include "../credential_cipher.h"
#include "../derived_key_text.h"
#include "test_support.h"

#include <plat/registry_testing.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using device::testing::Counting;
using Queue = device::testing::TestQueue;

class DerivedKeyThroughSpooler : public ::testing::Test {
 protected:
  void SetUp() override { Cry_SetCipherSettings(CipherSettings{kCipherAes, 0, 0}); }
  void TearDown() override {
    Cry_ForgetDerivedKeyText();
    Cry_SetCipherSettings(CipherSettings{});
  }
  plat::testing::ScopedTempRoot root_;
  device::testing::ScopedTestKeys keys_;
};

TEST_F(DerivedKeyThroughSpooler, QueueDataKeysCredentialsAndServesOtherQueues) {
  Queue shortData(u"Short", Counting(41));
  Queue none(u"None", {});
  Queue first(u"First", Counting(42));
  Queue second(u"Second", std::vector<BYTE>(64, 0x30));
  EXPECT_EQ(Cry_GetDerivedKeyText(shortData.get()), nullptr);
  EXPECT_EQ(Cry_GetDerivedKeyText(none.get()), nullptr);
  // Without a derived text the default key text serves.
  char a[32] = "secret";
  ASSERT_EQ(EncryptCredential(none.get(), a, 32), 16);
  char b[32] = "secret";
  ASSERT_EQ(Aes_EncipherText(nullptr, b, 32, 0, 0), 16);
  EXPECT_EQ(std::memcmp(a, b, 16), 0);
  // The first queue with a long enough value gives the text; every queue then uses it.
  char c[32] = "secret";
  ASSERT_EQ(EncryptCredential(first.get(), c, 32), 16);
  char d[32] = "secret";
  ASSERT_EQ(Aes_EncipherText("2B2B2B2B2B2B2B2B2B2B", d, 32, 0, 0), 16);
  EXPECT_EQ(std::memcmp(c, d, 16), 0);
  EXPECT_STREQ(Cry_GetDerivedKeyText(second.get()), "2B2B2B2B2B2B2B2B2B2B");
  EXPECT_EQ(DecryptCredential(shortData.get(), c, 16, 32), 6);
  EXPECT_STREQ(c, "secret");
}

}  // namespace
