// The inspector's address report as the main job runs it: a TCP/IP queue whose transceiver
// answers and a USB queue answered by the port side, set up with vldrprn in a fresh state folder.
#include "main_job_queues.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

TEST(AddressReport, BothQueuesOfTheMainJob) {
  Scratch scratch;
  AddMainJobQueues(scratch);
  if (HasFatalFailure()) return;
  const std::string inspect = InspectorCommand(scratch) + "--address ";
  struct Case {
    const char* queue;
    int status;
    std::vector<const char*> lines;
  } cases[] = {
      {"TX-63", 0, {"discovered address: 127.0.0.1 (result 1)", "pre-check: 0 (reachable), is-USB 0, address \"127.0.0.1\""}},
      {"TX-63 USB", 0, {"discovered address: (none) (result 0)", "pre-check: 0 (reachable), is-USB 1, address \"\"",
                        "supported model 1", "OpMemory                 640MB",
                        "InTray1      size OutA4, orientation MediaTypeList_Portrait, media Plain"}},
      {"missing", 1, {"pre-check: 3 (queue cannot be opened)"}},
  };
  for (const auto& c : cases) {
    const auto [status, output] = RunCaptured(inspect + "'" + c.queue + "'", scratch / "out.txt");
    EXPECT_EQ(WEXITSTATUS(status), c.status) << output;
    for (const char* line : c.lines) EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
  }
}

}  // namespace
