// What the scenario's [script] section makes of one call of a stand-in entry point: rows
//   row call=NAME [at=N] [result=R] [size=R] [count=N] [grow=N] [reply=W] [delay=MS] [detail=TEXT] [exit=CODE]
// apply to every call of NAME, or with `at` to its N-th call since the library was loaded; later
// rows override earlier ones field by field. `size` is the result of a list's size call and
// `result` that of its filling call (or of any other call); `count` the number of records the
// size call reports and `grow` how many more the filling call reports; `reply` the reply word the
// call leaves; `delay` a pause before answering; `detail` the error text it leaves behind;
// `exit` ends the process with that status at that call (after logging it).
#pragma once

#include "scenario.h"

#include <cstdint>
#include <optional>
#include <string>

namespace printer {

struct CallScript {
  std::optional<int32_t> result;
  std::optional<int32_t> size;
  std::optional<uint32_t> count;
  uint32_t grow = 0;
  std::optional<uint32_t> reply;
  uint32_t delayMs = 0;
  std::optional<std::string> detail;
  std::optional<int> exitCode;
};

// The script of the `n`-th call of `entry`; false with `error` set on a malformed row.
bool ScriptFor(const Scenario& scenario, const std::string& entry, uint32_t n, CallScript* out, std::string* error);

// Sleeps for the script's delay; ends the process when the script says so.
void RunDelayAndExit(const CallScript& script);

// The scenario the setting PRINTER names, read afresh (so that a test may rewrite it between
// calls); nullopt with `error` set when the setting is missing or the file is not well formed.
std::optional<Scenario> CurrentScenario(std::string* error);

}  // namespace printer
