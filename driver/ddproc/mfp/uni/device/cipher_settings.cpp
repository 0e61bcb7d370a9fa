// The process-wide cipher settings and their initial values.
#include "cipher_settings.h"

namespace {
CipherSettings g_CipherSettings;
}  // namespace

const CipherSettings& Cry_GetCipherSettings() { return g_CipherSettings; }

void Cry_SetCipherSettings(const CipherSettings& settings) { g_CipherSettings = settings; }
