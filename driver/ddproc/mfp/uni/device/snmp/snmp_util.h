// The built-in forms of the SNMP utility functions (allocation and the freeing of identifiers,
// bindings and binding lists), for the records of <win/snmp.h>. Blocks come from LocalAlloc.
#pragma once

#include <win/snmp.h>

void* WINAPI Snmp_MemAlloc(UINT bytes);
void WINAPI Snmp_MemFree(void* block);
void WINAPI Snmp_OidFree(SnmpOid* oid);
// Frees the name, then an owned byte-string value (OCTET STRING, SEQUENCE, IpAddress, Opaque) or
// an identifier value; the value type becomes NULL.
void WINAPI Snmp_VarBindFree(SnmpVarBind* binding);
void WINAPI Snmp_VarBindListFree(SnmpVarBindList* list);
// Frees what a value owns (as the binding free does) and leaves it NULL.
void Snmp_ValueFree(SnmpValue* value);
