// The communication progress window's template 211 of the VLDRMODS.DLL stand-in: a placeholder
// 3166 whose rectangle the animation takes and the message text 3167 (the ids are VLDRPROC's
// contract; the layout is the module's own). Registered from the module's constructor under its
// instance; the module's destructor (tray_templates.cpp) withdraws all of its resources.
#include <plat/ui_resources.h>
#include <win/module.h>
#include <win/user.h>

namespace {

void Anchor() {}

plat::ui::DialogTemplate ProgressTemplate() {
  plat::ui::DialogTemplate t{WS_POPUP | WS_CAPTION | DS_MODALFRAME, u"", {0, 0, 220, 64}, {}};
  t.items = {{3166, u"Static", 0, u"", {8, 8, 56, 44}},
             {3167, u"Static", WS_VISIBLE | SS_LEFT, u"", {64, 12, 212, 56}}};
  return t;
}

__attribute__((constructor)) void RegisterProgressTemplate() {
  plat::ui::RegisterDialogTemplate(win::ModuleFromAddress(reinterpret_cast<const void*>(&Anchor)), 211,
                                   ProgressTemplate());
}

}  // namespace
