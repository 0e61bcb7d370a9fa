// Test control of the spooler stand-in: make the next document call of one kind fail with a
// given error, as a spooler that runs out of room or loses its port would.
#pragma once

#include <win/types.h>

namespace plat::testing {

enum class DocumentCall { kStartDoc, kWrite };
// The next call of that kind fails with `error` (0 clears it); the call changes nothing else.
PLATAPI void FailNextDocumentCall(DocumentCall call, DWORD error);

}  // namespace plat::testing
