// The inspector's address report as the main job runs it: a TCP/IP queue whose transceiver
// answers and a USB queue answered by the port side, set up with vldrprn in a fresh state folder.
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path BinDir() { return fs::path(std::getenv("VLDR_BIN_DIR") ? std::getenv("VLDR_BIN_DIR") : "."); }

int Shell(const std::string& command) { return std::system(command.c_str()); }

TEST(AddressReport, BothQueuesOfTheMainJob) {
  Scratch scratch;
  const std::string env = "VLDR_ROOT='" + (scratch / "state").string() + "' ";
  const std::string prn = env + "'" + (BinDir() / "vldrprn").string() + "' ";
  for (const char* step : {"port add IP_127.0.0.1 --monitor 'Standard TCP/IP Port' --type net",
                           "port answer IP_127.0.0.1 IPAddress 127.0.0.1",
                           "queue add TX-63 --driver TX-63Series --port IP_127.0.0.1",
                           "port add USB001 --monitor 'USB Monitor' --type usb", "usb add USB001 --model TX-63",
                           "queue add 'TX-63 USB' --driver TX-63Series --port USB001",
                           "queue set 'TX-63 USB' --bidi on"})
    ASSERT_EQ(Shell(prn + step + " >/dev/null"), 0) << step;
  const std::string inspect = env + "VLDR_SYSTEM_DIR='" + (BinDir() / "system").string() + "' VLDR_PORTSIDE='" +
                              (BinDir() / "PORTSIDE.DLL").string() + "' VLDR_PRINTER='" + VLDR_TEST_SOURCE_DIR +
                              "/samples/printer/TX-63.printer' '" + (BinDir() / "vldrinspect").string() + "' '" +
                              BinDir().string() + "' --address ";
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
    const fs::path out = scratch / "out.txt";
    const int status = Shell(inspect + "'" + c.queue + "' > '" + out.string() + "' 2>&1");
    std::stringstream s;
    s << std::ifstream(out).rdbuf();
    EXPECT_EQ(WEXITSTATUS(status), c.status) << s.str();
    for (const char* line : c.lines) EXPECT_NE(s.str().find(line), std::string::npos) << line << "\n" << s.str();
  }
}

}  // namespace
