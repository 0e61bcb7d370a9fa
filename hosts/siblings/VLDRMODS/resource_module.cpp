// Stand-in for VLDRMODS.DLL, the dialog-template resource module that VLDRPROC loads from its own
// folder. It holds the communication progress window's template 211: a placeholder 3166 whose
// rectangle the animation takes and the message text 3167 (the ids are VLDRPROC's contract; the
// layout is the module's own), registered from the module's constructor.
#include <plat/ui_resources.h>
#include <win/module.h>
#include <win/user.h>

extern "C" VLDR_EXPORT const char VldrResourceModuleMarker[] = "VLDRMODS";

namespace {

HINSTANCE g_self = nullptr;
void Anchor() {}

plat::ui::DialogTemplate ProgressTemplate() {
  plat::ui::DialogTemplate t{WS_POPUP | WS_CAPTION | DS_MODALFRAME, u"", {0, 0, 220, 64}, {}};
  t.items = {{3166, u"Static", 0, u"", {8, 8, 56, 44}},
             {3167, u"Static", WS_VISIBLE | SS_LEFT, u"", {64, 12, 212, 56}}};
  return t;
}

__attribute__((constructor)) void RegisterResources() {
  g_self = win::ModuleFromAddress(reinterpret_cast<const void*>(&Anchor));
  plat::ui::RegisterDialogTemplate(g_self, 211, ProgressTemplate());
}

__attribute__((destructor)) void WithdrawResources() { plat::ui::UnregisterResources(g_self); }

}  // namespace
