// Test side of the GDI object table: how many objects of each kind are alive, so that tests can
// see a handle leak after many cycles of a caller's drawing.
#pragma once

#include <win/gdi.h>

namespace plat::gdi::testing {
// Live, non-stock objects of an OBJ_ type (0: of every type).
PLATAPI unsigned LiveObjects(DWORD type = 0);
}  // namespace plat::gdi::testing
