// The single sign-on report: the device services linked into this tool start up with the loaded
// VLDRPROC.DLL as their module, to select the device options by name and to read the user's
// settings back; the sign-on itself runs in the library through its export.
#include "sso_report.h"

#include "auth/user_auth_settings.h"
#include "backend/print_start_capability.h"
#include "backend/print_start_sso.h"
#include "tessera/tsra_context.h"
#include "bin_staple_media_caps.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "model_info.h"
#include "module_attach.h"
#include "private_devmode.h"
#include "tessera/tessera_version.h"
#include "vendor_name.h"

#include <win/module.h>
#include <win/spooler.h>
#include <win/text.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using AddressFn = LONG(WINAPI*)(const char16_t*, const BYTE*, char*, DWORD, DWORD*);
using ResetFn = int(WINAPI*)(BYTE*, void*, void*);
using CreateFn = TsraComContext*(WINAPI*)();
using DeleteFn = LONG(WINAPI*)(TsraComContext*);
using VerifyMicFn = DWORD(WINAPI*)(const BYTE* mic, DWORD length);

bool Select(BYTE* settings, const char* option, const char* item) {
  if (!g_DeviceOptionTable) return false;
  for (DWORD i = 0; g_DeviceOptionTable[i].name[0]; ++i) {
    DWORD position = 0;
    if (std::strcmp(g_DeviceOptionTable[i].name, option) == 0 &&
        Opt_FindItemPosition(g_DeviceOptionTable[i].items, item, &position)) {
      Pdm_Set(settings, Dev_OptionSlot(i), position);
      return true;
    }
  }
  return false;
}

}  // namespace

int PrintSsoReport(HMODULE module, const std::u16string& folder, const std::u16string& queue) {
  const std::string queueName = win::Utf16ToUtf8(queue);
  auto address = win::GetProc<AddressFn>(module, "DDProc_GetPrinterIPAddress");
  auto reset = win::GetProc<ResetFn>(module, "Prc_ResetDevDMode");
  auto create = win::GetProc<CreateFn>(module, "TSRACom_Create");
  auto remove = win::GetProc<DeleteFn>(module, "TSRACom_Delete");
  auto signOn = win::GetProc<decltype(&Bidi_PrintStart_SSO)>(module, "Bidi_PrintStart_SSO");
  auto capabilityCall = win::GetProc<decltype(&Bidi_PrintStart_GetAuthCapability)>(module, "Bidi_PrintStart_GetAuthCapability");
  HANDLE printer = nullptr;
  if (!address || !reset || !create || !remove || !signOn || !capabilityCall || !OpenPrinterW(queue.c_str(), &printer, nullptr)) {
    std::printf("%s: the queue cannot be opened\n", queueName.c_str());
    return 1;
  }
  DllMain(module, DLL_PROCESS_ATTACH, nullptr);
  std::vector<BYTE> devmode(kDeviceDevmodeSize);
  reset(devmode.data(), nullptr, nullptr);
  BYTE* settings = devmode.data() + offsetof(DeviceDevmode, settings);
  // A device with single sign-on on, its host taken from the printer's configuration.
  const bool selected = Select(settings, "DevSingleSignOn", "DevSSO_Ena");
  Pdm_Set(settings, dset::kAutoAcquisition, WORD{1});
  char found[260] = {};
  DWORD needed = 0;
  address(queue.c_str(), settings, found, sizeof found, &needed);
  std::printf("queue %s, printer address %s, road %s, single sign-on %s\n", queueName.c_str(),
              found[0] ? found : "(none)", IsTsraSupported(settings, printer) ? "Tessera" : "Bdc",
              selected ? "on" : "not in the model");

  // As at print start: the device's authentication capability first, into the same context and
  // settings; then the sign-on on the road the device's answers lead to.
  TsraComContext* context = create();
  char capabilityAddress[64] = {};
  const LONG capability = context ? capabilityCall(printer, queue.c_str(), context, settings, capabilityAddress,
                                                   sizeof capabilityAddress, nullptr)
                                  : 0;
  std::printf("  Bidi_PrintStart_GetAuthCapability: result %ld, then road %s, session %s\n", static_cast<long>(capability),
              IsTsraSupported(settings, printer) ? "Tessera" : "Bdc",
              context && context->liveSession ? "kept" : "not kept");
  DWORD status = 0, place = 0;
  const LONG result = context ? signOn(printer, settings, context, found, &place, &status) : 0;
  if (context) remove(context);
  std::printf("  Bidi_PrintStart_SSO: result %ld, status %lu, place code %lu\n", static_cast<long>(result),
              static_cast<unsigned long>(status), static_cast<unsigned long>(place));

  UserAuthRecord record{};
  Usr_InitUserAuthRecord(&record);
  Usr_ReadUserAuthRecord(printer, VendorDisplayName, 0, 0, nullptr, g_ModelInfo, settings, g_DeviceOptionTable, &record);
  DWORD updateFlag = 0;
  Usr_ReadUpdateFlag(printer, VendorDisplayName, &updateFlag);
  std::printf("  stored: SecurityContexId 0x%04lX, MICToken %zu bytes, SSOHostName \"%s\", UpdateFlag %lu\n",
              static_cast<unsigned long>(record.securityContextId), sizeof record.micToken, record.ssoHostName,
              static_cast<unsigned long>(updateFlag));

  int exit = result == 1 ? 0 : 1;
  HMODULE netc = LoadLibraryW((folder + u"/VLDRNETC.DLL").c_str());
  auto verify = win::GetProc<VerifyMicFn>(netc, "TestCtl_SsoVerifyMic");
  if (!verify) {
    std::printf("  printer's acceptor: not reachable (VLDRNETC.DLL has no test control)\n");
    exit = 1;
  } else {
    BYTE mic[kMicTokenBytes];
    std::memcpy(mic, record.micToken, sizeof mic);
    const DWORD verified = verify(mic, sizeof mic);
    mic[0] ^= 1;
    const DWORD changed = verify(mic, sizeof mic);
    std::printf("  printer's acceptor: stored MICToken %s, with a byte changed %s\n",
                verified ? "verified" : "refused", changed ? "verified" : "refused");
    if (!verified || changed) exit = 1;
  }
  if (netc) FreeLibrary(netc);
  DllMain(module, DLL_PROCESS_DETACH, nullptr);
  ClosePrinter(printer);
  return exit;
}
