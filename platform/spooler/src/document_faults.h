// The failure a test set for the next document call of a kind (plat/spool_testing.h).
#pragma once

#include <plat/spool_testing.h>

namespace plat::spool {

// The injected error for this call, taken (0 when none).
DWORD TakeDocumentFault(plat::testing::DocumentCall call);

}  // namespace plat::spool
