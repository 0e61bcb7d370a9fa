// SetChildInfo: an export that the driver's other modules call and that has nothing to do.
#include <win/types.h>

extern "C" VLDR_EXPORT LONG WINAPI SetChildInfo() { return 0; }
