// vldrdlg: opens a dialog of the built VLDRPROC.DLL as the driver's property sheet does (through
// VLDRUIMD.DLL's dialog, with VLDRPROC's DDProc_DlgProc) on an interface caller's context for a
// print queue and writes the dialog's picture as PNG; or draws VLDRPROC's printer view.
//
//   vldrdlg [--queue NAME] [--dialog ID] [--mark CONTROL,...] [--drop COMBO] OUT.png
//   vldrdlg --dialog 156 [--queue NAME] [--row N] [--custom NAME] OUT.png
//   vldrdlg --printer-view [--option NAME=INDEX,...] [--source KEY] [--flag OFFSET,...] OUT.png
//
// VLDRPROC.DLL, VLDRPROC.VPD and VLDRUIMD.DLL are taken from the folder of this program.
// A colour-setting dialog takes the queue's default (its own Default button); --mark names icon
// controls the user-interface module marks with its warning sign; --drop shows a combo box's
// list dropped open. Dialog 156 is the tray page: its button opens the model's tray-setting
// dialog on the model's default tray settings, with row N selected and, with --custom, custom
// medium 1 named NAME (on plain paper) and chosen for the first tray; the picture is of the tray
// dialog. The printer view is drawn with the device options of the model data (their defaults,
// changed by --option to the item at INDEX), the paper source KEY and the output-destination
// flags at the context offsets given, highlighted.
#include "caller_context.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "vpd_file.h"

#include <plat/gdi_testing.h>
#include <plat/settings.h>
#include <plat/testing.h>
#include <plat/ui_testing.h>
#include <win/module.h>
#include <win/spooler.h>
#include <win/text.h>
#include <win/commctrl.h>
#include <win/gdi.h>
#include <win/user.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using OpenFn = INT_PTR(WINAPI*)(DWORD, FARPROC, HWND, LPARAM, BOOL);

void Put32(BYTE* p, size_t at, DWORD v) { std::memcpy(p + at, &v, 4); }
DWORD Address(const void* p) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(p)); }

int Usage() {
  std::fprintf(stderr,
               "usage: vldrdlg [--queue NAME] [--dialog ID] [--mark CONTROL,...] [--drop COMBO] OUT.png\n"
               "       vldrdlg --dialog 156 [--queue NAME] [--row N] [--custom NAME] OUT.png\n"
               "       vldrdlg --printer-view [--option NAME=INDEX,...] [--source KEY] [--flag OFFSET,...] OUT.png\n");
  return 2;
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    const size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

// The caller's printer-view context: packed, the table and selection pointers at 1 and 5, the
// paper-source key at 9, the output-destination flags from 49 to 184.
constexpr size_t kViewContextSize = 185, kViewTrayKey = 9, kViewFlagsFirst = 49, kViewFlagsLast = 181;

int DrawView(const std::filesystem::path& folder, const std::string& options, const std::string& source,
             const std::string& flags, const std::string& out) {
  HMODULE proc = LoadLibraryW(win::Utf8ToUtf16((folder / "VLDRPROC.DLL").string()).c_str());
  using DrawFn = void(WINAPI*)(HDC, const RECT*, const BYTE*);
  auto draw = proc ? win::GetProc<DrawFn>(proc, "DrawPrinterView") : nullptr;
  VpdFile* file = Vpd_OpenFile(win::Utf8ToUtf16((folder / "VLDRPROC.VPD").string()).c_str());
  if (!draw || !file) {
    std::fprintf(stderr, "vldrdlg: VLDRPROC.DLL or VLDRPROC.VPD did not load from %s\n", folder.c_str());
    if (file) Vpd_CloseFile(file);
    if (proc) FreeLibrary(proc);
    return 1;
  }
  // The caller's own option table and selections, as the driver's modules build them.
  std::vector<BYTE> selection(kDeviceSettingsSize, 0);
  DeviceOptionRecord* table = Opt_BuildDeviceOptionTable(file, nullptr, selection.data());
  Vpd_CloseFile(file);
  if (!table) {
    std::fprintf(stderr, "vldrdlg: the model data has no device options\n");
    FreeLibrary(proc);
    return 1;
  }
  int status = 0;
  for (const std::string& entry : Split(options)) {
    const size_t eq = entry.find('=');
    size_t i = 0;
    while (table[i].name[0] && (eq == std::string::npos || entry.compare(0, eq, table[i].name) != 0)) ++i;
    if (eq == std::string::npos || !table[i].name[0] || i >= dset::kOptionSlotMax) {
      std::fprintf(stderr, "vldrdlg: no device option %s\n", entry.c_str());
      status = 2;
      break;
    }
    Put32(selection.data(), dset::kOptionSlots + 4 * i, static_cast<DWORD>(std::strtoul(entry.c_str() + eq + 1, nullptr, 10)));
  }
  std::vector<BYTE> context(kViewContextSize, 0);
  context[0] = 1;
  const DWORD tableAddress = Address(table), selectionAddress = Address(selection.data());
  std::memcpy(&context[1], &tableAddress, 4);
  std::memcpy(&context[5], &selectionAddress, 4);
  std::memcpy(&context[kViewTrayKey], source.data(), std::min<size_t>(source.size(), 40));
  for (const std::string& f : Split(flags)) {
    const unsigned long offset = std::strtoul(f.c_str(), nullptr, 10);
    if (offset < kViewFlagsFirst || offset > kViewFlagsLast || (offset - kViewFlagsFirst) % 4) {
      std::fprintf(stderr, "vldrdlg: no output-destination flag at %s\n", f.c_str());
      status = 2;
      break;
    }
    Put32(context.data(), offset, 1);
  }
  if (status == 0) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP picture = CreateBitmap(260, 220, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, picture);
    const RECT area{0, 0, 260, 220};
    draw(dc, &area, context.data());
    SelectObject(dc, old);
    if (!plat::gdi::testing::WritePng(picture, out)) {
      std::fprintf(stderr, "vldrdlg: could not write %s\n", out.c_str());
      status = 1;
    } else {
      std::printf("%s\n", out.c_str());
    }
    DeleteObject(picture);
    DeleteDC(dc);
  }
  Opt_FreeDeviceOptionTable(table);
  FreeLibrary(proc);
  return status;
}

