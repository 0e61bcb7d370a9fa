// Parsing of dotted object identifiers.
#include "oid_text.h"

#include "snmp_util.h"

#include <cstring>
#include <vector>

// Collects the decimal arcs of a dotted identifier in a local vector and copies them to an
// allocated array only after the whole text has passed, so a failure leaves `oid` as it was.
BOOL WINAPI SnmpStrToOid(LPSTR text, SnmpOid* oid) {
  if (!text || !oid) return FALSE;
  const char* p = text;
  if (*p == '.') ++p;
  std::vector<UINT> arcs;
  while (true) {
    if (*p < '0' || *p > '9') return FALSE;  // an empty arc or another character
    unsigned long long arc = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
      arc = arc * 10 + static_cast<unsigned>(*p - '0');
      // Checked after each digit, so the 64-bit accumulator never exceeds 42949672959 and cannot
      // wrap.
      if (arc > 0xFFFFFFFFull) return FALSE;
    }
    arcs.push_back(static_cast<UINT>(arc));
    if (*p == '\0') break;
    if (*p != '.') return FALSE;
    ++p;
  }
  // BER packs the first two arcs into one number, 40 * first + second: 1.3 becomes 43.
  if (arcs.size() < 2 || arcs[0] >= 3 || arcs[1] >= 40) return FALSE;
  auto* ids = static_cast<UINT*>(Snmp_MemAlloc(static_cast<UINT>(arcs.size() * sizeof(UINT))));
  if (!ids) return FALSE;
  std::memcpy(ids, arcs.data(), arcs.size() * sizeof(UINT));
  oid->ids = ids;
  oid->idLength = static_cast<UINT>(arcs.size());
  return TRUE;
}
