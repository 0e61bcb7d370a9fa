// AES-256 as FIPS 197 gives it: key expansion to 15 round keys, 14 rounds of SubBytes,
// ShiftRows, MixColumns and AddRoundKey, and the inverse cipher. The S-box and its inverse are
// computed at compile time from their definition (multiplicative inverse in GF(2^8) followed
// by the affine map), so no table is typed by hand.
#include "aes256.h"

#include "secret_wipe.h"

#include <cstring>

namespace device {
namespace {

constexpr uint8_t XTime(uint8_t x) { return uint8_t((x << 1) ^ ((x & 0x80) ? 0x1B : 0)); }

uint8_t Multiply(uint8_t a, uint8_t b) {
  uint8_t r = 0;
  while (b) {
    if (b & 1) r ^= a;
    a = XTime(a);
    b >>= 1;
  }
  return r;
}

constexpr uint8_t Rotl8(uint8_t x, int n) { return uint8_t((x << n) | (x >> (8 - n))); }

// Walks the multiplicative group with the generator 3: p runs through 3^k and q through its
// inverse 3^-k, so the S-box entry of p is the affine map of q.
struct SBoxes {
  uint8_t forward[256] = {};
  uint8_t inverse[256] = {};
  constexpr SBoxes() {
    uint8_t p = 1, q = 1;
    do {
      p = uint8_t(p ^ XTime(p));
      q ^= uint8_t(q << 1);
      q ^= uint8_t(q << 2);
      q ^= uint8_t(q << 4);
      if (q & 0x80) q ^= 0x09;
      const uint8_t s = uint8_t(q ^ Rotl8(q, 1) ^ Rotl8(q, 2) ^ Rotl8(q, 3) ^ Rotl8(q, 4) ^ 0x63);
      forward[p] = s;
      inverse[s] = p;
    } while (p != 1);
    forward[0] = 0x63;
    inverse[0x63] = 0;
  }
};
constexpr SBoxes kBoxes;

void AddRoundKey(uint8_t s[16], const uint8_t* k) {
  for (int i = 0; i < 16; ++i) s[i] ^= k[i];
}

// State bytes are column-major: s[4 * column + row].
void ShiftRows(uint8_t s[16], bool inverse) {
  uint8_t t[16];
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      int from = inverse ? (c - r + 4) % 4 : (c + r) % 4;
      t[4 * c + r] = s[4 * from + r];
    }
  std::memcpy(s, t, 16);
  SecureWipe(t, sizeof t);
}

void MixColumns(uint8_t s[16], bool inverse) {
  const uint8_t m0 = inverse ? 14 : 2, m1 = inverse ? 11 : 3, m2 = inverse ? 13 : 1,
                m3 = inverse ? 9 : 1;
  for (int c = 0; c < 4; ++c) {
    uint8_t* col = s + 4 * c;
    uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
    col[0] = Multiply(a0, m0) ^ Multiply(a1, m1) ^ Multiply(a2, m2) ^ Multiply(a3, m3);
    col[1] = Multiply(a0, m3) ^ Multiply(a1, m0) ^ Multiply(a2, m1) ^ Multiply(a3, m2);
    col[2] = Multiply(a0, m2) ^ Multiply(a1, m3) ^ Multiply(a2, m0) ^ Multiply(a3, m1);
    col[3] = Multiply(a0, m1) ^ Multiply(a1, m2) ^ Multiply(a2, m3) ^ Multiply(a3, m0);
  }
}

}  // namespace

Aes256KeySchedule::Aes256KeySchedule(const uint8_t key[32]) {
  std::memcpy(roundKeys_, key, 32);
  uint8_t rcon = 1;
  for (int i = 8; i < 60; ++i) {
    uint8_t t[4];
    std::memcpy(t, roundKeys_ + 4 * (i - 1), 4);
    if (i % 8 == 0) {
      uint8_t first = t[0];
      t[0] = uint8_t(kBoxes.forward[t[1]] ^ rcon);
      t[1] = kBoxes.forward[t[2]];
      t[2] = kBoxes.forward[t[3]];
      t[3] = kBoxes.forward[first];
      rcon = XTime(rcon);
    } else if (i % 8 == 4) {
      for (auto& b : t) b = kBoxes.forward[b];
    }
    for (int j = 0; j < 4; ++j) roundKeys_[4 * i + j] = roundKeys_[4 * (i - 8) + j] ^ t[j];
    SecureWipe(t, sizeof t);
  }
}

Aes256KeySchedule::~Aes256KeySchedule() { SecureWipe(roundKeys_, sizeof roundKeys_); }

void Aes256KeySchedule::EncipherBlock(uint8_t s[16]) const {
  AddRoundKey(s, roundKeys_);
  for (int round = 1; round <= 14; ++round) {
    for (int i = 0; i < 16; ++i) s[i] = kBoxes.forward[s[i]];
    ShiftRows(s, false);
    if (round != 14) MixColumns(s, false);
    AddRoundKey(s, roundKeys_ + 16 * round);
  }
}

void Aes256KeySchedule::DecipherBlock(uint8_t s[16]) const {
  AddRoundKey(s, roundKeys_ + 16 * 14);
  for (int round = 13; round >= 0; --round) {
    ShiftRows(s, true);
    for (int i = 0; i < 16; ++i) s[i] = kBoxes.inverse[s[i]];
    AddRoundKey(s, roundKeys_ + 16 * round);
    if (round != 0) MixColumns(s, true);
  }
}

bool Aes256CbcEncipherRaw(const uint8_t key[32], const uint8_t iv[16], uint8_t* data,
                          size_t length) {
  if (length % 16 != 0 || (length && !data)) return false;
  Aes256KeySchedule schedule(key);
  const uint8_t* chain = iv;
  for (size_t at = 0; at < length; at += 16) {
    for (int i = 0; i < 16; ++i) data[at + i] ^= chain[i];
    schedule.EncipherBlock(data + at);
    chain = data + at;
  }
  return true;
}

bool Aes256CbcDecipherRaw(const uint8_t key[32], const uint8_t iv[16], uint8_t* data,
                          size_t length) {
  if (length % 16 != 0 || (length && !data)) return false;
  Aes256KeySchedule schedule(key);
  SecretArray<16> chain, saved;
  std::memcpy(chain.bytes, iv, 16);
  for (size_t at = 0; at < length; at += 16) {
    std::memcpy(saved.bytes, data + at, 16);
    schedule.DecipherBlock(data + at);
    for (int i = 0; i < 16; ++i) data[at + i] ^= chain.bytes[i];
    std::memcpy(chain.bytes, saved.bytes, 16);
  }
  return true;
}

}  // namespace device
