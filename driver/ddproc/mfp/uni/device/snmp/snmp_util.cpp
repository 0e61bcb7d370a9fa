// Allocation and freeing of the SNMP records for the built-in client.
#include "snmp_util.h"

#include <win/memory.h>

// LPTR gives fixed, zero-filled memory, so the result is usable directly as a pointer. The free
// functions below build on each other, from block to identifier, value, binding and list, and
// reset what they free, so that freeing a record twice does no harm.
void* WINAPI Snmp_MemAlloc(UINT bytes) { return LocalAlloc(LPTR, bytes); }

void WINAPI Snmp_MemFree(void* block) {
  if (block) LocalFree(block);
}

void WINAPI Snmp_OidFree(SnmpOid* oid) {
  if (!oid) return;
  Snmp_MemFree(oid->ids);
  oid->ids = nullptr;
  oid->idLength = 0;
}

void Snmp_ValueFree(SnmpValue* value) {
  switch (value->asnType) {
    case kAsnOctetString:
    case kAsnSequence:
    case kAsnIpAddress:
    case kAsnOpaque:
      // A string not marked dynamic is borrowed and stays with its owner.
      if (value->asnValue.string.dynamic) Snmp_MemFree(value->asnValue.string.stream);
      break;
    case kAsnObjectIdentifier:
      Snmp_OidFree(&value->asnValue.object);
      break;
    default:
      break;
  }
  value->asnValue = {};
  value->asnType = kAsnNull;
}

void WINAPI Snmp_VarBindFree(SnmpVarBind* binding) {
  if (!binding) return;
  Snmp_OidFree(&binding->name);
  Snmp_ValueFree(&binding->value);
}

void WINAPI Snmp_VarBindListFree(SnmpVarBindList* list) {
  if (!list) return;
  for (UINT i = 0; list->list && i < list->len; ++i) Snmp_VarBindFree(&list->list[i]);
  // The binding array itself is freed too, so it must come from LocalAlloc, not from the stack.
  Snmp_MemFree(list->list);
  list->list = nullptr;
  list->len = 0;
}
