// Compiled with the mingw-w64 i686 compiler only (-fsyntax-only): our security package header
// agrees with the figures of win_abi.inc.
#define SECURITY_WIN32
#include <windows.h>
#include <security.h>
#include <sspi.h>
#include <cstddef>

#define VLDR_ABI(expr, value) static_assert((expr) == (value), #expr);
#include "win_abi.inc"
#undef VLDR_ABI
