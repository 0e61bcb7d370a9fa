// A temporary root folder for the layer's state, set for the scope of a test.
#pragma once

#include <plat/testing.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace vldr_test {

class TempRoot {
 public:
  TempRoot() {
    char tmpl[] = "/tmp/vldr-root-XXXXXX";
    path_ = ::mkdtemp(tmpl);
    setting_ = std::make_unique<plat::testing::ScopedSetting>("ROOT", path_);
  }
  ~TempRoot() {
    setting_.reset();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::unique_ptr<plat::testing::ScopedSetting> setting_;
};

}  // namespace vldr_test
