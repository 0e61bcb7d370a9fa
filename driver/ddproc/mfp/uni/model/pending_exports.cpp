// Exports whose bodies belong to the device services and to the driver dialogs and printer view,
// which this build does not hold yet. Each entry takes its arguments and answers as the library
// does when it cannot serve the request: 0, a null block, or nothing drawn. Each export
// leaves this file when its own body is built.
#include <win/types.h>

extern "C" {

// Every export has its body now; an entry joins here only while its body is being built.

}  // extern "C"
