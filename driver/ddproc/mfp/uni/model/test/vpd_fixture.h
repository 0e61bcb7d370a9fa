// Test fixtures of model data: compiles a model description with the built vpdc into a file of
// a fresh temporary folder, and opens it on either read path of the reader.
#pragma once

#include "vpd_file.h"

#include <win/sync.h>
#include <win/text.h>
#include <plat/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vpdtest {

// A temporary folder removed at the end of the test.
class TempFolder {
 public:
  TempFolder() {
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("vldr-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::filesystem::path BinDir() {
  const char* bin = std::getenv("VLDR_BIN_DIR");
  return bin ? std::filesystem::path(bin) : std::filesystem::path();
}

// Compiles `description` with vpdc into `folder`/`name`; fails the test on a compiler error.
inline std::filesystem::path CompileModel(const TempFolder& folder, const std::string& description,
                                          const std::string& name = "VLDRPROC.VPD") {
  std::filesystem::path source = folder.path() / (name + ".txt");
  std::filesystem::path output = folder.path() / name;
  std::ofstream(source, std::ios::binary) << description;
  std::string command = "'" + (BinDir() / "vpdc").string() + "' '" + source.string() + "' -o '" +
                        output.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << "vpdc failed on:\n" << description;
  return output;
}

inline std::u16string Wide(const std::filesystem::path& p) { return win::Utf8ToUtf16(p.string()); }

enum class ReadPath { Image, Handle };

inline const char* ReadPathName(ReadPath p) { return p == ReadPath::Image ? "Image" : "Handle"; }

// Opens a model-data file on the chosen path: the whole image, or through the handle because
// the image could not be allocated (the second allocation of opening is the image).
inline VpdFile* OpenOn(ReadPath path, const std::filesystem::path& file) {
  if (path == ReadPath::Handle) plat::testing::FailAllocation(2);
  VpdFile* f = Vpd_OpenFile(Wide(file).c_str());
  plat::testing::FailAllocation(0);
  if (f) {
    EXPECT_EQ(f->image == nullptr, path == ReadPath::Handle);
  }
  return f;
}

}  // namespace vpdtest
