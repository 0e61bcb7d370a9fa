// Test controls of the platform layer. Only tests and hosts include this header.
#pragma once

#include <win/types.h>

#include <string>

namespace plat::testing {
// Overrides a setting (see plat/settings.h) for this process; an empty optional clears it.
PLATAPI void SetSetting(const std::string& name, const std::string& value);
PLATAPI void ClearSetting(const std::string& name);
// Makes the n-th global/local/virtual allocation from now on fail (1 = the next); 0 disables.
PLATAPI void FailAllocation(unsigned nth);
// Makes every allocation of at least `bytes` fail while set (0 disables).
PLATAPI void FailAllocationsFrom(uint32_t bytes);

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
