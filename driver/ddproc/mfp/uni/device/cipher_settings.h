// The model's choice of cipher for user secrets, `CipherSettings`: the mode (0 plain, 1 DES,
// 2 AES), the key id and the sub id. Process-wide, written once at attach from the model data's
// "UI_Encryption" section and read without locks afterwards.
#pragma once

#include <cstdint>

enum CipherMode : uint32_t { kCipherNone = 0, kCipherDes = 1, kCipherAes = 2 };

struct CipherSettings {
  uint32_t mode = kCipherNone;
  int32_t keyId = 1;
  int32_t subId = 0;
};

const CipherSettings& Cry_GetCipherSettings();
// Installs the settings (the attach step, and tests).
void Cry_SetCipherSettings(const CipherSettings& settings);
