// The job-control report: the device services linked into this tool start up with the loaded
// VLDRPROC.DLL as their module (its folder gives the model data, the key settings and VLDRNETC),
// as the library itself starts; the refresh then runs as the print-start back end runs it.
#include "control_info_report.h"

#include "auth/control_info.h"
#include "auth/control_info_refresh.h"
#include "auth/interim_form.h"
#include "auth/user_auth_settings.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "model_info.h"
#include "module_attach.h"
#include "tessera/tessera_version.h"
#include "vendor_name.h"

#include <win/error.h>
#include <win/module.h>
#include <win/registry.h>
#include <win/spooler.h>
#include <win/text.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using AddressFn = LONG(WINAPI*)(const char16_t*, const BYTE*, char*, DWORD, DWORD*);
using ResetFn = int(WINAPI*)(BYTE*, void*, void*);

template <typename T>
T At(const BYTE* p, size_t offset) {
  T v;
  std::memcpy(&v, p + offset, sizeof v);
  return v;
}

const char* TypeName(DWORD type) {
  switch (type) {
    case REG_DWORD: return "REG_DWORD";
    case REG_BINARY: return "REG_BINARY";
    case REG_QWORD: return "REG_QWORD";
    case REG_SZ: return "REG_SZ";
    default: return "other";
  }
}

// The values of the key in name order, with their types and sizes; the numbers also by value.
void PrintValues(HKEY key) {
  std::vector<std::string> lines;
  for (DWORD i = 0;; ++i) {
    WCHAR name[256];
    DWORD chars = 256, type = 0, size = 0;
    if (RegEnumValueW(key, i, name, &chars, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
    std::string line = "    " + win::Utf16ToUtf8(name) + ": " + TypeName(type) + ", " + std::to_string(size) + " bytes";
    if (size == 4) {
      DWORD v = 0, n = 4;
      RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &n);
      line += ", " + std::to_string(v);
    }
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  for (const std::string& l : lines) std::printf("%s\n", l.c_str());
}

void PrintRecordImage(const std::vector<BYTE>& image) {
  using namespace ctlimage;
  std::printf("  ControlInfo: %zu bytes\n", image.size());
  if (image.size() != kBytes) return;
  const BYTE* b = image.data();
  const std::string name(reinterpret_cast<const char*>(b + kNameAt), strnlen(reinterpret_cast<const char*>(b + kNameAt), 31));
  std::printf("    magic %.4s, version %.2f, renewal %lu, name \"%s\", count %d\n", reinterpret_cast<const char*>(b),
              At<double>(b, kVersionAt), static_cast<unsigned long>(At<DWORD>(b, kRenewalAt)), name.c_str(),
              At<SHORT>(b, kCountAt));
  const int count = std::min<int>(std::max<int>(At<SHORT>(b, kCountAt), 0), kEntrySlots);
  for (int i = 0; i < count; ++i) {
    const BYTE* e = b + kEntriesAt + i * kEntryBytes;
    std::printf("    entry %d: type %u, key slot %u bytes, first text slot %u bytes\n", i + 1, e[435],
                At<WORD>(e, 410), At<WORD>(e, 82));
  }
  std::printf("    trailing text slot %u bytes\n", At<WORD>(b, kTrailingLengthAt));
}

void PrintForm(const char* name, const std::vector<BYTE>& form) {
  std::printf("  %s: %zu bytes\n", name, form.size());
  if (form.size() != kInterimFormBytes) return;
  const WORD count = At<WORD>(form.data(), interim::kCountAt);
  std::printf("    record \"%.31s\", %u entr%s\n", reinterpret_cast<const char*>(form.data() + interim::kNameAt), count,
              count == 1 ? "y" : "ies");
  for (WORD i = 0; i < count && i < interim::kEntrySlots; ++i) {
    const BYTE* e = form.data() + interim::kEntriesAt + i * interim::kEntryBytes;
    std::printf("    entry %u: key \"%.32s\", type %u\n", i + 1u, reinterpret_cast<const char*>(e), e[interim::kTypeAt]);
  }
}

std::vector<BYTE> Value(HKEY key, const char16_t* name) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
  std::vector<BYTE> v(size);
  RegQueryValueExW(key, name, nullptr, &type, v.data(), &size);
  return v;
}

}  // namespace

int PrintControlInfoReport(HMODULE module, const std::u16string& queue) {
  const std::string queueName = win::Utf16ToUtf8(queue);
  auto address = win::GetProc<AddressFn>(module, "DDProc_GetPrinterIPAddress");
  auto reset = win::GetProc<ResetFn>(module, "Prc_ResetDevDMode");
  HANDLE printer = nullptr;
  if (!address || !reset || !OpenPrinterW(queue.c_str(), &printer, nullptr)) {
    std::printf("%s: the queue cannot be opened\n", queueName.c_str());
    return 1;
  }
  DllMain(module, DLL_PROCESS_ATTACH, nullptr);
  // The library's default device settings choose the machine and with it the API version.
  std::vector<BYTE> devmode(kDeviceDevmodeSize);
  reset(devmode.data(), nullptr, nullptr);
  const BYTE* settings = devmode.data() + offsetof(DeviceDevmode, settings);
  std::vector<BYTE> request(settings, settings + kDeviceSettingsSize);
  char found[260] = {};
  DWORD needed = 0;
  address(queue.c_str(), request.data(), found, sizeof found, &needed);
  const double apiVersion = Tsra_GetApiVersion(g_ModelInfo, settings, g_DeviceOptionTable);
  std::printf("queue %s, printer address %s, Tessera API version %.2f\n", queueName.c_str(),
              found[0] ? found : "(none)", apiVersion);

  TsraSession* session = Tsra_CreateSession();
  int status = 0;
  if (!session) {
    std::printf("  the Tessera library VLDRNETC.DLL is not bound\n");
    status = 1;
  } else {
    session->apiVersion = apiVersion;
    std::memcpy(session->address, found, sizeof session->address - 1);
    TsraComContext context{};
    Tsra_InitComContext(&context);
    const DWORD obtained = Usr_RefreshControlInfo(session, &context, printer, 1, 0);
    std::printf("  authentication setting: %s, place code %lu, renewal %lu\n", obtained ? "obtained" : "not obtained",
                static_cast<unsigned long>(Tsra_GetAuthPlaceCode(session)),
                static_cast<unsigned long>(Tsra_GetAuthRenewal(session)));
    Tsra_FreeSession(session);
    HKEY key = nullptr;
    if (Usr_OpenMiddleServerKey(printer, VendorDisplayName, &key)) {
      std::printf("  Middle Server Setting:\n");
      PrintValues(key);
      PrintRecordImage(Value(key, u"ControlInfo"));
      PrintForm("InterimUI", Value(key, u"InterimUI"));
      PrintForm("InterimUITmp", Value(key, u"InterimUITmp"));
      RegCloseKey(key);
    }
  }
  DllMain(module, DLL_PROCESS_DETACH, nullptr);
  ClosePrinter(printer);
  return status;
}
