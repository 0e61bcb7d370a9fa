// The AES credential cipher over the test key settings: the padding of this cipher, the key
// material (table record in the file's order, key text, short key text, default key text), the
// fixed initialisation vector, and every refusal of the decipher paths without a byte touched
// outside the buffer (exact-size heap buffers, so ASan sees any stray access).
#include "../aes256.h"
#include "../aes_cipher.h"
#include "../cipher_keys.h"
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
using device::testing::ToHex;

struct Raw {
  uint8_t key[32], iv[16];
};

Raw RawFor(const std::vector<uint8_t>& material) {
  Raw r;
  Aes_DeriveKeyAndIv(material.data(), r.key, r.iv);
  return r;
}

Raw RawForText(const char* text) {
  std::vector<uint8_t> m(20, 0);
  std::memcpy(m.data(), text, std::min<size_t>(std::strlen(text), 20));
  return RawFor(m);
}

std::vector<uint8_t> RawDecipher(const Raw& r, const uint8_t* data, size_t n) {
  std::vector<uint8_t> out(data, data + n);
  EXPECT_TRUE(device::Aes256CbcDecipherRaw(r.key, r.iv, out.data(), n));
  return out;
}

class AesCipher : public ::testing::Test {
  ScopedTestKeys keys_;
};

TEST_F(AesCipher, PaddingOfThisCipher) {
  struct Case {
    size_t length;
    int enciphered;
    uint8_t padByte;
  } const cases[] = {{0, 16, 0x0F}, {1, 16, 0x0E}, {15, 16, 0x00}, {16, 32, 0x0F}, {17, 32, 0x0E}};
  const Raw def = RawForText(TestKeyValues::kDefaultKeyText);
  for (const Case& c : cases) {
    std::vector<char> buf(48, 0);
    std::memset(buf.data(), 'k', c.length);
    ASSERT_EQ(Aes_EncipherText(nullptr, buf.data(), 48, 0, 0), c.enciphered) << c.length;
    auto plain = RawDecipher(def, reinterpret_cast<uint8_t*>(buf.data()), c.enciphered);
    for (size_t i = 0; i < c.length; ++i) ASSERT_EQ(plain[i], 'k');
    for (int i = int(c.length); i < c.enciphered; ++i) EXPECT_EQ(plain[i], c.padByte) << c.length;
    EXPECT_EQ(Aes_DecipherText(reinterpret_cast<uint8_t*>(buf.data()), c.enciphered, 48, nullptr,
                               0, 0),
              int(c.length));
    EXPECT_EQ(std::string(buf.data()), std::string(c.length, 'k'));
  }
}

TEST_F(AesCipher, KeyMaterialChoice) {
  struct Case {
    const char* what;
    const char* keyText;
    uint32_t keyId, subId;
    std::vector<uint8_t> material;
  } const cases[] = {
      {"table record, in the file's order", "ignored text", 1, 0,
       Ordered("000102030405060708090a0b0c0d0e0f10111213", TestKeyValues::kAesOrder)},
      {"another record", nullptr, 9, 0,
       Ordered("5f4dcc3b5aa765d61d8327deb882cf99a1b2c3d4", TestKeyValues::kAesOrder)},
      {"non-zero sub id: fallback", nullptr, 1, 4,
       Ordered("ffeeddccbbaa99887766554433221100deadbeef", TestKeyValues::kAesOrder)},
      {"unknown key id: fallback", nullptr, 55, 0,
       Ordered("ffeeddccbbaa99887766554433221100deadbeef", TestKeyValues::kAesOrder)},
      {"key id 0, no text: default key text", nullptr, 0, 0,
       std::vector<uint8_t>(TestKeyValues::kDefaultKeyText, TestKeyValues::kDefaultKeyText + 20)},
      {"key id 0, a text of 20", "0123456789ABCDEF0123", 0, 0,
       std::vector<uint8_t>({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C',
                             'D', 'E', 'F', '0', '1', '2', '3'})},
      {"key id 0, a text longer than 20: its first 20", "0123456789ABCDEF0123XYZ", 0, 0,
       std::vector<uint8_t>({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C',
                             'D', 'E', 'F', '0', '1', '2', '3'})},
  };
  for (const Case& c : cases) {
    char buf[32] = "credential";
    ASSERT_EQ(Aes_EncipherText(c.keyText, buf, 32, c.keyId, c.subId), 16) << c.what;
    auto plain = RawDecipher(RawFor(c.material), reinterpret_cast<uint8_t*>(buf), 16);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(plain.data()), 10), "credential") << c.what;
  }
}

