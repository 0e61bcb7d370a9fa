// The print-start report: the exports are found by name in the loaded library, as the driver's
// other modules find them; the selections are read with this program's own copy of the model.
#include "print_start_report.h"

#include "backend/property_sheets.h"
#include "report_session.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "option_item.h"
#include "private_devmode.h"

#include <plat/ui_testing.h>
#include <win/module.h>
#include <win/spooler.h>
#include <win/text.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using CreateFn = BYTE*(WINAPI*)();
using DeleteFn = LONG(WINAPI*)(void*);
using GetAuthFn = LONG(WINAPI*)(HANDLE, const WCHAR*, void*, BYTE*, char*, DWORD, BYTE*);
using VerifyFn = LONG(WINAPI*)(HANDLE, const char*, void*, BYTE*, BYTE*, char*, DWORD, DWORD, DWORD, LONG, LONG, LONG,
                               DWORD);
using GetKeyFn = LONG(WINAPI*)(HANDLE, const char*, void*, BYTE*, BYTE*, DWORD);
using EventFn = LONG(WINAPI*)(HANDLE, const WCHAR*, void*, BYTE*, BYTE*);
using SheetsFn = LONG(WINAPI*)(HANDLE, const WCHAR*, void*, BYTE*, BYTE*, const BYTE*);

constexpr const char* kAuthOptions[] = {"DevUserAuthentication", "DevAccountTrack", "DevPublicUser",
                                        "DevSingleSignOn"};
constexpr WORD kKeyAt = 482, kKeyLengthAt = 556;

std::string Selected(const BYTE* settings, const char* option) {
  for (DWORD i = 0; g_DeviceOptionTable && g_DeviceOptionTable[i].name[0] && i < dset::kOptionSlotMax; ++i) {
    const DeviceOptionRecord& r = g_DeviceOptionTable[i];
    if (std::strcmp(r.name, option) != 0) continue;
    const DWORD chosen = Pdm_Get(settings, Dev_OptionSlot(i));
    for (DWORD j = 0; r.items && !Opt_ItemKeyEmpty(r.items + j * kDeviceOptionItemSize); ++j)
      if (j == chosen) return Opt_ItemKey(r.items + j * kDeviceOptionItemSize);
    return "?";
  }
  return "(no such option)";
}

void PrintChanges(const std::vector<BYTE>& before, const BYTE* after) {
  for (const char* option : kAuthOptions) {
    const std::string was = Selected(before.data(), option), now = Selected(after, option);
    std::printf("    %-22s %s%s\n", option, now.c_str(), was == now ? "" : (" (was " + was + ")").c_str());
  }
}

void PrintKey(const BYTE* settings) {
  WORD length = 0;
  std::memcpy(&length, settings + kKeyLengthAt, 2);
  std::printf("    \"EncryptionKey\" %u, enciphered key of %u bytes\n", Pdm_Get(settings, dset::kEncryptionKey), length);
}

void PrintWindows() {
  for (const auto& w : plat::ui::testing::DestroyedWindows()) {
    std::printf("    progress window \"%s\" (%s%s), %ld x %ld at %ld,%ld\n", win::Utf16ToUtf8(w.title).c_str(),
                (w.exStyle & 0x8u) ? "topmost" : "not topmost", (w.exStyle & 0x80u) ? ", tool window" : "",
                static_cast<long>(w.rect.right - w.rect.left), static_cast<long>(w.rect.bottom - w.rect.top),
                static_cast<long>(w.rect.left), static_cast<long>(w.rect.top));
    for (const auto& c : w.children)
      std::printf("      control %d %s \"%s\"\n", c.id, win::Utf16ToUtf8(c.className).c_str(),
                  win::Utf16ToUtf8(c.text).c_str());
  }
}

}  // namespace

