// Settings of the layer: test overrides first, then VLDR_<NAME> environment variables.
#include <plat/settings.h>
#include <plat/testing.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace {
// Guards the map in Overrides(). The static is built on the first call, so a static initialiser in
// another file can already use it.
std::mutex& OverrideLock() {
  static std::mutex m;
  return m;
}
std::map<std::string, std::string>& Overrides() {
  // The map lives on the heap and is never freed, so a destructor that runs at process exit can
  // still look a setting up.
  static std::map<std::string, std::string>& m = *new std::map<std::string, std::string>();
  return m;
}
}  // namespace

namespace plat {

std::optional<std::string> Setting(const std::string& name) {
  {
    std::lock_guard<std::mutex> g(OverrideLock());
    auto it = Overrides().find(name);
    if (it != Overrides().end()) return it->second;
  }
  const std::string var = "VLDR_" + name;
  // A variable that is set but empty counts as a setting; nullopt means it is not set at all.
  if (const char* v = std::getenv(var.c_str())) return std::string(v);
  return std::nullopt;
}

std::string SettingOr(const std::string& name, const std::string& fallback) {
  auto v = Setting(name);
  return v ? *v : fallback;
}

std::string RootFolder() {
  // An empty ROOT is returned as it stands, while an empty XDG_STATE_HOME or HOME falls through to
  // the next choice.
  if (auto v = Setting("ROOT")) return *v;
  if (const char* x = std::getenv("XDG_STATE_HOME"); x && *x) return std::string(x) + "/vldr";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/state/vldr";
  return "/tmp/vldr";
}

namespace testing {

void SetSetting(const std::string& name, const std::string& value) {
  std::lock_guard<std::mutex> g(OverrideLock());
  Overrides()[name] = value;
}

void ClearSetting(const std::string& name) {
  std::lock_guard<std::mutex> g(OverrideLock());
  Overrides().erase(name);
}

// Keeps a flag beside the old value, so the destructor can tell an empty override from none.
// Nested scopes for one name must end in reverse order.
ScopedSetting::ScopedSetting(std::string name, const std::string& value)
    : name_(std::move(name)), had_(false) {
  std::lock_guard<std::mutex> g(OverrideLock());
  auto it = Overrides().find(name_);
  if (it != Overrides().end()) {
    had_ = true;
    old_ = it->second;
  }
  Overrides()[name_] = value;
}

ScopedSetting::~ScopedSetting() {
  std::lock_guard<std::mutex> g(OverrideLock());
  if (had_)
    Overrides()[name_] = old_;
  else
    Overrides().erase(name_);
}

}  // namespace testing
}  // namespace plat
