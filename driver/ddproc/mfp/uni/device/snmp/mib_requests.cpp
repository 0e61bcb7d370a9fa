// Single GetRequests of the MIB exports, and the interpreter of the tables' test kinds.
#include "mib_requests.h"

#include "oid_text.h"
#include "snmp_binding.h"
#include "snmp_util.h"

#include <win/text.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr INT kMibTimeoutMs = 2000;
constexpr INT kMibRetries = 3;
constexpr size_t kMaxIdentifierText = 255;
constexpr UINT kMaxComparedText = 255;

}  // namespace

bool Mib_TextToBinding(const char* text, SnmpVarBindList* list) {
  const SnmpApiTable& api = Snmp_Api();
  *list = SnmpVarBindList{};
  auto* binding = static_cast<SnmpVarBind*>(api.memAlloc(sizeof(SnmpVarBind)));
  if (!binding) return false;
  std::memset(binding, 0, sizeof *binding);
  char copy[kMaxIdentifierText + 1];
  win::StrCopy(copy, sizeof copy, text);
  if (!api.strToOid(copy, &binding->name)) {
    api.memFree(binding);
    return false;
  }
  binding->value.asnType = kAsnNull;
  *list = SnmpVarBindList{binding, 1};
  return true;
}

MibAnswer Mib_Request(void* session, const char* oid, const char* suffix) {
  MibAnswer a{};
  const size_t oidLength = std::strlen(oid), suffixLength = std::strlen(suffix);
  if (oidLength + suffixLength > kMaxIdentifierText) return a;
  char text[kMaxIdentifierText + 1];
  std::memcpy(text, oid, oidLength);
  std::memcpy(text + oidLength, suffix, suffixLength + 1);
  if (!Mib_TextToBinding(text, &a.list)) return a;
  a.ok = Snmp_Api().request(session, kSnmpPduGetRequest, &a.list, &a.status, &a.index) != FALSE;
  if (a.ok && a.list.list && a.list.len) a.value = a.list.list[0].value;
  return a;
}

void Mib_Release(MibAnswer* answer) {
  if (answer->list.list) Snmp_Api().freeBindingList(&answer->list);
  answer->list = SnmpVarBindList{};
  answer->value = SnmpValue{};
}

bool Mib_AskNumber(void* session, const char* oid, const char* suffix, bool* isNumber, LONG* number) {
  MibAnswer a = Mib_Request(session, oid, suffix);
  *isNumber = a.ok && a.status == 0 && SnmpIsNumberType(a.value.asnType);
  *number = *isNumber ? a.value.asnValue.number : 0;
  const bool answered = a.ok;
  Mib_Release(&a);
  return answered;
}

bool Mib_GetNumber(void* session, const char* oid, const char* suffix, LONG* number) {
  bool isNumber = false;
  return Mib_AskNumber(session, oid, suffix, &isNumber, number) && isNumber;
}

bool Mib_GetText(void* session, const char* oid, const char* suffix, char* buffer, UINT size) {
  MibAnswer a = Mib_Request(session, oid, suffix);
  if (!a.ok) {
    Mib_Release(&a);
    return false;
  }
  std::memset(buffer, 0, size);
  if (a.status == 0 && SnmpIsStringType(a.value.asnType) && size > 0 && a.value.asnValue.string.stream) {
    const UINT n = a.value.asnValue.string.length < size - 1 ? a.value.asnValue.string.length : size - 1;
    std::memcpy(buffer, a.value.asnValue.string.stream, n);
  }
  Mib_Release(&a);
  return true;
}

bool Mib_MatchValue(const MibAnswer& a, DWORD test, const char* expected) {
  if (!a.ok) return false;
  if (test == kMibTestNoError) return a.status == 0;
  if (a.status != 0 || a.index != 0) return false;
  const SnmpValue& v = a.value;
  switch (test) {
    case kMibTestNumber:
      return SnmpIsNumberType(v.asnType) && v.asnValue.number == static_cast<LONG>(std::strtoll(expected, nullptr, 10));
    case kMibTestText: {
      if (!SnmpIsStringType(v.asnType)) return false;
      const UINT n = v.asnValue.string.length < kMaxComparedText ? v.asnValue.string.length : kMaxComparedText;
      return std::strlen(expected) == n && (n == 0 || std::memcmp(v.asnValue.string.stream, expected, n) == 0);
    }
    case kMibTestObjectId: {
      if (v.asnType != kAsnObjectIdentifier) return false;
      // The expected text is always read as absolute dotted arcs, whichever manager serves.
      char text[kMaxIdentifierText + 1];
      win::StrCopy(text, sizeof text, expected[0] == '.' ? expected + 1 : expected);
      SnmpOid w{};
      if (!SnmpStrToOid(text, &w)) return false;
      const bool same = w.idLength == v.asnValue.object.idLength &&
                        std::memcmp(w.ids, v.asnValue.object.ids, w.idLength * sizeof(UINT)) == 0;
      Snmp_OidFree(&w);
      return same;
    }
    default:
      return false;
  }
}

MibSession::MibSession(char* agent, char* community)
    : session_(Snmp_Api().open(agent, community, kMibTimeoutMs, kMibRetries)) {}

MibSession::~MibSession() {
  if (session_) Snmp_Api().close(session_);
}
