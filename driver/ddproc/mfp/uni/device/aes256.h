// The AES block cipher with a 256-bit key (FIPS 197) and the CBC mode of NIST SP 800-38A, with
// a raw key and initialisation vector. The credential cipher derives both from its key material
// and frames the data; the raw form is what the standard vectors check.
#pragma once

#include <cstddef>
#include <cstdint>

namespace device {

class Aes256KeySchedule {
 public:
  explicit Aes256KeySchedule(const uint8_t key[32]);
  ~Aes256KeySchedule();  // wipes the round keys
  Aes256KeySchedule(const Aes256KeySchedule&) = delete;
  Aes256KeySchedule& operator=(const Aes256KeySchedule&) = delete;
  void EncipherBlock(uint8_t block[16]) const;
  void DecipherBlock(uint8_t block[16]) const;

 private:
  uint8_t roundKeys_[15 * 16];
};

// CBC over `length` bytes in place; the length must be a multiple of 16 (other lengths are
// refused: false, nothing changed).
bool Aes256CbcEncipherRaw(const uint8_t key[32], const uint8_t iv[16], uint8_t* data,
                          size_t length);
bool Aes256CbcDecipherRaw(const uint8_t key[32], const uint8_t iv[16], uint8_t* data,
                          size_t length);

}  // namespace device
