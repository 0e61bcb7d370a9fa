// SNMPAPI.DLL of the system folder: allocation and freeing of the SNMP manager records. Blocks
// come from the layer's LocalAlloc, which MGMTAPI.DLL uses for the values it returns.
#include "served_note.h"

#include <win/memory.h>
#include <win/snmp.h>

namespace {
constexpr const char* kLibrary = "SNMPAPI.DLL";

void ReleaseValue(SnmpValue* v) {
  if (v->asnType == kAsnObjectIdentifier) {
    if (v->asnValue.object.ids) LocalFree(v->asnValue.object.ids);
  } else if (SnmpIsStringType(v->asnType) || v->asnType == kAsnNull) {
    if (v->asnValue.string.dynamic && v->asnValue.string.stream) LocalFree(v->asnValue.string.stream);
  }
  *v = SnmpValue{};
  v->asnType = kAsnNull;
}
}  // namespace

extern "C" {

VLDR_EXPORT void* WINAPI SnmpUtilMemAlloc(UINT bytes) {
  NoteServed(kLibrary, "SnmpUtilMemAlloc");
  return LocalAlloc(LPTR, bytes);
}

VLDR_EXPORT void WINAPI SnmpUtilMemFree(void* block) {
  if (block) LocalFree(block);
}

VLDR_EXPORT void WINAPI SnmpUtilOidFree(SnmpOid* oid) {
  if (!oid) return;
  if (oid->ids) LocalFree(oid->ids);
  *oid = SnmpOid{};
}

VLDR_EXPORT void WINAPI SnmpUtilVarBindFree(SnmpVarBind* binding) {
  if (!binding) return;
  SnmpUtilOidFree(&binding->name);
  ReleaseValue(&binding->value);
}

VLDR_EXPORT void WINAPI SnmpUtilVarBindListFree(SnmpVarBindList* list) {
  if (!list) return;
  if (list->list) {
    for (UINT i = 0; i < list->len; ++i) SnmpUtilVarBindFree(&list->list[i]);
    LocalFree(list->list);
  }
  *list = SnmpVarBindList{};
}

}  // extern "C"
