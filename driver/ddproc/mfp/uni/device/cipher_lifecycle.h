// The cipher state's start and end with the library: at attach the deployment's key settings are
// read from beside the module (the cipher settings themselves come from the model-data loader,
// `Cry_ReadCipherSettings`); at detach the key tables and the derived key text are wiped and the
// settings return to their initial values.
#pragma once

#include <win/types.h>

// Reads the key settings for the module (see cipher_keys.h); false when none could be loaded,
// in which case the cipher modes that need them fail.
bool Cry_AttachCipherKeys(HINSTANCE instance);
void Cry_DetachCiphers();
