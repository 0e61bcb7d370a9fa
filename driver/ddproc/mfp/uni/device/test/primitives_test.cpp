// The raw primitives against the standards' own vectors: SHA-256 (FIPS 180-4, with the lengths
// around the padding boundary), AES-256 (FIPS 197 C.3), CBC-AES256 (SP 800-38A F.2.5/F.2.6) and
// DES (the NIST known-answer tables: variable plaintext, variable key, permutation and
// substitution rows).
#include "../aes256.h"
#include "../des.h"
#include "../sha256.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using device::testing::FromHex;
using device::testing::ToHex;

// Checks each primitive by comparing its output, turned into lower-case hex by ToHex, with a fixed
// expected string. The digests go to a separate buffer, while the AES and DES calls overwrite the
// caller's data. The round-trip tests rely on that: the decipher step takes the buffer the
// encipher step has just filled, so a wrong first result spoils the second check too. The tests
// share no state and can run in any order.
struct ShaCase {
  std::string message;
  const char* digest;
};

// The run of lengths brackets the points where padding changes shape. SHA-256 appends one 0x80
// byte and an 8-byte length, so 55 bytes fill a 64-byte block exactly (55 + 1 + 8), while 56 need
// a second block. 63, 64 and 65 do the same around a full data block.
TEST(Sha256, StandardMessagesAndPaddingBoundaries) {
  const ShaCase cases[] = {
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
  };
  for (const ShaCase& c : cases) {
    uint8_t out[32];
    Sha256_Digest(c.message.data(), c.message.size(), out);
    EXPECT_EQ(ToHex(out, 32), c.digest) << "length " << c.message.size();
  }
}

// Exercises the buffering between Update calls. 997 is 15 blocks of 64 plus 37 bytes, so
// successive calls start at shifting offsets in a block. The million bytes take 1003 full pieces
// and a last one of 9.
TEST(Sha256, MillionAsInUnevenPieces) {
  device::Sha256 ctx;
  const std::string chunk(997, 'a');
  size_t left = 1000000;
  while (left) {
    // The last piece is cut to what remains, which also keeps the unsigned count from wrapping
    // below zero.
    size_t n = left < chunk.size() ? left : chunk.size();
    ctx.Update(chunk.data(), n);
    left -= n;
  }
  uint8_t out[32];
  ctx.Final(out);
  EXPECT_EQ(ToHex(out, 32), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Aes256, Fips197AppendixC3) {
  auto key = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  auto block = FromHex("00112233445566778899aabbccddeeff");
  device::Aes256KeySchedule schedule(key.data());
  schedule.EncipherBlock(block.data());
  EXPECT_EQ(ToHex(block), "8ea2b7ca516745bfeafc49904b496089");
  // The same schedule object serves both directions, so this also shows that enciphering leaves it
  // usable.
  schedule.DecipherBlock(block.data());
  EXPECT_EQ(ToHex(block), "00112233445566778899aabbccddeeff");
}

// Four blocks, so chaining from one ciphertext block into the next is covered as well as the use
// of the IV. The same IV goes to both calls.
TEST(Aes256, Sp800_38aCbcEncryptAndDecrypt) {
  const auto key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const auto iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const std::string plain =
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
  const std::string cipher =
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";
  auto data = FromHex(plain);
  ASSERT_TRUE(device::Aes256CbcEncipherRaw(key.data(), iv.data(), data.data(), data.size()));
  EXPECT_EQ(ToHex(data), cipher);  // F.2.5
  ASSERT_TRUE(device::Aes256CbcDecipherRaw(key.data(), iv.data(), data.data(), data.size()));
  EXPECT_EQ(ToHex(data), plain);  // F.2.6
}

// 20 is one block plus 4 bytes and 17 is one block plus 1. The first data byte must still be 1
// afterwards, so a refusal may not come after the first block has been processed.
TEST(Aes256, CbcRefusesPartialBlocks) {
  uint8_t key[32] = {}, iv[16] = {}, data[20] = {1, 2, 3};
  EXPECT_FALSE(device::Aes256CbcEncipherRaw(key, iv, data, 20));
  EXPECT_FALSE(device::Aes256CbcDecipherRaw(key, iv, data, 17));
  EXPECT_EQ(data[0], 1);
}

struct DesCase {
  const char* key;
  const char* plain;
  const char* cipher;
};

// DES ignores the low bit of every key byte, so a key of all 01 bytes is effectively zero with odd
// parity. The variable-key rows then set a single effective key bit each.
TEST(Des, NistKnownAnswers) {
  const DesCase cases[] = {
      // variable plaintext
      {"0101010101010101", "8000000000000000", "95f8a5e5dd31d900"},
      {"0101010101010101", "4000000000000000", "dd7f121ca5015619"},
      {"0101010101010101", "2000000000000000", "2e8653104f3834ea"},
      {"0101010101010101", "0000000000000001", "166b40b44aba4bd6"},
      // variable key
      {"8001010101010101", "0000000000000000", "95a8d72813daa94d"},
      {"4001010101010101", "0000000000000000", "0eec1487dd8c26d5"},
      {"0101010101010180", "0000000000000000", "9cc62df43b6eed74"},
      // permutation and substitution
      {"1046913489980131", "0000000000000000", "88d55e54f54c97b4"},
      {"7ca110454a1a6e57", "01a1d6d039776742", "690f5b0d9a26939b"},
      {"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
  };
  for (const DesCase& c : cases) {
    auto key = FromHex(c.key);
    auto data = FromHex(c.plain);
    // The last argument picks the direction: false enciphers, true deciphers.
    device::DesEcbRaw(key.data(), data.data(), 8, false);
    EXPECT_EQ(ToHex(data), c.cipher) << c.key << " " << c.plain;
    device::DesEcbRaw(key.data(), data.data(), 8, true);
    EXPECT_EQ(ToHex(data), c.plain);
  }
}

// 19 bytes are two whole blocks and a tail of 3. The equal blocks give equal ciphertext, as ECB
// does not chain, and aabbcc must come out unchanged.
TEST(Des, EcbLeavesAShortTailAlone) {
  auto key = FromHex("133457799bbcdff1");
  auto data = FromHex("0123456789abcdef0123456789abcdefaabbcc");
  device::DesEcbRaw(key.data(), data.data(), data.size(), false);
  EXPECT_EQ(ToHex(data), "85e813540f0ab40585e813540f0ab405aabbcc");
}

}  // namespace
