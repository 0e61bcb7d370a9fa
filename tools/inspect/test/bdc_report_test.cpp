// The inspector's Bdc report as the main job runs it: the sample printer's blocks decoded, the
// wake-up request, and the stand-in's log of those calls; and what a folder without the Bdc
// library reports.
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

fs::path BinDir() { return fs::path(std::getenv("VLDR_BIN_DIR") ? std::getenv("VLDR_BIN_DIR") : "."); }

struct ReportRun {
  int status;
  std::string output;
};

const std::string kSamplePrinter = std::string(VLDR_TEST_SOURCE_DIR) + "/samples/printer/TX-63.printer";

ReportRun Report(const fs::path& folder, const fs::path& scratch, const std::string& printer = kSamplePrinter,
                 const std::string& prefix = "") {
  const fs::path log = scratch / "calls.log";
  std::string command = prefix + "VLDR_SYSTEM_DIR='" + (BinDir() / "system").string() + "' VLDR_PRINTER='" + printer +
                        "' VLDR_SIBLING_LOG='" +
                        log.string() + "' '" + (BinDir() / "vldrinspect").string() + "' '" + folder.string() +
                        "' --bdc 127.0.0.1 > '" + (scratch / "out.txt").string() + "' 2>&1";
  ReportRun r{std::system(command.c_str()), {}};
  std::stringstream s;
  s << std::ifstream(scratch / "out.txt").rdbuf();
  r.output = s.str();
  return r;
}

TEST(BdcReport, SamplePrinterThroughTheDeliverable) {
  Scratch scratch;
  ReportRun r = Report(BinDir(), scratch.path());
  EXPECT_EQ(r.status, 0) << r.output;
  for (const char* line : {"DDProc_IsEnableBdcLib: 1", "secure kind       1 (secure)", "port              50443",
                           "place             4 Device", "account track     2 AccountPassword",
                           "public users      allowed", "wake-up request to 0080A1B2C3D4: 1",
                           "VLDRBDCL call BdcGetDevAuthCapability n=1", "req.community=\"public\"",
                           "VLDRBDCL call BdcSendWOL n=1 request=\"0080A1B2C3D4\" result=0"})
    EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
}

// A library of that name in the current folder and on the library search path is never loaded.
TEST(BdcReport, WithoutTheLibraryNothingAnswers) {
  Scratch scratch;
  fs::copy_file(BinDir() / "VLDRPROC.DLL", scratch / "home" / "VLDRPROC.DLL");
  fs::copy_file(BinDir() / "VLDRBDCL.DLL", scratch / "elsewhere" / "VLDRBDCL.DLL");
  const std::string elsewhere = (scratch / "elsewhere").string();
  ReportRun r = Report(scratch / "home", scratch.path(), kSamplePrinter,
                       "cd '" + elsewhere + "' && LD_LIBRARY_PATH='" + elsewhere + "' ");
  EXPECT_NE(r.status, 0);
  for (const char* line : {"DDProc_IsEnableBdcLib: 0", "Tessera configuration: no answer", "wake-up request to 0080A1B2C3D4: 0"})
    EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
  EXPECT_EQ(r.output.find("VLDRBDCL load"), std::string::npos) << r.output;
}

// The scenario can end the process at a given call, after that call is logged.
TEST(BdcReport, ScriptEndsTheProcessAtItsCall) {
  Scratch scratch;
  const fs::path printer = scratch / "ending.printer";
  {
    std::ifstream sample(kSamplePrinter);
    std::ofstream out(printer);
    out << sample.rdbuf() << "row call=BdcGetDevAuthCapability exit=7\n";
  }
  ReportRun r = Report(BinDir(), scratch.path(), printer.string());
  ASSERT_TRUE(WIFEXITED(r.status));
  EXPECT_EQ(WEXITSTATUS(r.status), 7);
  std::stringstream log;
  log << std::ifstream(scratch / "calls.log").rdbuf();
  EXPECT_NE(log.str().find("call BdcGetDevAuthCapability n=1"), std::string::npos);
  EXPECT_NE(log.str().find("exit=7"), std::string::npos);
  EXPECT_EQ(log.str().find("BdcGetDevEncryptionSetting"), std::string::npos) << "nothing runs after it";
}

}  // namespace
