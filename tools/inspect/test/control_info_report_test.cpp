// The inspector's job-control report as the main job runs it: the first run against the sample
// printer stores the record and the interim form, a second run finds them current and leaves
// the same state; no deciphered value is printed.
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

fs::path BinDir() { return fs::path(std::getenv("VLDR_BIN_DIR") ? std::getenv("VLDR_BIN_DIR") : "."); }

std::string Read(const fs::path& p) {
  std::stringstream s;
  s << std::ifstream(p).rdbuf();
  return s.str();
}

TEST(ControlInfoReport, RefreshThenNothingChanges) {
  Scratch scratch;
  const std::string env = "VLDR_ROOT='" + (scratch / "state").string() + "' ";
  const std::string prn = env + "'" + (BinDir() / "vldrprn").string() + "' ";
  ASSERT_EQ(std::system((prn + "queue add TX-63 --driver TX-63Series --port IP_127.0.0.1 >/dev/null").c_str()), 0);
  const fs::path log = scratch / "calls.log";
  const std::string inspect = env + "VLDR_SYSTEM_DIR='" + (BinDir() / "system").string() + "' VLDR_SIBLING_LOG='" +
                              log.string() + "' VLDR_PRINTER='" + VLDR_TEST_SOURCE_DIR +
                              "/samples/printer/TX-63.printer' '" + (BinDir() / "vldrinspect").string() + "' '" +
                              BinDir().string() + "' --control-info ";
  const fs::path first = scratch / "first.txt", second = scratch / "second.txt";
  ASSERT_EQ(WEXITSTATUS(std::system((inspect + "TX-63 > '" + first.string() + "' 2>&1").c_str())), 0) << Read(first);
  ASSERT_EQ(WEXITSTATUS(std::system((inspect + "TX-63 > '" + second.string() + "' 2>&1").c_str())), 0);
  const std::string report = Read(first);
  for (const char* line : {"authentication setting: obtained, place code 4, renewal 20261231",
                           "ControlInfo: REG_BINARY, 54752 bytes", "UpdateCount: REG_DWORD, 4 bytes, 1",
                           "magic ZQCI, version 50.09, renewal 20261231, name \"CopyRoomBilling\", count 10",
                           "entry 8: type 8", "entry 1: key \"CostCentre\", type 1", "trailing text slot 48 bytes"})
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
  for (const char* secret : {"CC-0000", "Cost centre", "billed to"})
    EXPECT_EQ(report.find(secret), std::string::npos) << secret;
  EXPECT_EQ(Read(second), report);
  const std::string calls = Read(log);
  size_t asked = 0;
  for (size_t at = calls.find("call TSRAGetMiddleServerSetting"); at != std::string::npos;
       at = calls.find("call TSRAGetMiddleServerSetting", at + 1))
    ++asked;
  EXPECT_EQ(asked, 1u);
  EXPECT_EQ(WEXITSTATUS(std::system((inspect + "missing > /dev/null 2>&1").c_str())), 1);
}

}  // namespace
