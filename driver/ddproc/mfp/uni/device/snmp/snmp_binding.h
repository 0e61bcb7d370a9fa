// The SNMP slots of VLDRPROC: nine process-wide entry points shaped like the system's SNMP
// manager API. At attach they are bound to MGMTAPI.DLL and SNMPAPI.DLL of the system folder
// (Windows NT only), or else to the built-in SNMPv1 client; every SNMP user calls through them
// and never knows which implementation serves it.
#pragma once

#include <win/snmp.h>
#include <win/types.h>

struct SnmpApiTable {
  SnmpMgrStrToOidFn strToOid;
  SnmpMgrRequestFn request;
  SnmpMgrCloseFn close;
  SnmpMgrOpenFn open;
  SnmpUtilVarBindListFreeFn freeBindingList;
  SnmpUtilVarBindFreeFn freeBinding;
  SnmpUtilOidFreeFn freeOid;
  SnmpUtilMemFreeFn memFree;
  SnmpUtilMemAllocFn memAlloc;
};
static_assert(sizeof(SnmpApiTable) == 36);

// Binds the slots once (later calls answer 1 at once): 1 when they are usable. 0 when both
// system libraries loaded but one entry point is missing: then no implementation is bound and
// every SNMP request fails.
BOOL Snmp_BindApi();
// Frees whichever system library is loaded and clears the slots and the once-counter.
void Snmp_UnbindApi();
// 1 when all nine slots are set.
BOOL Snmp_IsBound();
// The slots (read without a lock: written only at attach and detach).
const SnmpApiTable& Snmp_Api();
