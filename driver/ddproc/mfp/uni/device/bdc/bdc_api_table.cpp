// Binding VLDRBDCL: the entry points are resolved by their names in the table's order into their
// slots; a single missing name releases the library, so the table is bound whole or not at all.
#include "bdc/bdc_api_table.h"

#include "entry_points.h"

#include <win/module.h>
#include <win/text.h>

#include <cstring>

namespace {

#define VLDR_BDC_ENTRY(name, member) {#name, offsetof(BdcApiTable, member)}
constexpr EntryPointName kEntries[kBdcEntryPointCount] = {
    VLDR_BDC_ENTRY(BdcGetLibVersion, getLibVersion),
    VLDR_BDC_ENTRY(BdcGetDevIpAddress, getDevIpAddress),
    VLDR_BDC_ENTRY(BdcGetDevCommInfo, getDevCommInfo),
    VLDR_BDC_ENTRY(BdcGetDevName, getDevName),
    VLDR_BDC_ENTRY(BdcGetDevNameEx, getDevNameEx),
    VLDR_BDC_ENTRY(BdcGetDevMemoryCapacity, getDevMemoryCapacity),
    VLDR_BDC_ENTRY(BdcGetDevFirmwareVersion, getDevFirmwareVersion),
    VLDR_BDC_ENTRY(BdcGetDevOptionInfo, getDevOptionInfo),
    VLDR_BDC_ENTRY(BdcGetDevInputTrayInfo, getDevInputTrayInfo),
    VLDR_BDC_ENTRY(BdcGetDevInputTrayInfoEx, getDevInputTrayInfoEx),
    VLDR_BDC_ENTRY(BdcGetDevOutputTrayInfo, getDevOutputTrayInfo),
    VLDR_BDC_ENTRY(BdcGetDevMediaPathInfo, getDevMediaPathInfo),
    VLDR_BDC_ENTRY(BdcGetDevFinisherInfo, getDevFinisherInfo),
    VLDR_BDC_ENTRY(BdcGetDevStatus, getDevStatus),
    VLDR_BDC_ENTRY(BdcBeginDevEventNotify, beginDevEventNotify),
    VLDR_BDC_ENTRY(BdcEndDevEventNotify, endDevEventNotify),
    VLDR_BDC_ENTRY(BdcBeginNotifyPrint, beginNotifyPrint),
    VLDR_BDC_ENTRY(BdcGetDevJobHistoryList, getDevJobHistoryList),
    VLDR_BDC_ENTRY(BdcEndNotifyPrint, endNotifyPrint),
    VLDR_BDC_ENTRY(BdcBeginNotifyJobCompletion, beginNotifyJobCompletion),
    VLDR_BDC_ENTRY(BdcGetReceiveAddress, getReceiveAddress),
    VLDR_BDC_ENTRY(BdcEndNotifyJobCompletion, endNotifyJobCompletion),
    VLDR_BDC_ENTRY(BdcGetDevCommInfoEx, getDevCommInfoEx),
    VLDR_BDC_ENTRY(BdcGetDevNameEx2, getDevNameEx2),
    VLDR_BDC_ENTRY(BdcGetDevMemoryCapacity2, getDevMemoryCapacity2),
    VLDR_BDC_ENTRY(BdcGetDevOptionInfo2, getDevOptionInfo2),
    VLDR_BDC_ENTRY(BdcGetDevInputTrayInfoEx2, getDevInputTrayInfoEx2),
    VLDR_BDC_ENTRY(BdcGetDevMediaPathInfo2, getDevMediaPathInfo2),
    VLDR_BDC_ENTRY(BdcGetDevFinisherInfo2, getDevFinisherInfo2),
    VLDR_BDC_ENTRY(BdcGetDevRenewalInfo, getDevRenewalInfo),
    VLDR_BDC_ENTRY(BdcGetDevTesseraConf, getDevTesseraConf),
    VLDR_BDC_ENTRY(BdcGetDevAuthCapability, getDevAuthCapability),
    VLDR_BDC_ENTRY(BdcGetDevEncryptionSetting, getDevEncryptionSetting),
    VLDR_BDC_ENTRY(BdcGetDevEntryPaperName2, getDevEntryPaperName2),
    VLDR_BDC_ENTRY(BdcGetDevNetGeneralInfo, getDevNetGeneralInfo),
    VLDR_BDC_ENTRY(BdcSendWOL, sendWOL),
};
#undef VLDR_BDC_ENTRY

// Slot i of the list is word i + 1 of the table, in the library's binding order.
constexpr bool SlotsInOrder() {
  for (size_t i = 0; i < kBdcEntryPointCount; ++i) {
    if (kEntries[i].offset != 4 * (i + 1)) return false;
  }
  return true;
}
static_assert(SlotsInOrder());

}  // namespace

DWORD Bdc_LoadLibrary(BdcApiTable* table, LPCWSTR path) {
  if (!table) return sizeof(BdcApiTable);
  std::memset(table, 0, sizeof *table);
  WCHAR bounded[MAX_PATH] = {};
  if (!path || !win::StrCopy(bounded, MAX_PATH, path)) return 0;  // a cut path names another file
  table->module = LoadLibraryW(bounded);
  if (!table->module) return 0;
  if (Dev_BindEntryPoints(table->module, table, kEntries)) return 1;
  Bdc_UnloadLibrary(table);
  std::memset(table, 0, sizeof *table);
  return 0;
}

void Bdc_UnloadLibrary(BdcApiTable* table) {
  if (!table || !table->module) return;
  FreeLibrary(table->module);
  table->module = nullptr;
}

DWORD Bdc_IsLoadable(const void* guard, LPCWSTR path) {
  if (!guard) return 0;
  HMODULE module = LoadLibraryW(path);
  if (!module) return 0;
  FreeLibrary(module);
  return 1;
}
