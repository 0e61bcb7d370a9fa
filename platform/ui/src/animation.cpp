// The animation control "SysAnimate32": it opens an AVI resource of a module and plays a range of
// its frames. The layer shows no frames; the control keeps what it was asked, which the tests and
// the tools read (plat/ui_testing.h).
#include "window_table.h"

#include <win/commctrl.h>
#include <win/error.h>
#include <plat/ui_testing.h>

#include <cstring>

namespace plat::ui {
namespace {

testing::AnimationRecord& StateOf(Window& w) {
  if (!w.controlData) w.controlData = std::make_shared<testing::AnimationRecord>();
  return *static_cast<testing::AnimationRecord*>(w.controlData.get());
}

}  // namespace

LRESULT WINAPI AnimateProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = Find(window);
  if (!w) return 0;
  testing::AnimationRecord& a = StateOf(*w);
  switch (message) {
    case ACM_OPENW: {
      // wParam: the module holding the resource (null: the control's own instance); lParam: its
      // id, or null to close. Paths of AVI files are not opened.
      const auto name = reinterpret_cast<LPCWSTR>(lParam);
      a = testing::AnimationRecord{};
      if (!name) return TRUE;
      if (!IS_INTRESOURCE(name)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
      }
      HINSTANCE module = wParam ? reinterpret_cast<HINSTANCE>(wParam) : w->instance;
      const int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
      const std::optional<AnimationFrames> found = FindAnimationResource(module, id);
      if (!found) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return FALSE;
      }
      a.module = module;
      a.resource = id;
      a.frames = found->frames;
      a.opened = true;
      return TRUE;
    }
    case ACM_PLAY:
      if (!a.opened) return FALSE;
      a.repeat = static_cast<int>(wParam);
      a.from = LOWORD(static_cast<DWORD>(lParam));
      a.to = HIWORD(static_cast<DWORD>(lParam));
      a.playing = true;
      ++a.plays;
      return TRUE;
    case ACM_STOP:
      a.playing = false;
      return TRUE;
    case ACM_ISPLAYING: return a.playing ? TRUE : FALSE;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace plat::ui

namespace plat::ui::testing {
std::vector<BYTE> AviFile(DWORD frames, DWORD width, DWORD height) {
  std::vector<BYTE> f(12 + 12 + 8 + 56, 0);
  auto tag = [&](size_t at, const char* fourcc) { std::memcpy(&f[at], fourcc, 4); };
  auto put = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  tag(0, "RIFF");
  put(4, static_cast<uint32_t>(f.size() - 8));
  tag(8, "AVI ");
  tag(12, "LIST");
  put(16, 4 + 8 + 56);
  tag(20, "hdrl");
  tag(24, "avih");
  put(28, 56);
  put(32 + 16, frames);   // dwTotalFrames
  put(32 + 32, width);    // dwWidth
  put(32 + 36, height);   // dwHeight
  return f;
}

AnimationRecord Animation(HWND control) {
  auto w = Find(control);
  if (!w || w->className != u"SYSANIMATE32" || !w->controlData) return {};
  AnimationRecord r;
  if (!RunOnThread(w->thread, [&] { r = *static_cast<AnimationRecord*>(w->controlData.get()); }))
    r = *static_cast<AnimationRecord*>(w->controlData.get());
  return r;
}
}  // namespace plat::ui::testing
