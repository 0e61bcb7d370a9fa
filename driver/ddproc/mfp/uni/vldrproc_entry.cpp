// VLDRPROC.DLL's entry: runs DllMain at load and unload as the system's loader would.
#include "module_attach.h"

#include <win/module.h>

VLDR_DLL_ENTRY(DllMain)
