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
#include <optional>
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
  // The largest block start-up holds is the message buffer: 1000 slots of 290 UTF-16 units.
  for (const char* line : {"VLDRMODS.DLL: loaded", "VLDRMODR.DLL: loaded", "the largest 580000 bytes", "section FeatureSetting",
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

// Model data that is absent or damaged: the library still attaches (on its built-in defaults),
// and the inspector says the model data is unusable and why, and exits non-zero.
TEST(Vldrinspect, UnusableModelDataIsReportedNotSummarised) {
  std::string valid;
  {
    std::stringstream s;
    s << std::ifstream(BinDir() / "VLDRPROC.VPD", std::ios::binary).rdbuf();
    valid = s.str();
  }
  std::string farDirectory = valid;
  farDirectory[4] = farDirectory[5] = farDirectory[6] = farDirectory[7] = '\x7F';
  std::string badName = valid;
  for (int i = 8; i < 40; ++i) badName[i] = '\x01';
  const struct {
    const char* what;
    std::optional<std::string> vpd;
    const char* reason;
  } cases[] = {
      {"absent", std::nullopt, "it is absent"},
      {"empty", std::string(), "it has no header"},
      {"directory past the end", farDirectory, "its directory ends outside the file"},
      {"a section name that is no text", badName, "the directory entry at offset 8 names no section"},
  };
  for (const auto& c : cases) {
    Scratch scratch;
    fs::copy_file(BinDir() / "VLDRPROC.DLL", scratch / "home" / "VLDRPROC.DLL");
    if (c.vpd) std::ofstream(scratch / "home" / "VLDRPROC.VPD", std::ios::binary) << *c.vpd;
    InspectorRun r = Inspect(scratch / "home", "", scratch.path());
    EXPECT_NE(r.status, 0) << c.what << "\n" << r.output;
    EXPECT_NE(r.output.find("attached"), std::string::npos) << c.what << "\n" << r.output;
    EXPECT_NE(r.output.find(std::string("the model data is unusable (") + c.reason), std::string::npos)
        << c.what << "\n" << r.output;
    EXPECT_EQ(r.output.find("switches on:"), std::string::npos) << c.what << "\n" << r.output;
  }
}

}  // namespace
