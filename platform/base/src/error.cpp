// Thread-local last-error code.
#include <win/error.h>

namespace {
// Each thread reads back only the code it last stored itself.
thread_local DWORD g_lastError = 0;
}

extern "C" {
void WINAPI SetLastError(DWORD code) { g_lastError = code; }
DWORD WINAPI GetLastError() { return g_lastError; }
}
