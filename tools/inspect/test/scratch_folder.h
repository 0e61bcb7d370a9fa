// A scratch folder of the inspector's tests, with "home" and "elsewhere" inside, removed when the
// test ends.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class Scratch {
 public:
  Scratch()
      : path_(std::filesystem::temp_directory_path() / ("vldrinspect-test-" + std::to_string(std::random_device{}()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_ / "home");
    std::filesystem::create_directories(path_ / "elsewhere");
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::filesystem::path operator/(const char* p) const { return path_ / p; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
