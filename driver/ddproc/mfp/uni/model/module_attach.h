// VLDRPROC's entry point and its start-up and shut-down.
//
// Process attach keeps the module handle, binds the device services (SNMP manager, the lock
// around the device-API library, that library), allocates the message-text buffer, sets the
// built-in vendor name, and then, in the second attach step, loads the sibling resource modules
// VLDRMODS.DLL and VLDRMODR.DLL from VLDRPROC's own folder and the model data beside it. No step
// can stop start-up: what fails stays absent. Process detach undoes the steps in reverse.
#pragma once

#include <win/types.h>

// The entry point (run by the module's constructor and destructor; tests may call it directly).
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
// The second attach and detach step; 1 for every reason.
BOOL Mod_AttachDetach(HINSTANCE instance, DWORD reason, LPVOID reserved);
