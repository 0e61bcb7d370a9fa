// The DES credential cipher over the test key settings: the 72-byte text form and its edge
// cases, the key choice (records, sub ids, fallback) checked against the raw cipher with the
// file's bytes in the file's order, and the bounds of deciphering.
#include "../cipher_keys.h"
#include "../des.h"
#include "../des_cipher.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using device::testing::FromHex;
using device::testing::Ordered;
using device::testing::ScopedTestKeys;
using device::testing::TestKeyValues;

// The 72-byte form computed independently: '+' padded to 64, one block of eight 8s, ECB.
std::vector<uint8_t> ExpectedForm(const std::string& text, const std::string& recordHex) {
  std::vector<uint8_t> data(72, 8);
  std::string body = text.substr(0, 64);
  body.resize(64, '+');
  std::memcpy(data.data(), body.data(), 64);
  auto key = Ordered(recordHex, TestKeyValues::kDesOrder);
  device::DesEcbRaw(key.data(), data.data(), 72, false);
  return data;
}

std::vector<uint8_t> Enciphered(const std::string& text, uint32_t keyId, uint32_t subId) {
  std::vector<char> buf(80, 0);
  std::memcpy(buf.data(), text.data(), std::min<size_t>(text.size(), 79));
  EXPECT_EQ(Des_EncipherText(buf.data(), 80, keyId, subId), 72);
  EXPECT_EQ(buf[72], 0);
  return std::vector<uint8_t>(buf.begin(), buf.begin() + 72);
}

class DesCipher : public ::testing::Test {
  ScopedTestKeys keys_;
};

struct TextCase {
  const char* what;
  std::string text;
  std::string back;
};

TEST_F(DesCipher, TextFormAndBack) {
  const TextCase cases[] = {
      {"empty", "", ""},
      {"ordinary", "s3cret", "s3cret"},
      {"64 characters", std::string(64, 'p'), std::string(64, 'p')},
      {"70 characters are cut to 64", std::string(64, 'q') + "rstuvw", std::string(64, 'q')},
      {"'+' ends the text", "ab+cd", "ab"},
  };
  for (const TextCase& c : cases) {
    auto form = Enciphered(c.text, 1, 0);
    EXPECT_EQ(form, ExpectedForm(c.text, "0123456789abcdef")) << c.what;
    std::vector<char> buf(80, 0x55);
    std::memcpy(buf.data(), form.data(), 72);
    EXPECT_EQ(Des_DecipherText(buf.data(), 72, 80, 1, 0), int(c.back.size())) << c.what;
    EXPECT_EQ(std::string(buf.data()), c.back) << c.what;
    if (c.back.size() < 64) {  // the text ended at a '+': everything after it is cleared
      for (size_t i = c.back.size(); i < 80; ++i) ASSERT_EQ(buf[i], 0) << c.what << " at " << i;
    }
  }
}

TEST_F(DesCipher, KeyChoiceFollowsTheTable) {
  struct KeyCase {
    const char* what;
    uint32_t keyId, subId;
    const char* record;
  } const cases[] = {
      {"first record of key id 1", 1, 0, "0123456789abcdef"},
      {"sub id found after the first", 1, 5, "fedcba9876543210"},
      {"other key id", 7, 0, "133457799bbcdff1"},
      {"key id 0", 0, 0, "0e329232ea6d0d73"},
      {"unknown key id", 99, 0, "0e329232ea6d0d73"},
      {"known key id, unknown sub id: fallback, not the first record", 1, 3,
       "0e329232ea6d0d73"},
      {"sub id of another key id is not searched", 7, 5, "0e329232ea6d0d73"},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(Enciphered("pin", c.keyId, c.subId), ExpectedForm("pin", c.record)) << c.what;
    uint8_t key[8];
    ASSERT_TRUE(Des_FindKey(c.keyId, c.subId, key));
    EXPECT_EQ(device::testing::ToHex(key, 8), c.record) << c.what;
  }
}

TEST_F(DesCipher, CapacityOf71IsRefusedAnd72Suffices) {
  char small[71] = "pw";
  EXPECT_EQ(Des_EncipherText(small, 71, 1, 0), 0);
  EXPECT_STREQ(small, "pw");
  EXPECT_EQ(small[3], 0);
  auto exact = std::make_unique<char[]>(72);
  std::strcpy(exact.get(), "pw");
  EXPECT_EQ(Des_EncipherText(exact.get(), 72, 1, 0), 72);
  EXPECT_EQ(Des_DecipherText(exact.get(), 72, 72, 1, 0), 2);
  EXPECT_STREQ(exact.get(), "pw");
}

TEST_F(DesCipher, DecipherStaysInsideTheBuffer) {
  // Shorter than a block: nothing is deciphered, nothing outside is touched (ASan checks).
  auto tiny = std::make_unique<uint8_t[]>(5);
  std::memset(tiny.get(), 3, 5);
  EXPECT_TRUE(Des_Decipher(tiny.get(), 5, 1, 1, 0));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tiny[i], 3);
  // A length beyond the capacity is refused and the data left as it is.
  auto form = Enciphered("abc", 1, 0);
  auto buf = std::make_unique<char[]>(64);
  std::memcpy(buf.get(), form.data(), 64);
  EXPECT_EQ(Des_DecipherText(buf.get(), 72, 64, 1, 0), -1);
  EXPECT_EQ(std::memcmp(buf.get(), form.data(), 64), 0);
  // A deciphered text without a terminator inside the capacity measures 0.
  auto plain = std::make_unique<uint8_t[]>(72);
  std::memset(plain.get(), 'A', 72);
  uint32_t out = 0;
  ASSERT_TRUE(Des_Encipher(plain.get(), 72, 72, 0, &out, 1, 0));
  EXPECT_EQ(Des_DecipherText(reinterpret_cast<char*>(plain.get()), 72, 72, 1, 0), 0);
}

TEST_F(DesCipher, PaddingNeedsRoom) {
  uint8_t data[16] = "12345678";
  uint32_t out = 0;
  EXPECT_FALSE(Des_Encipher(data, 8, 15, 1, &out, 1, 0));
  EXPECT_STREQ(reinterpret_cast<char*>(data), "12345678");
  EXPECT_TRUE(Des_Encipher(data, 8, 16, 1, &out, 1, 0));
  EXPECT_EQ(out, 16u);
  EXPECT_TRUE(Des_Decipher(data, 16, 1, 1, 0));
  EXPECT_STREQ(reinterpret_cast<char*>(data), "12345678");
}

TEST(DesCipherWithoutKeys, EveryOperationFailsAndChangesNothing) {
  device::CipherKeys_Unload();
  char text[80] = "secret";
  EXPECT_EQ(Des_EncipherText(text, 80, 1, 0), 0);
  EXPECT_STREQ(text, "secret");
  EXPECT_EQ(text[7], 0);
  EXPECT_EQ(Des_DecipherText(text, 72, 80, 1, 0), -1);
  EXPECT_STREQ(text, "secret");
  uint8_t key[8];
  EXPECT_FALSE(Des_FindKey(1, 0, key));
}

}  // namespace
