// The process-wide state of the open dialog (see the header).
#include "dialog_globals.h"

DialogGlobals& Dlg_Globals() {
  static DialogGlobals globals;
  return globals;
}
