// OpenSSL's libcrypto as an outside party: the raw primitives agree with it on many random
// inputs, and the framed forms agree in both directions: what we encipher OpenSSL deciphers,
// and what OpenSSL enciphers in the same form we decipher. DES is reached through OpenSSL's
// legacy provider.
#include "../aes256.h"
#include "../aes_cipher.h"
#include "../des.h"
#include "../des_cipher.h"
#include "../sha256.h"
#include "openssl_support.h"
#include "test_support.h"

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/sha.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using device::testing::Ordered;
using device::testing::ScopedTestKeys;
using device::testing::TestKeyValues;
using device::testing::Bytes;
using device::testing::OpenSsl;
using device::testing::OpenSslKey;
using device::testing::OurPadding;

class Oracle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    legacy_ = OSSL_PROVIDER_load(nullptr, "legacy");
    default_ = OSSL_PROVIDER_load(nullptr, "default");
  }
  static void TearDownTestSuite() {
    if (legacy_) OSSL_PROVIDER_unload(legacy_);
    if (default_) OSSL_PROVIDER_unload(default_);
  }
  const EVP_CIPHER* DesEcb() {
    const EVP_CIPHER* c = EVP_des_ecb();
    if (!legacy_) ADD_FAILURE() << "OpenSSL's legacy provider (DES) could not be loaded";
    return c;
  }
  static OSSL_PROVIDER* legacy_;
  static OSSL_PROVIDER* default_;
  std::mt19937 rng_{20261231};
  Bytes Random(size_t n) {
    Bytes b(n);
    for (auto& x : b) x = uint8_t(rng_());
    return b;
  }
  ScopedTestKeys keys_;
};
OSSL_PROVIDER* Oracle::legacy_ = nullptr;
OSSL_PROVIDER* Oracle::default_ = nullptr;

TEST_F(Oracle, Sha256OfEveryLengthUpTo300) {
  Bytes data = Random(300);
  for (size_t n = 0; n <= 300; ++n) {
    uint8_t ours[32], theirs[32];
    Sha256_Digest(data.data(), n, ours);
    SHA256(data.data(), n, theirs);
    ASSERT_EQ(std::memcmp(ours, theirs, 32), 0) << "length " << n;
  }
}

TEST_F(Oracle, RawBlockCiphersOnRandomKeys) {
  for (int round = 0; round < 64; ++round) {
    Bytes desKey = Random(8), data = Random(8 * (1 + round % 5));
    Bytes ours = data;
    device::DesEcbRaw(desKey.data(), ours.data(), ours.size(), false);
    ASSERT_EQ(ours, OpenSsl(DesEcb(), true, desKey.data(), nullptr, data, false));
    Bytes aesKey = Random(32), iv = Random(16), block = Random(16 * (1 + round % 4));
    Bytes aesOurs = block;
    ASSERT_TRUE(device::Aes256CbcEncipherRaw(aesKey.data(), iv.data(), aesOurs.data(),
                                             aesOurs.size()));
    ASSERT_EQ(aesOurs, OpenSsl(EVP_aes_256_cbc(), true, aesKey.data(), iv.data(), block, false));
  }
}

TEST_F(Oracle, DesTextFormBothWays) {
  const Bytes key = Ordered("fedcba9876543210", TestKeyValues::kDesOrder);  // record (1, 5)
  const std::string texts[] = {"", "user", std::string(64, 'x'), "pass+word"};
  for (const std::string& text : texts) {
    // Ours -> OpenSSL: PKCS #5 padding removed by OpenSSL leaves the '+' padded 64 characters.
    std::vector<char> buf(72, 0);
    std::memcpy(buf.data(), text.data(), text.size());
    ASSERT_EQ(Des_EncipherText(buf.data(), 72, 1, 5), 72);
    Bytes plain = OpenSsl(DesEcb(), false, key.data(), nullptr, Bytes(buf.begin(), buf.end()), true);
    std::string padded = text;
    padded.resize(64, '+');
    EXPECT_EQ(std::string(plain.begin(), plain.end()), padded);
    // OpenSSL -> ours.
    Bytes theirs = OpenSsl(DesEcb(), true, key.data(), nullptr, Bytes(padded.begin(), padded.end()),
                           true);
    ASSERT_EQ(theirs.size(), 72u);
    std::vector<char> back(theirs.begin(), theirs.end());
    const std::string expected = text.substr(0, text.find('+'));
    EXPECT_EQ(Des_DecipherText(back.data(), 72, 72, 1, 5), int(expected.size()));
    EXPECT_EQ(std::string(back.data()), expected);
  }
}

TEST_F(Oracle, AesTextFormWithTheDerivationBothWays) {
  const char* keyText = "0F1E2D3C4B5A69788796";
  const OpenSslKey k(Bytes(keyText, keyText + 20));
  const std::string texts[] = {"", "a", std::string(15, 'b'), std::string(16, 'c'),
                               "a longer credential of some 40 letters"};
  for (const std::string& text : texts) {
    std::vector<char> buf(64, 0);
    std::memcpy(buf.data(), text.data(), text.size());
    const int n = Aes_EncipherText(keyText, buf.data(), 64, 0, 0);
    ASSERT_EQ(n, int((text.size() / 16 + 1) * 16));
    Bytes plain = OpenSsl(EVP_aes_256_cbc(), false, k.key, k.iv, Bytes(buf.begin(), buf.begin() + n),
                          false);
    EXPECT_EQ(plain, OurPadding(Bytes(text.begin(), text.end()))) << text;
    Bytes theirs = OpenSsl(EVP_aes_256_cbc(), true, k.key, k.iv,
                           OurPadding(Bytes(text.begin(), text.end())), false);
    Bytes back(64, 0);
    std::memcpy(back.data(), theirs.data(), theirs.size());
    EXPECT_EQ(Aes_DecipherText(back.data(), uint32_t(theirs.size()), 64, keyText, 0, 0),
              int(text.size()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back.data())), text);
  }
}

TEST_F(Oracle, AesByteFormWithTableMaterialBothWays) {
  const OpenSslKey k(Ordered("a0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3", TestKeyValues::kAesOrder));
  for (size_t length : {1u, 31u, 32u, 100u}) {
    Bytes data = Random(length);
    Bytes buf(length + 32, 0);
    std::memcpy(buf.data(), data.data(), length);
    const int n = Aes_EncipherBytes(nullptr, buf.data(), uint32_t(buf.size()), uint32_t(length), 2, 0);
    ASSERT_GT(n, 0);
    EXPECT_EQ(OpenSsl(EVP_aes_256_cbc(), false, k.key, k.iv, Bytes(buf.begin(), buf.begin() + n),
                      false),
              OurPadding(data));
    Bytes theirs = OpenSsl(EVP_aes_256_cbc(), true, k.key, k.iv, OurPadding(data), false);
    Bytes back(theirs.size() + 1, 0xEE);
    std::memcpy(back.data(), theirs.data(), theirs.size());
    EXPECT_EQ(Aes_DecipherText(back.data(), uint32_t(theirs.size()), uint32_t(back.size()), nullptr,
                               2, 0),
              int(length));
    EXPECT_EQ(Bytes(back.begin(), back.begin() + length), data);
  }
}

}  // namespace
