// Stand-in for VLDRMODR.DLL, the animation resource module that VLDRPROC loads from its own
// folder. It holds animation 11141, the progress window's (an AVI of 16 frames of 48 × 48 that
// the layer's animation control opens), registered from the module's constructor.
#include <plat/ui_resources.h>
#include <plat/ui_testing.h>
#include <win/module.h>

extern "C" VLDR_EXPORT const char VldrResourceModuleMarker[] = "VLDRMODR";

namespace {

HINSTANCE g_self = nullptr;
void Anchor() {}

__attribute__((constructor)) void RegisterResources() {
  g_self = win::ModuleFromAddress(reinterpret_cast<const void*>(&Anchor));
  const std::vector<BYTE> avi = plat::ui::testing::AviFile(16, 48, 48);
  plat::ui::RegisterAnimationResource(g_self, 11141, avi.data(), avi.size());
}

__attribute__((destructor)) void WithdrawResources() { plat::ui::UnregisterResources(g_self); }

}  // namespace
