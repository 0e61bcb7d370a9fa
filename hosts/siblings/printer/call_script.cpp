// Per-call scripts of the stand-ins.
#include "call_script.h"

#include <win/sync.h>

#include <plat/settings.h>

#include <cstdlib>

namespace printer {
namespace {

// An absent field succeeds and leaves `out` untouched, so callers preset a default or check for
// the field first.
bool Number(const Scenario& s, const Row& row, const char* name, int64_t min, int64_t max, int64_t* out,
            std::string* error) {
  const std::string* text = row.Find(name);
  if (!text) return true;
  auto n = ParseNumber(*text);
  if (!n || *n < min || *n > max) {
    *error = s.Where(row) + ": field \"" + name + "\" is not a number in range";
    return false;
  }
  *out = *n;
  return true;
}

}  // namespace

// Builds the script for the `n`th call of `entry`. Matching rows are applied in order, and a later
// row replaces only the fields it names: with result=5 for every call followed by at=3 result=7,
// the third call gets 7 and the others 5. In the reverse order the general row would win. On
// failure `out` may already hold fields from earlier rows.
bool ScriptFor(const Scenario& scenario, const std::string& entry, uint32_t n, CallScript* out, std::string* error) {
  *out = CallScript{};
  const Section* section = scenario.Find("script");
  if (!section) return true;
  for (const Row& row : section->rows) {
    const std::string* call = row.Find("call");
    if (!call) {
      *error = scenario.Where(row) + ": a script row names its call";
      return false;
    }
    if (*call != entry) continue;
    int64_t at = 0, v = 0;
    if (!Number(scenario, row, "at", 1, UINT32_MAX, &at, error)) return false;
    // An explicit "at" is at least 1, so 0 means the row has none and applies to every call.
    if (at != 0 && at != n) continue;
    auto take = [&](const char* name, int64_t min, int64_t max, auto apply) {
      // Keeps what an earlier row set, rather than overwriting it with a stale `v`.
      if (!row.Find(name)) return true;
      if (!Number(scenario, row, name, min, max, &v, error)) return false;
      apply(v);
      return true;
    };
    if (!take("result", INT32_MIN, INT32_MAX, [&](int64_t x) { out->result = static_cast<int32_t>(x); }) ||
        !take("size", INT32_MIN, INT32_MAX, [&](int64_t x) { out->size = static_cast<int32_t>(x); }) ||
        !take("count", 0, UINT32_MAX, [&](int64_t x) { out->count = static_cast<uint32_t>(x); }) ||
        !take("grow", 0, 1u << 20, [&](int64_t x) { out->grow = static_cast<uint32_t>(x); }) ||
        !take("reply", 0, UINT32_MAX, [&](int64_t x) { out->reply = static_cast<uint32_t>(x); }) ||
        !take("delay", 0, 60000, [&](int64_t x) { out->delayMs = static_cast<uint32_t>(x); }) ||
        !take("exit", 0, 255, [&](int64_t x) { out->exitCode = static_cast<int>(x); }))
      return false;
    if (const std::string* detail = row.Find("detail")) out->detail = *detail;
  }
  return true;
}

void RunDelayAndExit(const CallScript& script) {
  // Through the layer's Sleep: under a test's virtual clock the reply comes "later" at once, and
  // what the test set for that time runs meanwhile.
  if (script.delayMs) Sleep(static_cast<DWORD>(script.delayMs));
  // Tests whether an exit code was given, not its value, so exit 0 also ends the process. This
  // comes after the delay, and _Exit runs no static destructors or atexit handlers.
  if (script.exitCode) std::_Exit(*script.exitCode);
}

// Loads the scenario afresh at each call; an empty setting counts as a missing one.
std::optional<Scenario> CurrentScenario(std::string* error) {
  std::optional<std::string> path = plat::Setting("PRINTER");
  if (!path || path->empty()) {
    *error = "no printer scenario (setting PRINTER)";
    return std::nullopt;
  }
  return Scenario::Load(*path, error);
}

}  // namespace printer
