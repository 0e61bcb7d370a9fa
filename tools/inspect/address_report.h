// The address report of vldrinspect (--address QUEUE): where VLDRPROC finds the queue's printer,
// what the back ends' communication pre-check answers, and for a ready USB queue the printer's
// options and trays from its status job.
#pragma once

#include <win/types.h>

#include <string>

// 0 when the queue could be opened and the report made.
int PrintAddressReport(HMODULE vldrproc, const std::u16string& queue);
// The meaning of a result of the communication pre-check.
const char* PreCheckMeaning(DWORD code);
