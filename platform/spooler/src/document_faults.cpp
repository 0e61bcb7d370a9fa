// Injected failures of document calls (plat/spool_testing.h).
#include "document_faults.h"

#include <plat/spool_testing.h>

#include <atomic>

namespace {

std::atomic<DWORD> g_faults[2];

}  // namespace

namespace plat::testing {

void FailNextDocumentCall(DocumentCall call, DWORD error) { g_faults[static_cast<int>(call)] = error; }

}  // namespace plat::testing

namespace plat::spool {

DWORD TakeDocumentFault(plat::testing::DocumentCall call) { return g_faults[static_cast<int>(call)].exchange(0); }

}  // namespace plat::spool
