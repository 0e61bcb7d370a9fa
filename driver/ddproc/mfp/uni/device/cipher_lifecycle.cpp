// Attach and detach of the cipher state.
#include "cipher_lifecycle.h"

#include "cipher_keys.h"
#include "cipher_settings.h"
#include "derived_key_text.h"

void Cry_AttachCipherKeys(HINSTANCE instance) { device::CipherKeys_LoadForModuleOnFirstUse(instance); }

void Cry_DetachCiphers() {
  device::CipherKeys_Unload();
  Cry_ForgetDerivedKeyText();
  Cry_SetCipherSettings(CipherSettings{});
}
