// The binding of the Bdc library: BdcApiTable, the module handle and its 36 entry points, bound
// all or none; the guards through which every device call is made; and the check that a library
// loads at all.
#pragma once

#include "bdc/bdc_interface.h"

#include <win/types.h>

#include <cstddef>

// 184 bytes, 46 words: word 0 the module, words 1-36 the entry points in binding order, 37-45 zero.
struct BdcApiTable {
  HMODULE module;
  BdcGetLibVersionFn getLibVersion;
  BdcUnusedFn getDevIpAddress;
  BdcUnusedFn getDevCommInfo;
  BdcUnusedFn getDevName;
  BdcUnusedFn getDevNameEx;
  BdcUnusedFn getDevMemoryCapacity;
  BdcListFn getDevFirmwareVersion;
  BdcUnusedFn getDevOptionInfo;
  BdcUnusedFn getDevInputTrayInfo;
  BdcUnusedFn getDevInputTrayInfoEx;
  BdcListFn getDevOutputTrayInfo;
  BdcUnusedFn getDevMediaPathInfo;
  BdcUnusedFn getDevFinisherInfo;
  BdcUnusedFn getDevStatus;
  BdcUnusedFn beginDevEventNotify;
  BdcUnusedFn endDevEventNotify;
  BdcUnusedFn beginNotifyPrint;
  BdcUnusedFn getDevJobHistoryList;
  BdcUnusedFn endNotifyPrint;
  BdcUnusedFn beginNotifyJobCompletion;
  BdcUnusedFn getReceiveAddress;
  BdcUnusedFn endNotifyJobCompletion;
  BdcGetDevCommInfoExFn getDevCommInfoEx;
  BdcGetDevNameEx2Fn getDevNameEx2;
  BdcListFn getDevMemoryCapacity2;
  BdcListFn getDevOptionInfo2;
  BdcGetDevInputTrayInfoEx2Fn getDevInputTrayInfoEx2;
  BdcFixedFn getDevMediaPathInfo2;
  BdcListFn getDevFinisherInfo2;
  BdcListFn getDevRenewalInfo;
  BdcGetDevTesseraConfFn getDevTesseraConf;
  BdcFixedFn getDevAuthCapability;
  BdcFixedFn getDevEncryptionSetting;
  BdcListFn getDevEntryPaperName2;
  BdcListFn getDevNetGeneralInfo;
  BdcSendWOLFn sendWOL;
  DWORD reserved[9];
};
static_assert(sizeof(BdcApiTable) == 184);
static_assert(offsetof(BdcApiTable, getLibVersion) == 1 * 4);
static_assert(offsetof(BdcApiTable, getDevOutputTrayInfo) == 11 * 4);
static_assert(offsetof(BdcApiTable, getDevCommInfoEx) == 23 * 4);
static_assert(offsetof(BdcApiTable, getDevNameEx2) == 24 * 4);
static_assert(offsetof(BdcApiTable, getDevRenewalInfo) == 30 * 4);
static_assert(offsetof(BdcApiTable, getDevEntryPaperName2) == 34 * 4);
static_assert(offsetof(BdcApiTable, sendWOL) == 36 * 4);
static_assert(offsetof(BdcApiTable, reserved) == 37 * 4);

constexpr DWORD kBdcEntryPointCount = 36;

// With a null table: the table's size (184), nothing else. Otherwise zero-fills the table, loads
// the library from `path` (at most MAX_PATH - 1 characters) and binds the 36 entry points; 1 when
// all bound, else 0 with the library released and the table unbound.
DWORD Bdc_LoadLibrary(BdcApiTable* table, LPCWSTR path);
// Releases the library once: word 0 is cleared.
void Bdc_UnloadLibrary(BdcApiTable* table);
// 1 when the library at `path` loads (it is released again); 0 with a null guard or when it does not.
DWORD Bdc_IsLoadable(const void* guard, LPCWSTR path);

// A guarded device call: 0 without calling when the table (or its slot) is null, else the entry
// point's signed result unchanged.
template <auto Slot, typename... Args>
LONG Bdc_Call(const BdcApiTable* table, Args... args) {
  if (!table || !(table->*Slot)) return 0;
  return (table->*Slot)(args...);
}
