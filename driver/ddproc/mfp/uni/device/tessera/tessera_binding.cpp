// Binding VLDRNETC and the locked wrappers around its entry points.
#include "tessera/tessera_binding.h"

#include "sibling_path.h"

#include <win/memory.h>
#include "entry_points.h"

#include <win/module.h>
#include <win/sync.h>
#include <win/text.h>

#include <cstring>

namespace {

CRITICAL_SECTION g_lock;
bool g_lockLive = false;
TsraApiTable g_api = {};

#define VLDR_TSRA_ENTRY(name, member) {#name, offsetof(TsraApiTable, member)}
constexpr EntryPointName kEntries[kTsraEntryPointCount] = {
    VLDR_TSRA_ENTRY(TSRAConfigurationCheck, configurationCheck),
    VLDR_TSRA_ENTRY(TSRAAccessWarmUp, accessWarmUp),
    VLDR_TSRA_ENTRY(TSRAAccessInit, accessInit),
    VLDR_TSRA_ENTRY(TSRAAccessEnd, accessEnd),
    VLDR_TSRA_ENTRY(TSRAGetErrorDetail, getErrorDetail),
    VLDR_TSRA_ENTRY(TSRAGetAuthCapability, getAuthCapability),
    VLDR_TSRA_ENTRY(TSRALogin, login),
    VLDR_TSRA_ENTRY(TSRALogout, logout),
    VLDR_TSRA_ENTRY(TSRAGetDeviceInfo, getDeviceInfo),
    VLDR_TSRA_ENTRY(TSRAGetDeviceInfoDetail, getDeviceInfoDetail),
    VLDR_TSRA_ENTRY(TSRAGetPrinterEncryptionSetting, getPrinterEncryptionSetting),
    VLDR_TSRA_ENTRY(TSRAGetDevicePermanentSetting, getDevicePermanentSetting),
    VLDR_TSRA_ENTRY(TSRAGetFileInfo, getFileInfo),
    VLDR_TSRA_ENTRY(TSRAGetMiddleServerSetting, getMiddleServerSetting),
    VLDR_TSRA_ENTRY(TSRAGetAbbrConfiguration, getAbbrConfiguration),
    VLDR_TSRA_ENTRY(TSRAGetAbbr, getAbbr),
    VLDR_TSRA_ENTRY(TSRAGetPrinterEncryptionSettingForDriver, getPrinterEncryptionSettingForDriver),
    VLDR_TSRA_ENTRY(TSRAGetDevicePermanentSettingForDriver, getDevicePermanentSettingForDriver),
    VLDR_TSRA_ENTRY(TSRAGetFileInfoForDriver, getFileInfoForDriver),
    VLDR_TSRA_ENTRY(TSRAGetSingleSignOnInfo, getSingleSignOnInfo),
    VLDR_TSRA_ENTRY(TSRAGetJobList, getJobList),
    VLDR_TSRA_ENTRY(TSRAGetJobJournalList, getJobJournalList),
    VLDR_TSRA_ENTRY(TSRAGetGammaCorrectionTableForDriver, getGammaCorrectionTableForDriver),
    VLDR_TSRA_ENTRY(TSRAGetUserBoxList, getUserBoxList),
    VLDR_TSRA_ENTRY(TSRAWakeUpDevice, wakeUpDevice),
};
#undef VLDR_TSRA_ENTRY

// Slot i of the list is word i + 1 of the table, in the library's binding order.
constexpr bool SlotsInOrder() {
  for (size_t i = 0; i < kTsraEntryPointCount; ++i) {
    if (kEntries[i].offset != 4 * (i + 1)) return false;
  }
  return true;
}
static_assert(SlotsInOrder());

constexpr const char16_t* kOwnFileName = u"VLDRPROC.DLL";
constexpr const char16_t* kLibraryFileName = u"VLDRNETC.DLL";
// The longest error detail kept; longer texts are kept to this length.
constexpr size_t kMaxDetail = 1023;

class Hold {
 public:
  Hold() { Tsra_Lock(); }
  ~Hold() { Tsra_Unlock(); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
};

template <auto Slot, typename... Args>
auto Locked(Args... args) {
  Hold hold;
  return (g_api.*Slot)(args...);
}

}  // namespace

void Tsra_InitLock() {
  if (g_lockLive) return;
  InitializeCriticalSection(&g_lock);
  g_lockLive = true;
}

void Tsra_DeleteLock() {
  if (!g_lockLive) return;
  DeleteCriticalSection(&g_lock);
  g_lockLive = false;
}

void Tsra_Lock() {
  if (g_lockLive) EnterCriticalSection(&g_lock);
}

void Tsra_Unlock() {
  if (g_lockLive) LeaveCriticalSection(&g_lock);
}

HMODULE Tsra_LoadLibrary() {
  Hold hold;
  std::memset(&g_api, 0, sizeof g_api);
  // The library lies beside VLDRPROC, whatever VLDRPROC's own file is called.
  WCHAR path[MAX_PATH];
  if (!Mod_BuildSiblingPath(path, kOwnFileName, kLibraryFileName)) return nullptr;
  g_api.module = LoadLibraryW(path);
  if (!g_api.module) return nullptr;
  if (Dev_BindEntryPoints(g_api.module, &g_api, kEntries)) return g_api.module;
  Tsra_UnloadLibrary();  // re-enters the lock
  return nullptr;
}

void Tsra_UnloadLibrary() {
  Hold hold;
  if (g_api.module) FreeLibrary(g_api.module);
  std::memset(&g_api, 0, sizeof g_api);
}

HMODULE Tsra_GetModule() { return g_api.module; }

LONG Tsra_CallConfigurationCheck(double apiVersion, const char* address, void* record) {
  return Locked<&TsraApiTable::configurationCheck>(apiVersion, kTsraConfigurationConstant, address, record);
}

void Tsra_CallAccessWarmUp() {
  Hold hold;
  if (g_api.accessWarmUp) g_api.accessWarmUp();
}

DWORD Tsra_CallAccessInit(double apiVersion, const char* address, WORD port, BYTE secure) {
  return Locked<&TsraApiTable::accessInit>(apiVersion, DWORD{0}, DWORD{0}, address, port, secure);
}

LONG Tsra_CallAccessEnd(DWORD handle) { return Locked<&TsraApiTable::accessEnd>(handle); }
LONG Tsra_CallGetAuthCapability(DWORD handle, void* record) {
  return Locked<&TsraApiTable::getAuthCapability>(handle, record);
}
LONG Tsra_CallLogin(DWORD handle, const void* request, const void* credential, DWORD length) {
  return Locked<&TsraApiTable::login>(handle, request, credential, length);
}
LONG Tsra_CallLogout(DWORD handle) { return Locked<&TsraApiTable::logout>(handle); }
LONG Tsra_CallGetPrinterEncryptionSetting(DWORD handle, void* record) {
  return Locked<&TsraApiTable::getPrinterEncryptionSetting>(handle, record);
}
LONG Tsra_CallGetPrinterEncryptionSettingForDriver(DWORD handle, void* record, DWORD size) {
  return Locked<&TsraApiTable::getPrinterEncryptionSettingForDriver>(handle, record, size);
}
LONG Tsra_CallGetDevicePermanentSetting(DWORD handle, DWORD kind, void* record) {
  return Locked<&TsraApiTable::getDevicePermanentSetting>(handle, kind, record);
}
LONG Tsra_CallGetDevicePermanentSettingForDriver(DWORD handle, DWORD value, DWORD kind, void* record) {
  return Locked<&TsraApiTable::getDevicePermanentSettingForDriver>(handle, value, kind, record);
}
LONG Tsra_CallGetFileInfo(DWORD handle, DWORD kind, const void* fileRequest, void* record) {
  return Locked<&TsraApiTable::getFileInfo>(handle, kind, fileRequest, record);
}
LONG Tsra_CallGetFileInfoForDriver(DWORD handle, DWORD value, DWORD kind, const void* fileRequest, void* record) {
  return Locked<&TsraApiTable::getFileInfoForDriver>(handle, value, kind, fileRequest, record);
}
LONG Tsra_CallGetMiddleServerSetting(DWORD handle, const char* language, void* record) {
  return Locked<&TsraApiTable::getMiddleServerSetting>(handle, language, record);
}
LONG Tsra_CallGetSingleSignOnInfo(DWORD handle, void* first, void* second, void* third) {
  return Locked<&TsraApiTable::getSingleSignOnInfo>(handle, first, second, third);
}
LONG Tsra_CallWakeUpDevice(const char* address) {
  Hold hold;
  return g_api.wakeUpDevice ? g_api.wakeUpDevice(address) : kTsraNotBound;
}

char* Tsra_CopyErrorDetail(DWORD handle) {
  Hold hold;
  const char* detail = g_api.getErrorDetail ? g_api.getErrorDetail(handle) : nullptr;
  if (!detail) return nullptr;
  size_t length = win::StrLenBounded(detail, kMaxDetail);
  auto* copy = static_cast<char*>(LocalAlloc(LPTR, static_cast<SIZE_T>(length + 1)));
  if (copy) std::memcpy(copy, detail, length);
  return copy;
}
