// Fuzz target of the colour-setting dialogs. The input is cut into a private DEVMODE (8088
// bytes), three profile counts (one byte each; the high bit of the first chooses dialog 122, with
// the Graphics radios and the single destination combo, in place of dialog 128), one choice byte
// per combo and the downloaded-profile records of the three lists (172 bytes each; missing bytes
// are zero, names and descriptions need not be terminated). A render caller (which is offered
// downloaded profiles) opens the dialog on that DEVMODE; every combo takes the item its choice
// byte names, the radios are clicked as the last choice byte says, the dialog is painted with its
// first profile combo dropped open, the lists shrink under it and OK stores every control.
#include "caller_records.h"
#include "color_setting_dialogs.h"
#include "dialog_dispatcher.h"
#include "model_data_loader.h"
#include "model_info.h"

#include <plat/testing.h>
#include <plat/ui_testing.h>
#include <win/module.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using OpenFn = INT_PTR(WINAPI*)(DWORD, FARPROC, HWND, LPARAM, BOOL);
constexpr size_t kDevmodeBytes = 8088, kRecordBytes = 172;

OpenFn Start() {
  static const OpenFn open = []() -> OpenFn {
    WCHAR program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::u16string folder = program;
    folder.resize(folder.find_last_of(u'/') + 1);
    Mdl_LoadModelDataFrom((folder + u"VLDRPROC.VPD").c_str());
    // The module holds the dialog templates and opens them as the property sheet does.
    HMODULE uimd = LoadLibraryW((folder + u"VLDRUIMD.DLL").c_str());
    return g_ModelInfo && uimd ? win::GetProc<OpenFn>(uimd, "UimdTest_OpenColorDialog") : nullptr;
  }();
  return open;
}

size_t Take(const uint8_t*& data, size_t& size, void* dest, size_t want) {
  const size_t n = std::min(size, want);
  if (n) std::memcpy(dest, data, n);
  data += n;
  size -= n;
  return n;
}

}  // namespace

// The font library keeps its own caches from the first text drawn until the process ends; they
// are not this system's allocations.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OpenFn open = Start();
  if (!open) return 0;
  test_callers::Caller caller = test_callers::MakeKind1(1);
  BYTE* working = Drv_GetWorkingDevmode(caller.get());
  Take(data, size, working, kDevmodeBytes);
  BYTE counts[3] = {};
  Take(data, size, counts, sizeof counts);
  const DWORD id = (counts[0] & 0x80) ? 122 : 128;
  const ColorDialogRecord& record = *Dlg_ColorSettingRecord(id);
  std::vector<BYTE> choices(Dlg_ColorSettingRecord(128)->fillOrder.size() + 1);
  Take(data, size, choices.data(), choices.size());
  test_callers::ProfileRecords lists[3];
  const ProfileListKind kinds[3] = {ProfileListKind::RgbSource, ProfileListKind::Simulation, ProfileListKind::Destination};
  BYTE* info = Drv_GetDeviceInfoBlock(caller.get());
  for (int k = 0; k < 3; ++k) {
    lists[k].count = (counts[k] & 0x7F) % 24;
    lists[k].bytes.assign(lists[k].count * kRecordBytes, 0);
    Take(data, size, lists[k].bytes.data(), lists[k].bytes.size());
    test_callers::SetProfileList(info, kinds[k], lists[k]);
  }

  auto entry = reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&DDProc_DlgProc));
  HWND dialog = reinterpret_cast<HWND>(open(id, entry, nullptr, reinterpret_cast<LPARAM>(caller.get()), FALSE));
  if (!dialog) return 0;
  for (size_t i = 0; i < record.fillOrder.size(); ++i) {
    const int control = record.fillOrder[i];
    const LRESULT n = SendDlgItemMessageW(dialog, control, CB_GETCOUNT, 0, 0);
    if (n > 0) plat::ui::testing::SelectCombo(dialog, control, choices[i] % static_cast<int>(n));
  }
  if (id == 122) plat::ui::testing::Click(dialog, (choices.back() & 1) ? 1477 : 1475);
  SendDlgItemMessageW(dialog, 1504, CB_SHOWDROPDOWN, TRUE, 0);
  plat::ui::testing::Paint(dialog, nullptr, nullptr);
  // The caller's lists shrink while the dialog is open.
  for (int k = 0; k < 3; ++k) {
    lists[k].count /= 2;
    test_callers::SetProfileList(info, kinds[k], lists[k]);
  }
  DWORD handled = 0;
  DDProc_DlgProc(id, dialog, WM_USER + 100, 0, 0, &handled);
  DDProc_DlgProc(id, dialog, WM_COMMAND, IDOK, 0, &handled);
  DestroyWindow(dialog);
  // The layer's logs of messages and module calls are for tests; they would grow without end here.
  plat::ui::testing::ClearMessageLog();
  plat::testing::ClearModuleCalls();
  return 0;
}