TEST_F(AesCipher, ShortKeyTextIsReadOnlyToItsEnd) {
  auto text = std::make_unique<char[]>(6);  // exactly "short" and its NUL
  std::memcpy(text.get(), "short", 6);
  char buf[16] = "x";
  ASSERT_EQ(Aes_EncipherText(text.get(), buf, 16, 0, 0), 16);
  auto plain = RawDecipher(RawForText("short"), reinterpret_cast<uint8_t*>(buf), 16);
  EXPECT_EQ(plain[0], 'x');
  EXPECT_EQ(plain[1], 14);
}

TEST_F(AesCipher, CapacityRule) {
  char text[32];
  std::memcpy(text, "0123456789abcdef", 17);
  EXPECT_EQ(Aes_EncipherText(nullptr, text, 31, 1, 0), 0);
  EXPECT_STREQ(text, "0123456789abcdef");
  EXPECT_EQ(Aes_EncipherText(nullptr, text, 32, 1, 0), 32);
  // A text with no terminator inside the capacity cannot fit.
  auto full = std::make_unique<char[]>(16);
  std::memset(full.get(), 'z', 16);
  EXPECT_EQ(Aes_EncipherText(nullptr, full.get(), 16, 1, 0), 0);
  EXPECT_EQ(full[15], 'z');
}

TEST_F(AesCipher, FixedIvGivesEqualFirstBlocks) {
  char a[48] = "same sixteen byt and then one thing";
  char b[48] = "same sixteen byt and then another";
  ASSERT_EQ(Aes_EncipherText(nullptr, a, 48, 2, 0), 48);
  ASSERT_EQ(Aes_EncipherText(nullptr, b, 48, 2, 0), 48);
  EXPECT_EQ(std::memcmp(a, b, 16), 0);
  EXPECT_NE(std::memcmp(a + 16, b + 16, 16), 0);
}

TEST_F(AesCipher, BytesWithZerosRoundTrip) {
  std::vector<uint8_t> data(64 + 32, 0);
  for (size_t i = 0; i < 64; i += 3) data[i] = uint8_t(i);
  const std::vector<uint8_t> original(data.begin(), data.begin() + 64);
  ASSERT_EQ(Aes_EncipherBytes("k", data.data(), 96, 64, 0, 0), 80);
  EXPECT_EQ(Aes_DecipherText(data.data(), 80, 96, "k", 0, 0), 64);
  EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 64), original);
}

// A buffer of exactly n bytes holding the raw encipherment (default key text) of `plain`.
std::unique_ptr<uint8_t[]> Crafted(const std::vector<uint8_t>& plain) {
  auto buf = std::make_unique<uint8_t[]>(plain.size());
  std::memcpy(buf.get(), plain.data(), plain.size());
  Raw r = RawForText(TestKeyValues::kDefaultKeyText);
  EXPECT_TRUE(device::Aes256CbcEncipherRaw(r.key, r.iv, buf.get(), plain.size()));
  return buf;
}

