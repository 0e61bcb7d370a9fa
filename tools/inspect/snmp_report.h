// The SNMP report of vldrinspect: what the driver's modules learn from a printer through
// VLDRPROC's MIB exports (options, supplies, overlay forms and colour profiles).
#pragma once

#include <win/types.h>

#include <string>

// Prints the report for the printer at `address` with the read community; 0 when every request
// was answered, 1 otherwise.
int PrintSnmpReport(HMODULE module, const std::string& address, const std::string& community);
