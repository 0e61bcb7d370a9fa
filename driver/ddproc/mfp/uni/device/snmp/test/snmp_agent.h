// The private SNMP agent of the tests (tools/snmp-agent.sh): net-snmp's snmpd on 127.0.0.1 at a
// free port, serving a data file in snmpwalk's numeric form, its state in a temporary folder.
// One agent serves a whole test program (SnmpAgentEnvironment, registered for every program that
// links the fixture); tests may change the printer's
// MIB between cases, and read which identifiers the printer's handler was asked for.
#pragma once

#include <plat/testing.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace snmptest {

using plat::testing::RunCommand;

// The 200-character community the agent also accepts.
std::string LongCommunity();
// The shipped simulated printer's MIB, and the same with the test-only values appended.
std::string SampleMib();
std::string SampleMibWithExtras();
// The enterprise arc of the data files replaced by the build's own.
std::string WithEnterprise(const std::string& text);

class SnmpAgent {
 public:
  SnmpAgent() = default;
  ~SnmpAgent();
  // Starts the agent on `mib`; false (with the script's message added as a failure) when it
  // did not come up.
  bool Start(const std::string& mib);
  // Serves another MIB: written in place, or with a restart when its sysObjectID differs.
  bool Serve(const std::string& mib);
  void Stop();
  uint16_t Port() const { return port_; }
  // "get OID" / "getnext OID" lines logged by the printer's handler since the last ClearAsked.
  std::vector<std::string> Asked() const;
  void ClearAsked();
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  std::string mib_;
  uint16_t port_ = 0;
};

// The agent of the whole test program.
SnmpAgent& Agent();

class SnmpAgentEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
};


}  // namespace snmptest
