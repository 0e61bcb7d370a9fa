// The cipher modes the fuzz targets of the enciphered records run under: the first input byte
// picks plain, DES (record fields with the AES table record) or AES with a table key or the key
// text. The deployment's test key settings are loaded once.
#pragma once

#include "cipher_keys.h"
#include "cipher_settings.h"

#include <win/text.h>

#include <cstdint>

namespace fuzzmodes {

inline void UseMode(uint8_t selector) {
  static const bool loaded = [] {
    device::CipherKeys_LoadFile(win::Utf8ToUtf16(VLDR_FUZZ_KEYS).c_str());
    return true;
  }();
  (void)loaded;
  static const CipherSettings kModes[] = {
      {kCipherNone, 1, 0}, {kCipherDes, 1, 0}, {kCipherAes, 9, 0}, {kCipherAes, 0, 0}};
  Cry_SetCipherSettings(kModes[selector % 4]);
}

}  // namespace fuzzmodes
