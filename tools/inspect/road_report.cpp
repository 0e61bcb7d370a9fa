// The road report: the exports are found by name in the loaded library, as the driver's other
// modules find them; the road is decided by this program's own copy of the decision over the
// library's default device settings.
#include "road_report.h"

#include "report_session.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "message_buffer.h"
#include "model_data_loader.h"
#include "model_info.h"
#include "tessera/tessera_version.h"
#include "tessera/tsra_context.h"
#include "vendor_name.h"

#include <win/module.h>
#include <win/spooler.h>
#include <win/sync.h>
#include <win/text.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using CreateFn = BYTE*(WINAPI*)();
using DeleteFn = LONG(WINAPI*)(void*);
using WakeFn = LONG(WINAPI*)(HANDLE, const WCHAR*, const BYTE*);

DWORD Word(const BYTE* p, size_t at) {
  DWORD v;
  std::memcpy(&v, p + at, sizeof v);
  return v;
}

void PrintRoad(const BYTE* settings) {
  const char* machine = Opt_GetSelectedMachine(settings, g_DeviceOptionTable);
  const char* phase = Opt_GetSelectedMachinePhase(settings, g_DeviceOptionTable);
  const double version = Tsra_GetApiVersion(g_ModelInfo, settings, g_DeviceOptionTable);
  std::printf("  machine %s, phase %s\n", machine ? machine : "(none)", phase ? phase : "(none)");
  std::printf("  road: %s\n", IsTsraSupported(settings, nullptr) ? "Tessera device API" : "Bdc library and device cache");
  std::printf("  Tessera API version %.2f (%s, inquiry level %lu)\n", version,
              Tsra_IsCurrentApi(version) ? "current" : "not current",
              static_cast<unsigned long>(Tsra_GetInquiryLevel(version)));
  char16_t tag[kTsraLanguageTagChars];
  Tsra_BuildLanguageTag(static_cast<WORD>(g_ModelInfo ? g_ModelInfo->CountryCode : 0), tag, kTsraLanguageTagChars);
  std::printf("  language tag %s\n", win::Utf16ToUtf8(tag).c_str());
}

// The context's fields as the calling module sees them; true when they are as made.
bool PrintContext(const BYTE* c) {
  const uintptr_t base = reinterpret_cast<uintptr_t>(c);
  size_t nonZero = 0;
  for (size_t i = 28; i < kTsraComContextBytes; ++i) nonZero += c[i] != 0;
  std::printf("  TSRACom_Create: size %lu, configuration known %lu at +%ld, capability known %lu at +%ld, "
              "session at +%ld (live %lu), %zu non-zero bytes behind the header\n",
              static_cast<unsigned long>(Word(c, 0)), static_cast<unsigned long>(Word(c, 4)),
              static_cast<long>(Word(c, 8) - base), static_cast<unsigned long>(Word(c, 12)),
              static_cast<long>(Word(c, 16) - base), static_cast<long>(Word(c, 20) - base),
              static_cast<unsigned long>(Word(c, 24)), nonZero);
  return Word(c, 0) == kTsraComContextBytes && Word(c, 8) - base == 28 && Word(c, 16) - base == 372 &&
         Word(c, 20) - base == 1180 && nonZero == 0;
}

}  // namespace

int PrintRoadReport(HMODULE vldrproc, const std::u16string& modelPath, const std::u16string& queue, int wakes) {
  auto create = win::GetProc<CreateFn>(vldrproc, "TSRACom_Create");
  auto remove = win::GetProc<DeleteFn>(vldrproc, "TSRACom_Delete");
  auto wake = win::GetProc<WakeFn>(vldrproc, "Bidi_WakeOnCall");
  if (!create || !remove || !wake) {
    std::printf("road exports: MISSING\n");
    return 1;
  }
  BackEndReportSession session(vldrproc, modelPath, queue);
  if (!session.ok()) return 1;
  HANDLE printer = session.printer();
  const BYTE* settings = session.settings();
  std::printf("queue %s, the library's default device settings:\n", win::Utf16ToUtf8(queue).c_str());
  PrintRoad(settings);

  BYTE* context = create();
  const bool made = context && PrintContext(context);
  if (!context) std::printf("  TSRACom_Create: no context\n");
  for (int i = 1; i <= wakes; ++i) {
    const DWORD now = timeGetTime();
    const LONG result = wake(printer, queue.c_str(), settings);
    std::printf("  Bidi_WakeOnCall %d at %lu ms: %ld\n", i, static_cast<unsigned long>(now), static_cast<long>(result));
  }
  const LONG deleted = context ? remove(context) : 0;
  std::printf("  TSRACom_Delete: %ld; of no context: %ld\n", static_cast<long>(deleted),
              static_cast<long>(remove(nullptr)));
  return made && deleted == 1 ? 0 : 1;
}
