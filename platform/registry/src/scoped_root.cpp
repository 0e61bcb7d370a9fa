// A temporary root folder for tests.
#include <plat/registry_testing.h>

#include <cstdlib>
#include <filesystem>

namespace plat::testing {

ScopedTempRoot::ScopedTempRoot() {
  // mkdtemp writes the finished name into this array, so it must be writable.
  char tmpl[] = "/tmp/vldr-root-XXXXXX";
  if (const char* made = ::mkdtemp(tmpl)) path_ = made;
  setting_ = std::make_unique<ScopedSetting>("ROOT", path_);
}

ScopedTempRoot::~ScopedTempRoot() {
  // The setting goes first, while the folder it names still exists.
  setting_.reset();
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace plat::testing
