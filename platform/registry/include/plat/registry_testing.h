// Test control of the layer's stored state: a fresh, empty root folder for a scope, so that the
// registry's hives (and the spooler's queues kept in them) start empty and vanish afterwards.
#pragma once

#include <plat/testing.h>

#include <memory>
#include <string>

namespace plat::testing {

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
