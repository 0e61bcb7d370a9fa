// The inspector run as a person runs it: on the build's own folder it finds the resource modules
// and the sample model's sections; on a folder that holds only the library and its model data it
// finds no resource module, even with the stand-ins on the library search path and in the current
// directory.
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <random>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path BinDir() { return fs::path(std::getenv("VLDR_BIN_DIR") ? std::getenv("VLDR_BIN_DIR") : "."); }

struct InspectorRun {
  int status;
  std::string output;
};

InspectorRun Inspect(const fs::path& folder, const std::string& prefix, const fs::path& scratch) {
  std::string command = prefix + "'" + (BinDir() / "vldrinspect").string() + "' '" + folder.string() + "' > '" +
                        (scratch / "out.txt").string() + "' 2>&1";
  InspectorRun r{std::system(command.c_str()), {}};
  std::stringstream s;
  s << std::ifstream(scratch / "out.txt").rdbuf();
  r.output = s.str();
  return r;
}

TEST(Vldrinspect, ReportsTheBuildsOwnFolder) {
  Scratch scratch;
  InspectorRun r = Inspect(BinDir(), "", scratch.path());
  EXPECT_EQ(r.status, 0) << r.output;
  for (const char* line : {"VLDRMODS.DLL: loaded", "VLDRMODR.DLL: loaded", "580000 bytes", "section FeatureSetting",
                           "section MessageStr", "SetChildInfo: exported, returns 0", "memory released"}) {
    EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
  }
}

TEST(Vldrinspect, NeverSearchesForTheResourceModules) {
  Scratch scratch;
  for (const char* name : {"VLDRPROC.DLL", "VLDRPROC.VPD"}) fs::copy_file(BinDir() / name, scratch / "home" / name);
  for (const char* name : {"VLDRMODS.DLL", "VLDRMODR.DLL"}) fs::copy_file(BinDir() / name, scratch / "elsewhere" / name);
  const std::string elsewhere = (scratch / "elsewhere").string();
  InspectorRun r = Inspect(scratch / "home", "cd '" + elsewhere + "' && LD_LIBRARY_PATH='" + elsewhere + "' ", scratch.path());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("VLDRMODS.DLL: not loaded"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("VLDRMODR.DLL: not loaded"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("section MessageStr"), std::string::npos) << r.output;
}

}  // namespace
