// Binding of the SNMP slots: the system's manager libraries by full path from the system folder,
// resolved all or none, or the built-in client.
#include "snmp_binding.h"

#include "oid_text.h"
#include "snmp_util.h"
#include "snmp_v1_client.h"
#include "../system_module.h"

#include <win/module.h>
#include <win/sync.h>
#include <win/text.h>

#include <string>

namespace {

// Fills one process-wide table of SNMP entry points and hands it to callers. Binding tries the two
// system libraries on Windows NT and falls back to the built-in client when either is absent;
// unbinding releases the libraries and empties the table. The table, the module handles and the
// once-flag are shared without a lock, so binding must finish before other threads call through
// the table.
SnmpApiTable g_api{};
HMODULE g_mgmtApi = nullptr;
HMODULE g_snmpApi = nullptr;
DWORD g_boundOnce = 0;

constexpr DWORD kFirstSystemStrToOidMajor = 5;  // NT 4 and older: the built-in text parser

HMODULE LoadSystemLibrary(const char16_t* name) { return Dev_LoadSystemLibrary(name); }

template <typename Fn>
bool Resolve(HMODULE module, const char* name, Fn* slot) {
  *slot = win::GetProc<Fn>(module, name);
  // A missing export leaves the slot null and ends the && chain in the caller.
  return *slot != nullptr;
}

void FreeSystemLibraries() {
  if (g_mgmtApi) FreeLibrary(g_mgmtApi);
  if (g_snmpApi) FreeLibrary(g_snmpApi);
  g_mgmtApi = g_snmpApi = nullptr;
}

bool BindSystemLibraries(DWORD major) {
  // Filled locally and copied to `g_api` only when complete, so a half-resolved set is never
  // visible.
  SnmpApiTable t{};
  const bool all =
      Resolve(g_snmpApi, "SnmpUtilMemAlloc", &t.memAlloc) && Resolve(g_snmpApi, "SnmpUtilMemFree", &t.memFree) &&
      Resolve(g_snmpApi, "SnmpUtilOidFree", &t.freeOid) && Resolve(g_snmpApi, "SnmpUtilVarBindFree", &t.freeBinding) &&
      Resolve(g_snmpApi, "SnmpUtilVarBindListFree", &t.freeBindingList) &&
      Resolve(g_mgmtApi, "SnmpMgrOpen", &t.open) && Resolve(g_mgmtApi, "SnmpMgrClose", &t.close) &&
      Resolve(g_mgmtApi, "SnmpMgrRequest", &t.request) &&
      (major >= kFirstSystemStrToOidMajor ? Resolve(g_mgmtApi, "SnmpMgrStrToOid", &t.strToOid)
                                          : (t.strToOid = SnmpStrToOid, true));
  if (all) g_api = t;
  return all;
}

void BindBuiltIn() {
  // Positional initialisation: the order must follow the fields of `SnmpApiTable`.
  g_api = SnmpApiTable{SnmpStrToOid,         SnmpV1Request,   SnmpV1Close,  SnmpV1Open,  Snmp_VarBindListFree,
                       Snmp_VarBindFree,     Snmp_OidFree,    Snmp_MemFree, Snmp_MemAlloc};
}

}  // namespace

BOOL Snmp_BindApi() {
  if (g_boundOnce) return TRUE;
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  const bool nt = GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
  if (nt) {
    g_mgmtApi = LoadSystemLibrary(u"MGMTAPI.DLL");
    g_snmpApi = LoadSystemLibrary(u"SNMPAPI.DLL");
  }
  if (g_mgmtApi && g_snmpApi) {
    if (!BindSystemLibraries(version.dwMajorVersion)) {
      // The once-flag stays 0 on this path, so a later call tries the libraries again.
      FreeSystemLibraries();
      g_api = SnmpApiTable{};
      return FALSE;
    }
  } else {
    BindBuiltIn();  // a library that loaded alone stays loaded until the unbinding
  }
  g_boundOnce = 1;
  return TRUE;
}

void Snmp_UnbindApi() {
  FreeSystemLibraries();
  // The system entry points lie in the libraries just freed, so no pointer to them may remain.
  g_api = SnmpApiTable{};
  g_boundOnce = 0;
}

BOOL Snmp_IsBound() {
  const SnmpApiTable& t = g_api;
  return t.strToOid && t.request && t.close && t.open && t.freeBindingList && t.freeBinding && t.freeOid &&
         t.memFree && t.memAlloc;
}

const SnmpApiTable& Snmp_Api() { return g_api; }