constexpr DWORD kTrayPage = 156;

// The tray page, its button, and the tray dialog it opens, scripted: the row selected, the
// picture written, OK.
int TrayDialog(HMODULE proc, HMODULE uimd, FARPROC entry, BYTE* context, BYTE* trays, int row, const std::string& custom,
               const std::string& out) {
  using ResetFn = int(WINAPI*)(BYTE*, void*, void*);
  using OpenPageFn = HWND(WINAPI*)(FARPROC, HWND, LPARAM);
  auto reset = win::GetProc<ResetFn>(proc, "Prc_ResetDevDMode");
  auto openPage = win::GetProc<OpenPageFn>(uimd, "UimdTest_OpenTrayPage");
  if (!reset || !openPage) return 1;
  std::vector<BYTE> device(kDeviceDevmodeSize, 0);
  reset(device.data(), nullptr, nullptr);
  std::memcpy(trays, device.data() + offsetof(DeviceDevmode, settings), kDeviceSettingsSize);
  // The caller's trays: portrait paper, tray 3 landscape.
  for (unsigned k = 0; k < dset::kTrayRecordCount; ++k) {
    const WORD orientation = k == 2 ? 2 : 1;
    std::memcpy(trays + dset::kTrayRecordSize * k + 38, &orientation, 2);
  }
  if (!custom.empty()) {
    const std::u16string name = win::Utf8ToUtf16(custom);
    BYTE* slot = trays + dset::kCustomMediaAt + dset::kCustomMediaSize;  // custom medium 1
    std::memcpy(slot, name.data(), std::min<size_t>(name.size(), dset::kCustomMediaNameChars - 1) * 2);
    const WORD plain = 1, medium = 1002;
    std::memcpy(slot + dset::kCustomMediaBaseAt, &plain, 2);
    std::memcpy(trays + dset::tray::kMediaType.offset, &medium, 2);
  }
  bool written = false;
  plat::ui::testing::ScriptNextDialog({[&](HWND dialog) {
                                         LVITEMW state{};
                                         state.state = state.stateMask = LVIS_SELECTED;
                                         SendDlgItemMessageW(dialog, 1844, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                                                             reinterpret_cast<LPARAM>(&state));
                                         ShowWindow(dialog, SW_SHOW);
                                         written = plat::ui::testing::Snapshot(dialog, out);
                                       },
                                       [](HWND dialog) { plat::ui::testing::Click(dialog, IDOK); }});
  HWND page = openPage(entry, nullptr, reinterpret_cast<LPARAM>(context));
  if (!page) {
    std::fprintf(stderr, "vldrdlg: the tray page did not open\n");
    return 1;
  }
  plat::ui::testing::Click(page, 1847);
  DestroyWindow(page);
  if (!written) {
    std::fprintf(stderr, "vldrdlg: the tray dialog did not open or %s could not be written\n", out.c_str());
    return 1;
  }
  std::printf("%s\n", out.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  DWORD dialogId = 2529;
  bool view = false;
  int row = 0, drop = 0;
  std::string marked, out, queue, options, source, flags, custom;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--dialog" && i + 1 < argc) dialogId = static_cast<DWORD>(std::strtoul(argv[++i], nullptr, 10));
    else if (a == "--printer-view") view = true;
    else if (a == "--option" && i + 1 < argc) options = argv[++i];
    else if (a == "--source" && i + 1 < argc) source = argv[++i];
    else if (a == "--flag" && i + 1 < argc) flags = argv[++i];
    else if (a == "--row" && i + 1 < argc) row = std::atoi(argv[++i]);
    else if (a == "--custom" && i + 1 < argc) custom = argv[++i];
    else if (a == "--mark" && i + 1 < argc) marked = argv[++i];
    else if (a == "--queue" && i + 1 < argc) queue = argv[++i];
    else if (a == "--drop" && i + 1 < argc) drop = std::atoi(argv[++i]);
    else if (!a.empty() && a[0] != '-' && out.empty()) out = a;
    else return Usage();
  }
  if (out.empty()) return Usage();
  if (!marked.empty()) plat::testing::SetSetting("UIMD_MARKED", marked);

  const std::filesystem::path folder = std::filesystem::canonical("/proc/self/exe").parent_path();
  if (view) return DrawView(folder, options, source, flags, out);
  HMODULE proc = LoadLibraryW(win::Utf8ToUtf16((folder / "VLDRPROC.DLL").string()).c_str());
  HMODULE uimd = LoadLibraryW(win::Utf8ToUtf16((folder / "VLDRUIMD.DLL").string()).c_str());
  FARPROC entry = proc ? GetProcAddress(proc, "DDProc_DlgProc") : nullptr;
  auto open = uimd ? win::GetProc<OpenFn>(uimd, "UimdTest_OpenColorDialog") : nullptr;
  if (!entry || !open) {
    std::fprintf(stderr, "vldrdlg: VLDRPROC.DLL or VLDRUIMD.DLL did not load from %s\n", folder.c_str());
    return 1;
  }

  HANDLE printer = nullptr;
  if (!queue.empty() && !OpenPrinterW(win::Utf8ToUtf16(queue).c_str(), &printer, nullptr)) {
    std::fprintf(stderr, "vldrdlg: no print queue %s\n", queue.c_str());
    return 1;
  }

  // The interface caller: its context, its block and the record that holds its working DEVMODE.
  std::vector<BYTE> context(64, 0), block(ctx::ui::kDeviceInfo + 1305, 0), record(ctx::ui::kTraysInRecord + 6676, 0);
  Put32(context.data(), ctx::kBlockPointer, Address(block.data()));
  Put32(block.data(), ctx::ui::kChangeAllowed, 1);
  Put32(block.data(), ctx::ui::kPrinterHandle, printer ? Address(printer) : 0xFFFFFFFFu);
  Put32(block.data(), ctx::ui::kDevmodeRecord, Address(record.data()));

  if (dialogId == kTrayPage) {
    const int status = TrayDialog(proc, uimd, entry, context.data(), record.data() + ctx::ui::kTraysInRecord, row, custom, out);
    FreeLibrary(uimd);
    FreeLibrary(proc);
    if (printer) ClosePrinter(printer);
    return status;
  }

  HWND dialog = reinterpret_cast<HWND>(open(dialogId, entry, nullptr, reinterpret_cast<LPARAM>(context.data()), FALSE));
  if (!dialog) {
    std::fprintf(stderr, "vldrdlg: dialog %u did not open\n", dialogId);
    return 1;
  }
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1032, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1032)));
  if (drop) SendDlgItemMessageW(dialog, drop, CB_SHOWDROPDOWN, TRUE, 0);
  ShowWindow(dialog, SW_SHOW);
  const bool written = plat::ui::testing::Snapshot(dialog, out);
  DestroyWindow(dialog);
  FreeLibrary(uimd);
  FreeLibrary(proc);
  if (printer) ClosePrinter(printer);
  if (!written) {
    std::fprintf(stderr, "vldrdlg: could not write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s\n", out.c_str());
  return 0;
}
