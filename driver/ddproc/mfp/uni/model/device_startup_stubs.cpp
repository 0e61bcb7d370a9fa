// The least form of the device-API library's start-up: the process-wide lock exists, no
// device-API library is bound, and nothing fails. The device services replace this file with
// their real binding.
#include "device_startup_stubs.h"

namespace {
CRITICAL_SECTION g_tsraLock;
bool g_tsraLockLive = false;
}  // namespace

void Tsra_InitLock() {
  InitializeCriticalSection(&g_tsraLock);
  g_tsraLockLive = true;
}

void Tsra_DeleteLock() {
  if (!g_tsraLockLive) return;
  DeleteCriticalSection(&g_tsraLock);
  g_tsraLockLive = false;
}

void Tsra_LoadLibrary() {}

void Tsra_UnloadLibrary() {
  if (!g_tsraLockLive) return;
  win::ScopedLock hold(&g_tsraLock);  // the library is freed under the lock once it is bound
}

CRITICAL_SECTION* Tsra_GetLock() { return g_tsraLockLive ? &g_tsraLock : nullptr; }
