// The road report of vldrinspect (--road QUEUE): which road leads to the queue's printer and at
// which Tessera API version (the model data beside the library, read with the driver's own
// reader, over the default device settings the library hands out), the fields of a new
// communication context, the library's wake-on-call run `wakes` times in a row, and the delete.
#pragma once

#include <win/types.h>

#include <string>

// 0 when the queue could be opened and the context was made and deleted.
int PrintRoadReport(HMODULE vldrproc, const std::u16string& modelPath, const std::u16string& queue, int wakes);