TEST_F(AesCipher, DecipherRefusesBadLengthsAndPaddings) {
  struct Case {
    const char* what;
    std::vector<uint8_t> plain;  // enciphered raw, so the padding is what the case says
    uint32_t length, capacity;
    bool wiped;  // refused after deciphering: the whole length is cleared
  };
  std::vector<uint8_t> block(16, 'a');
  auto withLast = [&](std::vector<uint8_t> b, size_t n, uint8_t v) {
    for (size_t i = b.size() - n; i < b.size(); ++i) b[i] = v;
    return b;
  };
  const Case cases[] = {
      {"length not a multiple of 16", block, 15, 16, false},
      {"length beyond the capacity", withLast(block, 1, 0), 16, 15, false},
      {"padding byte 16", withLast(block, 1, 16), 16, 16, true},
      {"padding byte 0xFF", withLast(block, 1, 0xFF), 16, 16, true},
      {"padding bytes that disagree", withLast(withLast(block, 3, 5), 1, 2), 16, 16, true},
      {"fewer padding bytes than stated", withLast(withLast(block, 2, 7), 1, 7), 16, 16, true},
  };
  for (const Case& c : cases) {
    auto buf = Crafted(c.plain);
    std::vector<uint8_t> before(buf.get(), buf.get() + c.plain.size());
    EXPECT_EQ(Aes_DecipherText(buf.get(), c.length, c.capacity, nullptr, 0, 0), -1) << c.what;
    std::vector<uint8_t> after(buf.get(), buf.get() + c.plain.size());
    if (c.wiped)
      EXPECT_EQ(after, std::vector<uint8_t>(c.plain.size(), 0)) << c.what;
    else
      EXPECT_EQ(after, before) << c.what;
  }
  // A whole padding block of 0x0F and a single padding byte 0x00 are valid.
  auto whole = Crafted(withLast(std::vector<uint8_t>(32, 'b'), 16, 0x0F));
  EXPECT_EQ(Aes_DecipherText(whole.get(), 32, 32, nullptr, 0, 0), 16);
  auto one = Crafted(withLast(block, 1, 0));
  EXPECT_EQ(Aes_DecipherText(one.get(), 16, 16, nullptr, 0, 0), 15);
  EXPECT_EQ(one[15], 0);
}

TEST_F(AesCipher, WrongMaterialIsRefused) {
  auto buf = std::make_unique<uint8_t[]>(32);
  std::memcpy(buf.get(), "user password", 14);
  ASSERT_EQ(Aes_EncipherText(nullptr, reinterpret_cast<char*>(buf.get()), 32, 1, 0), 16);
  EXPECT_EQ(Aes_DecipherText(buf.get(), 16, 32, nullptr, 2, 0), -1);
}

TEST_F(AesCipher, RawFormsRefuseWhatTheyCannotDo) {
  uint8_t data[32] = "abc";
  uint32_t out = 7;
  EXPECT_FALSE(Aes_Encipher(data, 3, 32, 1, "k", &out, 0, 0));  // noPad with a partial block
  EXPECT_FALSE(Aes_Encipher(data, 3, 32, 0, nullptr, &out, 0, 0));
  EXPECT_FALSE(Aes_Decipher(data, 0, "k", &out, 0, 0));
  EXPECT_EQ(out, 0u);
  EXPECT_FALSE(Aes_Decipher(data, 24, "k", &out, 0, 0));
  EXPECT_STREQ(reinterpret_cast<char*>(data), "abc");
  EXPECT_EQ(Aes_DecipherText(data, 0, 32, nullptr, 0, 0), 0);
}

TEST(AesCipherWithoutKeys, TableAndDefaultKeyTextFailButAGivenTextWorks) {
  device::CipherKeys_Unload();
  char text[32] = "secret";
  EXPECT_EQ(Aes_EncipherText(nullptr, text, 32, 1, 0), 0);
  EXPECT_EQ(Aes_EncipherText(nullptr, text, 32, 0, 0), 0);
  EXPECT_STREQ(text, "secret");
  EXPECT_EQ(Aes_EncipherText("0123456789ABCDEF0123", text, 32, 0, 0), 16);
  EXPECT_EQ(Aes_DecipherText(reinterpret_cast<uint8_t*>(text), 16, 32, nullptr, 0, 0), -1);
  EXPECT_EQ(Aes_DecipherText(reinterpret_cast<uint8_t*>(text), 16, 32, "0123456789ABCDEF0123",
                             0, 0),
            6);
}

}  // namespace
