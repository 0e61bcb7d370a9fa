// The DES block cipher (FIPS 46-3) with a raw 8-byte key, in ECB mode. The credential cipher
// puts its key table, key order and text framing on top; the raw form is what the standard
// known-answer vectors check. Parity bits of the key are ignored, as the standard has it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace device {

class DesKeySchedule {
 public:
  explicit DesKeySchedule(const uint8_t key[8]);
  ~DesKeySchedule();  // wipes the subkeys
  DesKeySchedule(const DesKeySchedule&) = delete;
  DesKeySchedule& operator=(const DesKeySchedule&) = delete;
  void Encipher(uint8_t block[8]) const;
  void Decipher(uint8_t block[8]) const;

 private:
  uint64_t Crypt(uint64_t block, bool decipher) const;
  uint64_t subkeys_[16];
};

// Enciphers (or deciphers) every whole 8-byte block of the data in place, ECB; a tail shorter
// than a block is left as it is.
void DesEcbRaw(const uint8_t key[8], uint8_t* data, size_t length, bool decipher);

}  // namespace device
