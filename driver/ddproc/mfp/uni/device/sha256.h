// SHA-256 (FIPS 180-4): the digest from which the credential cipher derives its AES key and
// initialisation vector. One-shot `Sha256_Digest` for the cipher, and the incremental context
// behind it so that long runs and the padding boundaries can be checked against the standard.
#pragma once

#include <cstddef>
#include <cstdint>

namespace device {

class Sha256 {
 public:
  static constexpr size_t kDigestSize = 32;
  Sha256();
  ~Sha256();  // wipes the state: the hashed data may be key material
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void Update(const void* data, size_t length);
  // Writes the 32-byte digest (big-endian words) and leaves the context wiped.
  void Final(uint8_t out[kDigestSize]);

 private:
  void Compress(const uint8_t block[64]);
  uint32_t h_[8];
  uint8_t block_[64];
  size_t used_;
  uint64_t total_;
};

}  // namespace device

// The 32-byte SHA-256 digest of `length` bytes at `data`.
void Sha256_Digest(const void* data, size_t length, uint8_t out[32]);
