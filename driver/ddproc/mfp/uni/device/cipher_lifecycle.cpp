// Attach and detach of the cipher state.
#include "cipher_lifecycle.h"

#include "cipher_keys.h"
#include "cipher_settings.h"
#include "derived_key_text.h"

bool Cry_AttachCipherKeys(HINSTANCE instance) {
  return device::CipherKeys_LoadForModule(instance).error == device::KeyFileError::kNone;
}

void Cry_DetachCiphers() {
  device::CipherKeys_Unload();
  Cry_ForgetDerivedKeyText();
  Cry_SetCipherSettings(CipherSettings{});
}
