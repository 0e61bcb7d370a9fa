// Exports whose bodies belong to the device services and to the driver dialogs and printer view,
// which this build does not hold yet. Each entry takes its arguments and answers as the library
// does when it cannot serve the request: 0, a null block, or nothing drawn. Each export
// leaves this file when its own body is built.
#include <win/types.h>

extern "C" {

// Print start, printer events, property sheets and wake on call.
VLDR_EXPORT LONG WINAPI Bidi_PrintStart_VerifyAndEncryptKey(void*, void*, void*, void*, void*, void*, void*, void*,
                                                            void*, void*, void*, void*, void*) {
  return 0;
}
VLDR_EXPORT LONG WINAPI Bidi_PrintStart_GetEncryptionKey(void*, void*, void*, void*, void*, void*) { return 0; }
VLDR_EXPORT LONG WINAPI Bidi_PrnterEvent_Initialize(void*, void*, void*, void*, void*) { return 0; }
VLDR_EXPORT LONG WINAPI Bidi_DocumentPropertySheets_Init(void*, void*, void*, void*, void*, void*) { return 0; }

}  // extern "C"
