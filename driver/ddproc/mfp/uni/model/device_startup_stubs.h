// Start-up and shut-down steps of the device services that VLDRPROC's attach and detach call:
// the process-wide lock around every call into the device-API library VLDRNETC, and that
// library's binding.
#pragma once

#include <win/sync.h>

void Tsra_InitLock();
void Tsra_DeleteLock();
void Tsra_LoadLibrary();
void Tsra_UnloadLibrary();
// The process-wide lock (valid between Tsra_InitLock and Tsra_DeleteLock).
CRITICAL_SECTION* Tsra_GetLock();
