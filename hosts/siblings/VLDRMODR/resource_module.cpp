// Stand-in for VLDRMODR.DLL, the animation resource module that VLDRPROC loads from its own
// folder. Its resources join with the parts that use them; for now it only marks itself.
#include <win/types.h>

extern "C" VLDR_EXPORT const char VldrResourceModuleMarker[] = "VLDRMODR";
