// The Win32 contract's records and numbers, checked at compile time against the figures that
// the mingw-w64 headers are checked against as well (see win_abi.inc).
#include <win/error.h>
#include <win/locale.h>
#include <win/registry.h>
#include <win/security.h>
#include <win/spooler.h>

#include <cstddef>

#define VLDR_ABI(expr, value) static_assert((expr) == (value), #expr);
#include "win_abi.inc"
#undef VLDR_ABI
