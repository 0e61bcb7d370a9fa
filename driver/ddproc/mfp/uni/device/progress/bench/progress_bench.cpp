// The progress window's processor cost: shows the window (the built VLDRMODS.DLL and VLDRMODR.DLL
// resources) for a given time while the calling thread waits, as a back end does while the device
// talks, and reports the window thread's processor time against the wall time of the run.
//
//   progress_bench BIN_DIR [MILLISECONDS]
#include "progress/progress_window.h"

#include "message_buffer.h"
#include "module_handles.h"

#include <win/memory.h>
#include <win/module.h>
#include <win/sync.h>
#include <win/text.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
uint64_t Ticks(const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: progress_bench BIN_DIR [MILLISECONDS]\n");
    return 2;
  }
  const std::string bin = argv[1];
  const DWORD shown = argc > 2 ? static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)) : 2000;
  HMODULE dialogs = LoadLibraryW(win::Widen(bin + "/VLDRMODS.DLL").c_str());
  HMODULE animations = LoadLibraryW(win::Widen(bin + "/VLDRMODR.DLL").c_str());
  if (!dialogs || !animations) {
    std::fprintf(stderr, "progress_bench: VLDRMODS.DLL or VLDRMODR.DLL not found in %s\n", bin.c_str());
    return 1;
  }
  Mod_SetDialogModule(dialogs);
  Mod_SetAnimationModule(animations);
  if (!Msg_AllocBuffer()) return 1;
  auto* texts = static_cast<char16_t*>(GlobalLock(Msg_GetBuffer()));
  win::StrCopy(texts + 543 * kMessageSlotLength, kMessageSlotLength, u"Reading the settings of the printer.");
  GlobalUnlock(Msg_GetBuffer());

  ProgressWindow window(nullptr, 543, 11141);
  const DWORD begun = GetTickCount();
  window.Start(nullptr);
  if (!window.Dialog()) {
    std::fprintf(stderr, "progress_bench: the window was not shown\n");
    return 1;
  }
  Sleep(shown);
  FILETIME c, e, k, u;
  GetThreadTimes(window.WindowThread(), &c, &e, &k, &u);
  const DWORD wall = GetTickCount() - begun;
  window.Stop();
  const double cpuMs = static_cast<double>(Ticks(k) + Ticks(u)) / 10000.0;
  std::printf("window thread: %.3f ms of processor time in %u ms shown (%.3f %%; goal under 2 %%)\n", cpuMs,
              static_cast<unsigned>(wall), 100.0 * cpuMs / wall);
  Msg_FreeBuffer();
  FreeLibrary(animations);
  FreeLibrary(dialogs);
  return cpuMs / wall < 0.02 ? 0 : 3;
}
