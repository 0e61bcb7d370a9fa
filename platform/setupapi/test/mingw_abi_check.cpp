// Compiled with the mingw-w64 i686 compiler only (-fsyntax-only): our device-set header agrees
// with the figures of win_abi.inc.
#include <windows.h>
#include <setupapi.h>
#include <cstddef>

#define VLDR_ABI(expr, value) static_assert((expr) == (value), #expr);
#include "win_abi.inc"
#undef VLDR_ABI
