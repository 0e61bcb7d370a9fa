// vldrdlg: opens a colour-setting dialog of the built VLDRPROC.DLL as the driver's property sheet
// does (through VLDRUIMD.DLL's dialog, with VLDRPROC's DDProc_DlgProc) on an interface caller's
// context for a print queue, takes the queue's default into the dialog (its own Default button)
// and writes the dialog's picture as PNG.
//
//   vldrdlg [--queue NAME] [--dialog ID] [--mark CONTROL,...] [--drop COMBO] OUT.png
//
// VLDRPROC.DLL and VLDRUIMD.DLL are taken from the folder of this program. --mark names icon
// controls the user-interface module marks with its warning sign; --drop shows a combo box's
// list dropped open.
#include "caller_context.h"

#include <plat/settings.h>
#include <plat/testing.h>
#include <plat/ui_testing.h>
#include <win/module.h>
#include <win/spooler.h>
#include <win/text.h>
#include <win/user.h>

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
  std::fprintf(stderr, "usage: vldrdlg [--queue NAME] [--dialog ID] [--mark CONTROL,...] [--drop COMBO] OUT.png\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  DWORD dialogId = 2529;
  int drop = 0;
  std::string marked, out, queue;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--dialog" && i + 1 < argc) dialogId = static_cast<DWORD>(std::strtoul(argv[++i], nullptr, 10));
    else if (a == "--mark" && i + 1 < argc) marked = argv[++i];
    else if (a == "--queue" && i + 1 < argc) queue = argv[++i];
    else if (a == "--drop" && i + 1 < argc) drop = std::atoi(argv[++i]);
    else if (!a.empty() && a[0] != '-' && out.empty()) out = a;
    else return Usage();
  }
  if (out.empty()) return Usage();
  if (!marked.empty()) plat::testing::SetSetting("UIMD_MARKED", marked);

  const std::filesystem::path folder = std::filesystem::canonical("/proc/self/exe").parent_path();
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
