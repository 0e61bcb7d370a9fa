// MGMTAPI.DLL of the system folder on net-snmp's client library: sessions to an agent's port 161
// (through the layer's loopback redirect, as every SNMP stack of the process), GetRequests with
// the records of <win/snmp.h>, and dotted text to identifier by net-snmp's own parser. Failures
// leave the same last errors as the driver's built-in client: 0x1006 when no reply came, 11 for a
// reply that does not answer every binding, -1 when sending or receiving failed.
#include "served_note.h"

#include <win/error.h>
#include <win/memory.h>
#include <win/snmp.h>
#include <plat/net.h>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

constexpr const char* kLibrary = "MGMTAPI.DLL";
constexpr DWORD kErrorMalformed = 11;
constexpr DWORD kErrorTransport = 0xFFFFFFFFu;
constexpr uint16_t kAgentPort = 161;

// net-snmp once per process, as little of it as a numeric SNMPv1 manager needs: no configuration
// files, persistent state or MIB files (every identifier the driver asks is numeric, which
// net-snmp's parser reads without a MIB tree); its transports start with the first session.
void InitOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    snmp_disable_log();
  });
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// A reply's value into the record (new blocks from LocalAlloc); false for a type the records
// cannot carry.
bool ToValue(const netsnmp_variable_list* v, SnmpValue* out) {
  SnmpValue value{};
  value.asnType = v->type;
  switch (v->type) {
    case ASN_INTEGER:
      value.asnValue.number = static_cast<LONG>(*v->val.integer);
      break;
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
      value.asnValue.unsignedNumber = static_cast<UINT>(*v->val.integer);
      break;
    case ASN_OCTET_STR:
    case ASN_IPADDRESS:
    case ASN_OPAQUE:
      value.asnValue.string.length = static_cast<UINT>(v->val_len);
      value.asnValue.string.dynamic = TRUE;
      if (v->val_len) {
        value.asnValue.string.stream = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, static_cast<SIZE_T>(v->val_len)));
        if (!value.asnValue.string.stream) return false;
        std::memcpy(value.asnValue.string.stream, v->val.string, v->val_len);
      }
      break;
    case ASN_OBJECT_ID: {
      const size_t n = v->val_len / sizeof(oid);
      value.asnValue.object.idLength = static_cast<UINT>(n);
      value.asnValue.object.ids = static_cast<UINT*>(LocalAlloc(LMEM_FIXED, static_cast<SIZE_T>(n * sizeof(UINT) + 1)));
      if (!value.asnValue.object.ids) return false;
      for (size_t i = 0; i < n; ++i) value.asnValue.object.ids[i] = static_cast<UINT>(v->val.objid[i]);
      break;
    }
    case ASN_NULL:
    case SNMP_NOSUCHOBJECT:
    case SNMP_NOSUCHINSTANCE:
    case SNMP_ENDOFMIBVIEW:
      value.asnType = kAsnNull;
      break;
    default:
      return false;
  }
  *out = value;
  return true;
}

void ReleaseValue(SnmpValue* v) {
  if (v->asnType == kAsnObjectIdentifier && v->asnValue.object.ids) LocalFree(v->asnValue.object.ids);
  if ((SnmpIsStringType(v->asnType) || v->asnType == kAsnNull) && v->asnValue.string.dynamic &&
      v->asnValue.string.stream)
    LocalFree(v->asnValue.string.stream);
  *v = SnmpValue{};
  v->asnType = kAsnNull;
}

}  // namespace

