// Stand-in for VLDRMODS.DLL, the dialog-template resource module that VLDRPROC loads from its own
// folder. It marks itself; its dialog templates are in tray_templates.cpp.
#include <win/types.h>

extern "C" VLDR_EXPORT const char VldrResourceModuleMarker[] = "VLDRMODS";
