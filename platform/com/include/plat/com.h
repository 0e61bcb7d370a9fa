// The layer's COM class table and apartment state.
//
// A service of the layer (the XML parser, for example) registers each class it offers with a
// creation function; CoCreateInstance finds it there. The table is process-wide, as the system's
// class registrations are.
#pragma once

#include <win/com.h>

namespace plat {
// Creates an object of the class and queries it for iid into *out (set *out to null on failure).
using ComClassCreator = HRESULT (*)(REFIID iid, void** out);

// Adds a class; a second registration of the same CLSID replaces the first. Returns false for a
// null creator.
PLATAPI bool RegisterComClass(REFCLSID clsid, ComClassCreator create);
PLATAPI void UnregisterComClass(REFCLSID clsid);

// How many unbalanced CoInitializeEx calls the calling thread holds (0: not initialised).
PLATAPI int ComInitCount();
}  // namespace plat
