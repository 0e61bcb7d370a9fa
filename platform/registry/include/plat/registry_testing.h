// Test control of the layer's stored state: a fresh, empty root folder for a scope, so that the
// registry's hives (and the spooler's queues kept in them) start empty and vanish afterwards.
#pragma once

#include <plat/testing.h>

#include <memory>
#include <string>

namespace plat::testing {

// How long a hive access waits on another connection's lock before it fails (the opening lock
// and the database's own); 0 restores the default of 15 s. Set per process, for tests of a
// stuck peer.
PLATAPI void SetRegistryBusyTimeout(int milliseconds);

class ScopedTempRoot {
 public:
  PLATAPI ScopedTempRoot();
  PLATAPI ~ScopedTempRoot();
  ScopedTempRoot(const ScopedTempRoot&) = delete;
  ScopedTempRoot& operator=(const ScopedTempRoot&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::unique_ptr<ScopedSetting> setting_;
};

}  // namespace plat::testing
