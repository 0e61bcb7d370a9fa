// A folder holding the Bdc stand-in and its scenario, with the call log and the system folder
// set for the test's scope; the log is read back as events.
#pragma once

#include "call_log.h"
#include "vpd_fixture.h"

#include <plat/testing.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bdctest {

using vpdtest::BinDir;
using vpdtest::TempFolder;
using vpdtest::Wide;

class StandInFolder {
 public:
  // `library`: the file of the build copied in as VLDRBDCL.DLL (none when empty).
  explicit StandInFolder(const char* library = "VLDRBDCL.DLL");

  // Copies a module of the build into the folder under the name `as`.
  void Copy(const char* built, const char* as) const;
  // Writes the scenario the stand-in answers from.
  void Scenario(const std::string& text) const;
  std::vector<printer::LoggedEvent> Log() const;
  // The call events of one entry point.
  std::vector<printer::LoggedEvent> Calls(const std::string& entry) const;
  // Load or unload events of a library.
  size_t Count(const std::string& library, const std::string& event) const;

  const std::filesystem::path& path() const { return folder_.path(); }
  std::u16string folder() const { return Wide(folder_.path()); }

 private:
  TempFolder folder_;
  plat::testing::ScopedSetting printer_;
  plat::testing::ScopedSetting log_;
  plat::testing::ScopedSetting system_;
};

// A scenario of a device that answers every fixed query and lists a few records.
extern const char kPrinter[];

}  // namespace bdctest