extern "C" {

VLDR_EXPORT void* WINAPI SnmpMgrOpen(LPSTR agent, LPSTR community, INT timeoutMs, INT retries) {
  NoteServed(kLibrary, "SnmpMgrOpen");
  if (!agent) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  InitOnce();
  uint32_t address = 0;
  if (!plat::ResolveIpv4(agent, &address)) {
    SetLastError(11001);  // WSAHOST_NOT_FOUND, as the built-in client's open reports it
    return nullptr;
  }
  const uint32_t host = ntohl(address);
  char peer[64];
  std::snprintf(peer, sizeof peer, "udp:%u.%u.%u.%u:%u", (host >> 24) & 0xFFu, (host >> 16) & 0xFFu,
                (host >> 8) & 0xFFu, host & 0xFFu, plat::RedirectedUdpPort(host, kAgentPort));
  netsnmp_session s;
  snmp_sess_init(&s);
  s.version = SNMP_VERSION_1;
  s.peername = peer;
  static u_char empty[1] = {0};
  s.community = community ? reinterpret_cast<u_char*>(community) : empty;
  s.community_len = community ? std::strlen(community) : 0;
  s.timeout = static_cast<long>(timeoutMs > 0 ? timeoutMs : 0) * 1000L;
  s.retries = retries > 0 ? retries : 0;
  void* session = snmp_sess_open(&s);
  if (!session) SetLastError(kErrorTransport);
  return session;
}

VLDR_EXPORT BOOL WINAPI SnmpMgrClose(void* session) {
  NoteServed(kLibrary, "SnmpMgrClose");
  if (session) snmp_sess_close(session);
  return TRUE;
}

VLDR_EXPORT BOOL WINAPI SnmpMgrRequest(void* session, BYTE pduType, SnmpVarBindList* list, LONG* errorStatus,
                                       LONG* errorIndex) {
  NoteServed(kLibrary, "SnmpMgrRequest");
  if (!session || !list || (list->len && !list->list)) return Fail(ERROR_INVALID_PARAMETER);
  netsnmp_pdu* pdu = snmp_pdu_create(pduType);
  if (!pdu) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  for (UINT i = 0; i < list->len; ++i) {
    const SnmpOid& name = list->list[i].name;
    if (name.idLength > MAX_OID_LEN) {
      snmp_free_pdu(pdu);
      return Fail(ERROR_INVALID_PARAMETER);
    }
    oid arcs[MAX_OID_LEN];
    for (UINT k = 0; k < name.idLength; ++k) arcs[k] = name.ids[k];
    snmp_add_null_var(pdu, arcs, name.idLength);
  }
  netsnmp_pdu* response = nullptr;
  const int status = snmp_sess_synch_response(session, pdu, &response);  // frees the request
  if (status == STAT_TIMEOUT) return Fail(kSnmpErrorNoReply);
  if (status != STAT_SUCCESS || !response) {
    if (response) snmp_free_pdu(response);
    return Fail(kErrorTransport);
  }
  // A GetResponse answers every binding asked; one that does not is malformed.
  UINT answered = 0;
  for (netsnmp_variable_list* v = response->variables; v; v = v->next_variable) ++answered;
  if (answered < list->len) {
    snmp_free_pdu(response);
    return Fail(kErrorMalformed);
  }
  netsnmp_variable_list* v = response->variables;
  for (UINT i = 0; i < list->len; ++i, v = v->next_variable) {
    SnmpValue value;
    if (!ToValue(v, &value)) {
      snmp_free_pdu(response);
      return Fail(kErrorMalformed);
    }
    ReleaseValue(&list->list[i].value);
    list->list[i].value = value;
  }
  if (errorStatus) *errorStatus = response->errstat;
  if (errorIndex) *errorIndex = response->errindex;
  snmp_free_pdu(response);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

VLDR_EXPORT BOOL WINAPI SnmpMgrStrToOid(LPSTR text, SnmpOid* out) {
  NoteServed(kLibrary, "SnmpMgrStrToOid");
  if (!text || !out) return Fail(ERROR_INVALID_PARAMETER);
  InitOnce();
  oid arcs[MAX_OID_LEN];
  size_t n = MAX_OID_LEN;
  if (!read_objid(text, arcs, &n) || n == 0) return FALSE;
  auto* ids = static_cast<UINT*>(LocalAlloc(LMEM_FIXED, static_cast<SIZE_T>(n * sizeof(UINT))));
  if (!ids) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  for (size_t i = 0; i < n; ++i) ids[i] = static_cast<UINT>(arcs[i]);
  out->ids = ids;
  out->idLength = static_cast<UINT>(n);
  return TRUE;
}

}  // extern "C"
