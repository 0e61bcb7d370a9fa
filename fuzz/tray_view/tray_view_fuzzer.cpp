// Fuzz target over the caller data the tray dialogs and the printer view read: the input is a
// 6676-byte tray image (tray records and custom media) followed by a few choices (variant, row,
// combo item, highlight flag, paper-source key, output-destination flags). The tray dialog of
// the chosen variant starts on the image, takes one change and is cancelled; then the printer
// view draws with the image as its selection record against the sample model's own device-option
// table. The sample model data, the dialog templates and the view's bitmaps are loaded once.
// VLDRPROC.DLL itself is not loaded: its bitmaps are read from the build's view-bitmaps folder.
#include "caller_records.h"
#include "device_option_table.h"
#include "media_lists.h"
#include "model_data_loader.h"
#include "model_info.h"
#include "module_handles.h"
#include "printer_view.h"
#include "tray_setting_dialogs.h"
#include "vpd_file.h"

#include <plat/ui_resources.h>
#include <plat/ui_testing.h>
#include <win/file.h>
#include <win/sync.h>
#include <win/commctrl.h>
#include <win/gdi.h>
#include <win/module.h>
#include <win/text.h>
#include <win/user.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Setup {
  HMODULE templates = nullptr;
  HINSTANCE bitmaps = reinterpret_cast<HINSTANCE>(0x7500);
  HMODULE uimd = nullptr;
  DeviceOptionRecord* options = nullptr;
  std::vector<BYTE> defaults = std::vector<BYTE>(6676, 0);
};

std::u16string BinFile(const char16_t* name) {
  WCHAR self[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::u16string path(self, n);
  return path.substr(0, path.find_last_of(u"/\\") + 1) + name;
}

std::vector<BYTE> ReadWhole(const std::u16string& path) {
  std::vector<BYTE> bytes;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return bytes;
  BYTE chunk[65536];
  DWORD got = 0;
  while (ReadFile(f, chunk, sizeof chunk, &got, nullptr) && got) bytes.insert(bytes.end(), chunk, chunk + got);
  CloseHandle(f);
  return bytes;
}

// The shipped bitmaps of the build (bin/view-bitmaps/shipped/ID.bmp) for every id the view draws.
void RegisterViewBitmaps(HINSTANCE instance) {
  for (int id = 100; id < 900; ++id) {
    const std::vector<BYTE> bmp = ReadWhole(BinFile(u"view-bitmaps/shipped/") + win::Widen(std::to_string(id)) + u".bmp");
    if (!bmp.empty()) plat::ui::RegisterBitmapResource(instance, id, bmp.data(), bmp.size());
  }
}

const Setup& Once() {
  static const Setup setup = [] {
    Setup s;
    const std::u16string vpd = BinFile(u"VLDRPROC.VPD");
    Mdl_LoadModelDataFrom(vpd.c_str());
    if (!g_ModelInfo || !g_MediaLists) std::abort();
    s.templates = LoadLibraryW(BinFile(u"VLDRMODS.DLL").c_str());
    // The view's bitmaps as VLDRPROC.DLL holds them, under an instance of their own; the
    // dialogs, run with a null instance, find the user-interface module beside the program.
    RegisterViewBitmaps(s.bitmaps);
    // A reference held for the whole run: the dialogs load and free the module at each start
    // and end, and an instrumented module must stay mapped while the fuzzer counts its coverage.
    s.uimd = LoadLibraryW(BinFile(u"VLDRUIMD.DLL").c_str());
    if (!s.templates || !s.uimd) std::abort();
    Mod_SetDialogModule(s.templates);
    VpdFile* file = Vpd_OpenFile(vpd.c_str());
    s.options = file ? Opt_BuildDeviceOptionTable(file, nullptr, s.defaults.data()) : nullptr;
    if (file) Vpd_CloseFile(file);
    if (!s.options) std::abort();
    return s;
  }();
  return setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// The system's font configuration leaks a few bytes of its own when it is loaded (the dialogs'
// and the view's text load it once per process); that is the font library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// Loads the model and the modules and runs one input before fuzzing, so that what the font
// library keeps for the process (its configuration, the faces the dialogs and the view match)
// is made once, outside the inputs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Once();
  static const uint8_t none[1] = {0};
  LLVMFuzzerTestOneInput(none, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Setup& s = Once();
  test_callers::Caller caller = test_callers::MakeUi(1);
  BYTE* trays = Drv_GetTraySettings(caller.get());
  const size_t image = std::min<size_t>(size, kTraySettingsBytes);
  std::memcpy(trays, data, image);
  const uint8_t* rest = data + image;
  size_t left = size - image;
  auto take = [&]() -> uint8_t {
    if (!left) return 0;
    --left;
    return *rest++;
  };
  const DWORD variant = 1 + take() % 3;
  const int row = take() % 12, item = take() % 8;
  PrinterViewContext view{};
  view.highlight = take();
  std::memcpy(view.trayKey, rest, std::min(left, sizeof view.trayKey));
  const size_t keyBytes = std::min(left, sizeof view.trayKey);
  rest += keyBytes;
  left -= keyBytes;
  std::memcpy(view.outputFlags, rest, std::min(left, sizeof view.outputFlags));

  g_ModelInfo->Dlg_MediaType = variant;
  Mod_SetInstance(nullptr);
  HWND d = CreateDialogParamW(s.templates, MAKEINTRESOURCEW(Dlg_TrayTemplate(variant)), nullptr,
                              Dlg_TrayProcedure(variant), reinterpret_cast<LPARAM>(caller.get()));
  if (d) {
    LVITEMW state{};
    state.state = state.stateMask = LVIS_SELECTED;
    SendDlgItemMessageW(d, kTrayList, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    for (int combo : {1860, 1862, 1003, 1086}) plat::ui::testing::SelectCombo(d, combo, item);
    plat::ui::testing::Paint(d, nullptr, nullptr);
    plat::ui::testing::PressEscape(d);
    DestroyWindow(d);
  }

  Mod_SetInstance(s.bitmaps);
  view.options = s.options;
  view.selection = trays;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP picture = CreateBitmap(240, 210, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  const RECT area{0, 0, 240, 210};
  DrawPrinterView(dc, &area, &view);
  SelectObject(dc, old);
  DeleteObject(picture);
  DeleteDC(dc);
  Mod_SetInstance(nullptr);
  return 0;
}
