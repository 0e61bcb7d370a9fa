// The inspector's road report as the main job runs it, and wake on call across processes: each run
// is another process with its clock fixed by the setting TIMEGETTIME, and only the queue's printer
// data "WakeOnCall" carries the last call's stamp from one to the next.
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

int Shell(const std::string& command) { return std::system(command.c_str()); }

std::string Read(const fs::path& p) {
  std::stringstream s;
  s << std::ifstream(p).rdbuf();
  return s.str();
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class RoadReport : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string prn = env_ + "'" + (BinDir() / "vldrprn").string() + "' ";
    for (const char* step : {"port add IP_127.0.0.1 --monitor 'Standard TCP/IP Port' --type net",
                             "port answer IP_127.0.0.1 IPAddress 127.0.0.1",
                             "queue add TX-63 --driver TX-63Series --port IP_127.0.0.1"})
      ASSERT_EQ(Shell(prn + step + " >/dev/null"), 0) << step;
  }
  // One run of the report in its own process; its output.
  std::string Run(const std::string& clock, int wakes, int* status = nullptr) {
    const fs::path out = scratch_ / "out.txt";
    const std::string command = env_ + (clock.empty() ? "" : "VLDR_TIMEGETTIME=" + clock + " ") + "VLDR_SYSTEM_DIR='" +
                                (BinDir() / "system").string() + "' VLDR_PRINTER='" + VLDR_TEST_SOURCE_DIR +
                                "/samples/printer/TX-63.printer' VLDR_SIBLING_LOG='" + log().string() + "' '" +
                                (BinDir() / "vldrinspect").string() + "' '" + BinDir().string() + "' --road TX-63 --wakes " +
                                std::to_string(wakes) + " > '" + out.string() + "' 2>&1";
    const int s = Shell(command);
    if (status) *status = WEXITSTATUS(s);
    return Read(out);
  }
  fs::path log() const { return scratch_ / "calls.log"; }
  size_t WakeUps() const { return Count(Read(log()), "VLDRNETC call TSRAWakeUpDevice"); }

  Scratch scratch_;
  std::string env_ = "VLDR_ROOT='" + (scratch_ / "state").string() + "' ";
};

TEST_F(RoadReport, TheSampleQueueOnTheTesseraRoad) {
  int status = -1;
  const std::string out = Run("", 2, &status);
  EXPECT_EQ(status, 0) << out;
  for (const char* line : {"machine OpMachine3, phase OpMPhase1", "road: Tessera device API",
                           "Tessera API version 5.00 (current, inquiry level 2)", "language tag EN-US",
                           "TSRACom_Create: size 2948, configuration known 0 at +28, capability known 0 at +372, "
                           "session at +1180 (live 0), 0 non-zero bytes behind the header",
                           "Bidi_WakeOnCall 1 at", "Bidi_WakeOnCall 2 at", "TSRACom_Delete: 1; of no context: 0",
                           "VLDRNETC call TSRAWakeUpDevice n=1 address=\"127.0.0.1\" result=0"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(WakeUps(), 1u) << "the second call comes within the interval";
}

TEST_F(RoadReport, TheIntervalHoldsAcrossProcesses) {
  const struct {
    const char* clock;
    size_t wakeUps;  // in all, after this run
  } runs[] = {{"100000", 1}, {"102999", 1}, {"105999", 2}, {"105999", 2},
              {"0xFFFFFF00", 3}, {"2743", 3}, {"5743", 4}};
  for (const auto& r : runs) {
    const std::string out = Run(r.clock, 1);
    EXPECT_NE(out.find(std::string("Bidi_WakeOnCall 1 at ")), std::string::npos) << out;
    EXPECT_EQ(WakeUps(), r.wakeUps) << "after the run at " << r.clock << "\n" << Read(log());
  }
}

}  // namespace
