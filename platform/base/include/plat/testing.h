// Test controls of the platform layer. Only tests and hosts include this header.
#pragma once

#include <win/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace plat::testing {
// Runs a command through the shell and answers what it printed on standard output; *status is
// the shell's exit status as pclose gives it, -1 when the command could not be started.
inline std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) {
    *status = -1;
    return out;
  }
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
  *status = pclose(p);
  return out;
}

// Overrides a setting (see plat/settings.h) for this process; an empty optional clears it.
PLATAPI void SetSetting(const std::string& name, const std::string& value);
PLATAPI void ClearSetting(const std::string& name);
// Makes the n-th global/local/virtual allocation from now on fail (1 = the next); 0 disables.
PLATAPI void FailAllocation(unsigned nth);
// Makes every allocation of at least `bytes` fail while set (0 disables).
PLATAPI void FailAllocationsFrom(uint32_t bytes);

// Hides an export name from GetProcAddress in every module (hidden = false shows it again), so
// that callers' paths for a module that lacks one of its functions can be tested.
PLATAPI void HideExport(const std::string& name, bool hidden = true);

// Calls recorded by the stand-ins of sibling modules ("Name(arg, arg)"), kept by the process so
// that they outlive a module that has been unloaded.
PLATAPI void RecordModuleCall(const std::string& call);
PLATAPI std::vector<std::string> ModuleCalls();
PLATAPI void ClearModuleCalls();

// Sets a setting for a scope and restores the previous state.
class ScopedSetting {
 public:
  PLATAPI ScopedSetting(std::string name, const std::string& value);
  PLATAPI ~ScopedSetting();
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;

 private:
  std::string name_;
  bool had_;
  std::string old_;
};
}  // namespace plat::testing
