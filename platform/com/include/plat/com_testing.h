// Test controls of the COM stand-in. Only tests and hosts include this header.
#pragma once

#include <win/types.h>

namespace plat::testing {
// Makes the n-th BSTR or task-memory allocation from now on fail (1 = the next); 0 disables.
PLATAPI void FailComAllocation(unsigned nth);
}  // namespace plat::testing
