// Dotted text to object identifier for the built-in client (`SnmpStrToOid`): decimal arcs
// separated by dots, an optional leading dot, nothing else.
#pragma once

#include <win/snmp.h>

// Fills `oid` with a LocalAlloc'd arc array. Fails (0, `oid` untouched) for any other character,
// an empty arc, fewer than two arcs, a first arc of 3 or more, a second of 40 or more, or an arc
// above 2^32-1.
BOOL WINAPI SnmpStrToOid(LPSTR text, SnmpOid* oid);
