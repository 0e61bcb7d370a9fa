// The model's choice of cipher for user secrets, `CipherSettings`: the mode (0 plain, 1 DES,
// 2 AES), the key id and the sub id. Process-wide, written once at attach from the model data's
// "UI_Encryption" section and read without locks afterwards.
#pragma once

#include <cstdint>

struct VpdFile;

enum CipherMode : uint32_t { kCipherNone = 0, kCipherDes = 1, kCipherAes = 2 };

struct CipherSettings {
  uint32_t mode = kCipherNone;
  int32_t keyId = 1;
  int32_t subId = 0;
};

const CipherSettings& Cry_GetCipherSettings();
// Installs the settings (the attach step, and tests).
void Cry_SetCipherSettings(const CipherSettings& settings);

// The cipher step of attach (the model-data loader calls it once): reads the model data's
// "UI_Encryption" section into the process-wide settings, and the deployment's key settings from
// beside the library (cipher_lifecycle.h). A missing section changes nothing; a missing key leaves
// its setting as it was.
void Cry_ReadCipherSettings(VpdFile* file);
// The same rules into the caller's variables instead.
void Cry_ReadCipherSettingsInto(VpdFile* file, uint32_t* mode, int32_t* keyId, int32_t* subId);
