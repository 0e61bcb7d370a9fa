// The two queues of the main job, made with vldrprn in a scratch state folder: "TX-63" on a
// TCP/IP port whose transceiver answers 127.0.0.1, and "TX-63 USB" on a USB port with
// bidirectional support on. Also the inspector's command line for such a state folder.
#pragma once

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::filesystem::path InspectorBinDir() {
  return std::filesystem::path(std::getenv("VLDR_BIN_DIR") ? std::getenv("VLDR_BIN_DIR") : ".");
}

// The environment prefix naming the scratch state folder.
inline std::string StateSetting(const Scratch& scratch) { return "VLDR_ROOT='" + (scratch / "state").string() + "' "; }

inline void AddMainJobQueues(const Scratch& scratch) {
  const std::string prn = StateSetting(scratch) + "'" + (InspectorBinDir() / "vldrprn").string() + "' ";
  for (const char* step : {"port add IP_127.0.0.1 --monitor 'Standard TCP/IP Port' --type net",
                           "port answer IP_127.0.0.1 IPAddress 127.0.0.1",
                           "queue add TX-63 --driver TX-63Series --port IP_127.0.0.1",
                           "port add USB001 --monitor 'USB Monitor' --type usb", "usb add USB001 --model TX-63",
                           "queue add 'TX-63 USB' --driver TX-63Series --port USB001",
                           "queue set 'TX-63 USB' --bidi on"})
    ASSERT_EQ(std::system((prn + step + " >/dev/null").c_str()), 0) << step;
}

// vldrinspect on the built folder with the system folder, the port side and the sample printer,
// `extra` settings before it; its arguments follow.
inline std::string InspectorCommand(const Scratch& scratch, const std::string& extra = "") {
  const std::filesystem::path bin = InspectorBinDir();
  return StateSetting(scratch) + extra + "VLDR_SYSTEM_DIR='" + (bin / "system").string() + "' VLDR_PORTSIDE='" +
         (bin / "PORTSIDE.DLL").string() + "' VLDR_PRINTER='" + VLDR_TEST_SOURCE_DIR +
         "/samples/printer/TX-63.printer' '" + (bin / "vldrinspect").string() + "' '" + bin.string() + "' ";
}

// Runs a command with its output into a file; the exit status and the output.
inline std::pair<int, std::string> RunCaptured(const std::string& command, const std::filesystem::path& out) {
  const int status = std::system((command + " > '" + out.string() + "' 2>&1").c_str());
  std::stringstream s;
  s << std::ifstream(out).rdbuf();
  return {status, s.str()};
}
