// vldrinspect --snmp as the main job runs it: VLDRPROC.DLL loaded from the build's folder asks
// the private agent through its MIB exports, and both SNMP roads report the same answers.
#include "snmp_agent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string Report(const std::string& systemDir, int* status) {
  const std::string bin = std::getenv("VLDR_BIN_DIR") ? std::getenv("VLDR_BIN_DIR") : ".";
  const std::string env = systemDir.empty() ? "env -u VLDR_SYSTEM_DIR" : "env VLDR_SYSTEM_DIR='" + systemDir + "'";
  return snmptest::RunCommand(env + " VLDR_LOOPBACK_SNMP_PORT=" + std::to_string(snmptest::Agent().Port()) + " '" +
                                  bin + "/vldrinspect' '" + bin + "' --snmp 127.0.0.1 2>&1",
                              status);
}

TEST(SnmpReport, BothRoadsShowThePrintersAnswers) {
  int builtInStatus = 0, systemStatus = 0;
  const std::string builtIn = Report("", &builtInStatus);
  const std::string system = Report(std::string(std::getenv("VLDR_BIN_DIR")) + "/system", &systemStatus);
  EXPECT_EQ(0, builtInStatus) << builtIn;
  EXPECT_EQ(0, systemStatus) << system;
  for (const char* line : {"options (13 features)", "  OpMemory       640MB", "  OpInTray4      DisOpInTray4",
                           "  Consumable2    percent     25  colour FFFF00", "overlay forms, selector 0: 2",
                           "colour profiles, category 2: 1"})
    EXPECT_NE(std::string::npos, builtIn.find(line)) << line << "\n" << builtIn;
  EXPECT_EQ(builtIn, system);
}

}  // namespace
