// VLDRPROC.DLL's entry: runs DllMain at load and unload as the system's loader would, and holds
// the module's own resources (the printer view's bitmaps) while it is loaded.
#include "module_attach.h"
#include "view_bitmaps.h"

#include <plat/ui_resources.h>
#include <win/module.h>

VLDR_DLL_ENTRY(DllMain)

namespace {
void ResourceAnchor() {}
HINSTANCE Self() { return win::ModuleFromAddress(reinterpret_cast<const void*>(&ResourceAnchor)); }
__attribute__((constructor)) void RegisterResources() { View_RegisterBitmaps(Self()); }
__attribute__((destructor)) void WithdrawResources() { plat::ui::UnregisterResources(Self()); }
}  // namespace
