// The binding of VLDRNETC: bound once at attach (all 25 entry points or none) from VLDRPROC's own
// folder, freed at detach, and called only through the locked wrappers below, which hold the one
// process-wide critical section around every call so that calls from different threads and
// sessions are serialised. The section is re-entrant on its thread.
#pragma once

#include "tessera/tessera_interface.h"

#include <win/types.h>

#include <cstddef>

struct TsraApiTable {
  HMODULE module;
  TsraConfigurationCheckFn configurationCheck;
  TsraAccessWarmUpFn accessWarmUp;
  TsraAccessInitFn accessInit;
  TsraHandleFn accessEnd;
  TsraGetErrorDetailFn getErrorDetail;
  TsraRecordFn getAuthCapability;
  TsraLoginFn login;
  TsraHandleFn logout;
  TsraUnusedFn getDeviceInfo;
  TsraUnusedFn getDeviceInfoDetail;
  TsraRecordFn getPrinterEncryptionSetting;
  TsraKindRecordFn getDevicePermanentSetting;
  TsraFileInfoFn getFileInfo;
  TsraMiddleServerFn getMiddleServerSetting;
  TsraUnusedFn getAbbrConfiguration;
  TsraUnusedFn getAbbr;
  TsraRecordSizeFn getPrinterEncryptionSettingForDriver;
  TsraValueKindRecordFn getDevicePermanentSettingForDriver;
  TsraFileInfoForDriverFn getFileInfoForDriver;
  TsraSingleSignOnFn getSingleSignOnInfo;
  TsraUnusedFn getJobList;
  TsraUnusedFn getJobJournalList;
  TsraUnusedFn getGammaCorrectionTableForDriver;
  TsraUnusedFn getUserBoxList;
  TsraWakeUpDeviceFn wakeUpDevice;
};
static_assert(sizeof(TsraApiTable) == 26 * 4);

constexpr DWORD kTsraEntryPointCount = 25;

void Tsra_InitLock();
void Tsra_DeleteLock();
void Tsra_Lock();
void Tsra_Unlock();

// Loads VLDRNETC.DLL from VLDRPROC's folder and binds its entry points; the module, or null when
// it is missing or lacks a name (then nothing stays bound).
HMODULE Tsra_LoadLibrary();
// Under the lock: frees the library when it is bound and clears the binding.
void Tsra_UnloadLibrary();
// The bound module, or null.
HMODULE Tsra_GetModule();

// Locked wrappers, one per called entry point: the arguments pass unchanged, the result comes back.
LONG Tsra_CallConfigurationCheck(double apiVersion, const char* address, void* record);  // with 50.09
void Tsra_CallAccessWarmUp();  // only when the library has the entry
DWORD Tsra_CallAccessInit(double apiVersion, const char* address, WORD port, BYTE secure);
LONG Tsra_CallAccessEnd(DWORD handle);
LONG Tsra_CallGetAuthCapability(DWORD handle, void* record);
LONG Tsra_CallLogin(DWORD handle, const void* request, const void* credential, DWORD length);
LONG Tsra_CallLogout(DWORD handle);
LONG Tsra_CallGetPrinterEncryptionSetting(DWORD handle, void* record);
LONG Tsra_CallGetPrinterEncryptionSettingForDriver(DWORD handle, void* record, DWORD size);
LONG Tsra_CallGetDevicePermanentSetting(DWORD handle, DWORD kind, void* record);
LONG Tsra_CallGetDevicePermanentSettingForDriver(DWORD handle, DWORD value, DWORD kind, void* record);
LONG Tsra_CallGetFileInfo(DWORD handle, DWORD kind, const void* fileRequest, void* record);
LONG Tsra_CallGetFileInfoForDriver(DWORD handle, DWORD value, DWORD kind, const void* fileRequest, void* record);
LONG Tsra_CallGetMiddleServerSetting(DWORD handle, const char* language, void* record);
LONG Tsra_CallGetSingleSignOnInfo(DWORD handle, void* first, void* second, void* third);
// Only when the library is bound (it is called without a session); else a failure without detail.
LONG Tsra_CallWakeUpDevice(const char* address);
// The library's error detail, copied under the lock into a new LocalAlloc block before any other
// call can rewrite it; null when the library gives no text or the copy cannot be made.
char* Tsra_CopyErrorDetail(DWORD handle);
