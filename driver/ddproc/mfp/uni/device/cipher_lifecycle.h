// The cipher state's start and end with the library: at attach the deployment's key settings are
// bound to the module's folder and read when a cipher first needs them (the cipher settings
// themselves come from the model-data loader, `Cry_ReadCipherSettings`); at detach the key tables
// and the derived key text are wiped and the settings return to their initial values.
#pragma once

#include <win/types.h>

// Binds the key settings to the module (see cipher_keys.h); they are read on first use, and when
// none can be loaded the cipher modes that need them fail.
void Cry_AttachCipherKeys(HINSTANCE instance);
void Cry_DetachCiphers();
