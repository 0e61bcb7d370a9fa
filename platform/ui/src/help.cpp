// Help calls, recorded with their arguments; the pairs of a help map are copied at the call (the
// caller's table may be gone when a test reads the record).
#include <win/help.h>
#include <plat/ui_testing.h>

#include <mutex>

namespace plat::ui {
namespace {
std::mutex g_lock;
std::vector<testing::HelpCall>& g_calls = *new std::vector<testing::HelpCall>();
constexpr size_t kMaxPairs = 4096;  // a map longer than this is cut

void Record(bool html, HWND window, LPCWSTR file, UINT command, ULONG_PTR data) {
  testing::HelpCall call{html, window, file ? file : u"", command, data, {}};
  if (!html && (command == HELP_WM_HELP || command == HELP_CONTEXTMENU) && data) {
    const DWORD* pairs = reinterpret_cast<const DWORD*>(data);
    for (size_t i = 0; i < kMaxPairs; ++i) {
      call.map.push_back(pairs[2 * i]);
      call.map.push_back(pairs[2 * i + 1]);
      if (pairs[2 * i] == 0 && pairs[2 * i + 1] == 0) break;
    }
  }
  std::lock_guard<std::mutex> g(g_lock);
  g_calls.push_back(std::move(call));
}
}  // namespace
}  // namespace plat::ui

BOOL WINAPI WinHelpW(HWND window, LPCWSTR file, UINT command, ULONG_PTR data) {
  plat::ui::Record(false, window, file, command, data);
  return TRUE;
}

HWND WINAPI HtmlHelpW(HWND window, LPCWSTR file, UINT command, DWORD_PTR data) {
  plat::ui::Record(true, window, file, command, data);
  return nullptr;  // no help window is shown
}

namespace plat::ui::testing {
std::vector<HelpCall> HelpCalls() {
  std::lock_guard<std::mutex> g(g_lock);
  return g_calls;
}
void ClearHelpCalls() {
  std::lock_guard<std::mutex> g(g_lock);
  g_calls.clear();
}
}  // namespace plat::ui::testing
