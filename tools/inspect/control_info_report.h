// The job-control report of vldrinspect (--control-info QUEUE): the refresh of the queue's stored
// job-control record against the printer, then what the user's "Middle Server Setting" key holds
// afterwards — value names, types and sizes, the record's header, its entries' types and slot
// lengths, and the interim form's keys and types. Deciphered values are never shown.
#pragma once

#include <win/types.h>

#include <string>

// 0 when the queue could be opened and the report made.
int PrintControlInfoReport(HMODULE vldrproc, const std::u16string& queue);
