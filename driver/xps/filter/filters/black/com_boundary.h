// The print-with-black code's COM boundary: a body's HRESULT, the code of a CXDException it
// throws, or E_OUTOFMEMORY for a standard exception (the containers' allocations), so that no
// exception reaches a caller outside the module.
#pragma once

#include "core/xd_exception.h"

namespace xpsblack {

using xpsfw::AtComBoundary;

}  // namespace xpsblack
