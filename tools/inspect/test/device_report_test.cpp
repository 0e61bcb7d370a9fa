// The inspector's device report as the main job runs it: the network queue inquired twice (the
// first run asks the device and fills the cache, the second asks only for the renewal stamps),
// the USB queue through the port side, and a queue that does not exist.
#include "main_job_queues.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// The part of the report from `from` up to `to` (or its end).
std::string Between(const std::string& s, const char* from, const char* to) {
  const size_t a = s.find(from);
  if (a == std::string::npos) return {};
  const size_t b = to ? s.find(to, a) : std::string::npos;
  return s.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

TEST(DeviceReport, NetworkQueueTakesTheCacheOnItsSecondRun) {
  Scratch scratch;
  AddMainJobQueues(scratch);
  if (HasFatalFailure()) return;
  const std::string log = (scratch / "calls.log").string();
  const auto [status, output] =
      RunCaptured(InspectorCommand(scratch, "VLDR_SIBLING_LOG='" + log + "' ") + "--device TX-63", scratch / "out.txt");
  ASSERT_EQ(WEXITSTATUS(status), 0) << output;
  const std::string first = Between(output, "run 1:", "run 2:"), second = Between(output, "run 2:", "device options after");
  EXPECT_NE(first.find("run 1: 0 (done), options changed 1"), std::string::npos) << output;
  EXPECT_NE(second.find("run 2: 0 (done), options changed 0"), std::string::npos) << output;
  EXPECT_NE(second.find("renewal states 1 1 1 2 1 1"), std::string::npos) << output;
  for (const char* call : {"BdcGetDevOptionInfo2", "BdcGetDevInputTrayInfoEx2", "BdcGetDevEntryPaperName2",
                           "BdcGetDevFinisherInfo2", "BdcGetDevNetGeneralInfo"}) {
    EXPECT_NE(first.find(call), std::string::npos) << call << "\n" << output;
    EXPECT_EQ(second.find(call), std::string::npos) << call << "\n" << output;
  }
  EXPECT_NE(second.find("BdcGetDevRenewalInfo"), std::string::npos) << output;
  const std::string after = Between(output, "device options after", nullptr);
  for (const char* line : {"OpMachine              OpMachine4", "OpInTrayDBUnit         OpInTrayDBUnit1",
                           "OpPunchKit             OpPunchKit7", "OpWLAN                 EnaOpWLAN",
                           "2: tray 259, size 11 OutA5, orientation 1 MediaTypeList_Portrait, media type 3 Thick1",
                           "1001: Letterhead blue\n", "1021: Letterhead blue(Side2)\n", "1002: Recycled 80 g\n",
                           "1003: Custom paper 3\n"})
    EXPECT_NE(after.find(line), std::string::npos) << line << "\n" << output;
}

TEST(DeviceReport, UsbQueueAndAMissingQueue) {
  Scratch scratch;
  AddMainJobQueues(scratch);
  if (HasFatalFailure()) return;
  struct Case {
    const char* queue;
    int status;
    std::vector<const char*> lines;
  } cases[] = {
      {"TX-63 USB", 0, {"queue TX-63 USB: USB road", "run 1: 0 (done), options changed 1, trays changed 1\n",
                        "OpMachinePhase         OpMPhase2",
                        "1: tray 258, size 8 OutA3, orientation 2 MediaTypeList_Landscape"}},
      {"missing", 1, {"queue missing: pre-check 3 (queue cannot be opened); no inquiry"}},
  };
  for (const auto& c : cases) {
    const auto [status, output] = RunCaptured(InspectorCommand(scratch) + "--device '" + c.queue + "'", scratch / "out.txt");
    EXPECT_EQ(WEXITSTATUS(status), c.status) << output;
    for (const char* line : c.lines) EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    EXPECT_EQ(output.find("run 2:"), std::string::npos) << output;
  }
}

}  // namespace
