// GDI+ sessions: tokens handed out by start-up and ended by shut-down, with the settable start-up
// failure for tests and hosts.
#include <plat/gdiplus.h>
#include <plat/settings.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>

namespace {
std::mutex g_lock;
std::set<ULONG_PTR>& Tokens() {
  static std::set<ULONG_PTR>& tokens = *new std::set<ULONG_PTR>();
  return tokens;
}
ULONG_PTR g_nextToken = 0x6D10;
std::atomic<int> g_forcedFailure{Gdiplus::Ok};

Gdiplus::Status ConfiguredFailure() {
  if (int forced = g_forcedFailure.load()) return static_cast<Gdiplus::Status>(forced);
  auto setting = plat::Setting("GDIPLUS_STARTUP");
  if (!setting) return Gdiplus::Ok;
  return static_cast<Gdiplus::Status>(std::atoi(setting->c_str()));
}
}  // namespace

namespace Gdiplus {
extern "C" Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                                        GdiplusStartupOutput* output) {
  if (!token || !input) return InvalidParameter;
  *token = 0;
  if (input->GdiplusVersion < 1 || input->GdiplusVersion > 3) return UnsupportedGdiplusVersion;
  if (input->SuppressBackgroundThread && !output) return InvalidParameter;
  if (Status failure = ConfiguredFailure(); failure != Ok) return failure;
  if (output) {
    output->NotificationHook = nullptr;
    output->NotificationUnhook = nullptr;
  }
  std::lock_guard<std::mutex> g(g_lock);
  ULONG_PTR t = g_nextToken;
  g_nextToken += 4;
  Tokens().insert(t);
  *token = t;
  return Ok;
}

extern "C" void WINAPI GdiplusShutdown(ULONG_PTR token) {
  std::lock_guard<std::mutex> g(g_lock);
  Tokens().erase(token);
}
}  // namespace Gdiplus

namespace plat {
int GdiplusSessionCount() {
  std::lock_guard<std::mutex> g(g_lock);
  return static_cast<int>(Tokens().size());
}
}  // namespace plat

namespace plat::testing {
void SetGdiplusStartupFailure(Gdiplus::Status status) { g_forcedFailure.store(status); }
}  // namespace plat::testing