int PrintPrintStartReport(HMODULE vldrproc, const std::u16string& modelPath, const std::u16string& queue) {
  auto create = win::GetProc<CreateFn>(vldrproc, "TSRACom_Create");
  auto remove = win::GetProc<DeleteFn>(vldrproc, "TSRACom_Delete");
  auto getAuth = win::GetProc<GetAuthFn>(vldrproc, "Bidi_PrintStart_GetAuthCapability");
  auto verify = win::GetProc<VerifyFn>(vldrproc, "Bidi_PrintStart_VerifyAndEncryptKey");
  auto getKey = win::GetProc<GetKeyFn>(vldrproc, "Bidi_PrintStart_GetEncryptionKey");
  auto event = win::GetProc<EventFn>(vldrproc, "Bidi_PrnterEvent_Initialize");
  auto sheets = win::GetProc<SheetsFn>(vldrproc, "Bidi_DocumentPropertySheets_Init");
  if (!create || !remove || !getAuth || !verify || !getKey || !event || !sheets) {
    std::printf("print-start exports: MISSING\n");
    return 1;
  }
  BackEndReportSession session(vldrproc, modelPath, queue);
  if (!session.ok()) return 1;
  HANDLE printer = session.printer();
  BYTE* settings = session.settings();
  Pdm_Set(settings, dset::kAutoAcquisition, WORD{1});
  std::vector<BYTE> devmode(8088);
  Pdm_Set(devmode.data(), pdm::kOutputMethod, BYTE{3});  // an encrypted job
  devmode[3193] = 1;                                      // header and footer asked for
  BYTE* context = create();
  int failures = 0;
  auto expect = [&](bool ok) { failures += ok ? 0 : 1; };

  std::printf("queue %s, the library's default device settings, automatic acquisition on:\n",
              win::Utf16ToUtf8(queue).c_str());
  std::vector<BYTE> before(settings, settings + kDeviceSettingsSize);
  char address[64] = {};
  const LONG capability = getAuth(printer, queue.c_str(), context, settings, address, sizeof address, devmode.data());
  std::printf("  Bidi_PrintStart_GetAuthCapability: %ld, address \"%s\"\n", static_cast<long>(capability), address);
  PrintChanges(before, settings);
  expect(capability == 1);

  char error[128] = {};
  const LONG verified = verify(printer, address, context, devmode.data(), settings, error, sizeof error, 0, 0, 2, 0, 0, 1);
  std::printf("  Bidi_PrintStart_VerifyAndEncryptKey: %ld (%s)%s%s\n", static_cast<long>(verified),
              verified == 0 ? "accepted" : "refused", error[0] ? ", device says: " : "", error);
  PrintKey(settings);
  expect(verified == 0);
  std::memset(settings + kKeyAt, 0, kKeyLengthAt + 2 - kKeyAt);
  const LONG key = getKey(printer, address, context, devmode.data(), settings, 1);
  std::printf("  Bidi_PrintStart_GetEncryptionKey: %ld\n", static_cast<long>(key));
  PrintKey(settings);

  before.assign(settings, settings + kDeviceSettingsSize);
  const LONG printerEvent = event(printer, queue.c_str(), context, devmode.data(), settings);
  std::printf("  Bidi_PrnterEvent_Initialize: %ld\n", static_cast<long>(printerEvent));
  PrintChanges(before, settings);
  PrintKey(settings);
  expect(printerEvent == 0);

  std::vector<BYTE> block(sheet::kBlockBytes), request(64);
  const uint32_t devmodeAddress = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(devmode.data()));
  std::memcpy(request.data() + sheetrequest::kDevmode, &devmodeAddress, 4);
  plat::ui::testing::ClearDestroyedWindows();
  const LONG sheetsResult = sheets(printer, queue.c_str(), context, settings, block.data(), request.data());
  DWORD fetched = 0;
  std::memcpy(&fetched, block.data() + sheet::kPermanentFetched, 4);
  std::printf("  Bidi_DocumentPropertySheets_Init: %ld, address \"%s\", header/footer %s\n",
              static_cast<long>(sheetsResult), reinterpret_cast<const char*>(block.data() + sheet::kAddress),
              fetched ? "fetched" : "not fetched");
  PrintWindows();
  std::printf("    windows left: %u\n", plat::ui::testing::LiveWindows());
  expect(sheetsResult == 0 && plat::ui::testing::DestroyedWindows().size() == 1);

  const LONG deleted = context ? remove(context) : 0;
  std::printf("  TSRACom_Delete: %ld\n", static_cast<long>(deleted));
  return failures == 0 && deleted == 1 ? 0 : 1;
}
