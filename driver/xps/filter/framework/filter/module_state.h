// The state every filter module keeps for itself: its instance handle (stored when the module is
// attached) and ModuleObjectCount, the number of its filter objects alive. The framework is a
// static library linked into each module, so each module holds its own copy of both.
#pragma once

#include <win/types.h>

namespace xpsfw {

void SetModuleInstance(HINSTANCE instance);
HINSTANCE ModuleInstance();

// Changed atomically by the construction and destruction of every filter object.
void ModuleObjectCreated();
void ModuleObjectDestroyed();
LONG ModuleObjectCount();

}  // namespace xpsfw
