// The private SNMP agent of the tests, over tools/snmp-agent.sh.
#include "snmp_agent.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace snmptest {
namespace {

// Runs a private SNMP agent through a shell script and controls the data it serves. Each agent has
// one temporary folder, made on the first start, which holds the data file and the request log;
// the script is given that folder to start and to stop. The port is both the agent's address and
// the sign that it is running, with 0 for stopped. The environment registered below starts the
// shared agent before the tests and stops it and removes its folder after them.
const std::string kSource = VLDR_TEST_SOURCE_DIR;
const std::string kScript = kSource + "/tools/snmp-agent.sh";

// A file that cannot be opened reads as empty text, so callers cannot tell a missing file from an
// empty one.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteReplacing(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << text;
    if (!out) return false;
  }
  // The inner scope has closed the stream by now, so the whole text is in the file before it takes
  // the final name. A reader opening that name finds the old text or the new one, not a
  // half-written mix.
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

std::string SysObjectIdLine(const std::string& mib) {
  std::istringstream in(mib);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(".1.3.6.1.2.1.1.2.0 ", 0) == 0) return line;
  // Two MIBs that both lack the line give equal empty results, which Serve takes as no change.
  return {};
}

}  // namespace

std::string LongCommunity() {
  std::string c;
  // Letters only, so the text can stand unquoted in the shell command that Start builds.
  for (int i = 0; i < 200; ++i) c.push_back(static_cast<char>('a' + i % 26));
  return c;
}

std::string WithEnterprise(const std::string& text) {
  const std::string from = ".1.3.6.1.4.1.32473.";
  const std::string to = ".1.3.6.1.4.1." + std::to_string(VLDR_SNMP_ENTERPRISE) + ".";
  std::string out = text;
  // The search resumes behind the inserted text. Were the build's number the same as the one
  // replaced, searching from `at` again would find the same place for ever.
  for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size()))
    out.replace(at, from.size(), to);
  return out;
}

std::string SampleMib() { return ReadFile(kSource + "/samples/printer/TX-63.snmp"); }

std::string SampleMibWithExtras() {
  return SampleMib() + ReadFile(kSource + "/driver/ddproc/mfp/uni/device/snmp/test/data/agent-extras.snmp");
}

SnmpAgent::~SnmpAgent() { Stop(); }

bool SnmpAgent::Start(const std::string& mib) {
  if (folder_.empty()) {
    char pattern[] = "/tmp/vldr-snmpd-XXXXXX";
    if (!mkdtemp(pattern)) {
      ADD_FAILURE() << "no temporary folder for the agent";
      return false;
    }
    folder_ = pattern;
  }
  // Kept so that Serve can compare the next MIB with the one being served.
  mib_ = mib;
  if (!WriteReplacing(folder_ + "/printer.snmp", mib)) return false;
  int status = 0;
  const std::string out = RunCommand(kScript + " start " + folder_ + " " + folder_ + "/printer.snmp " +
                                  std::to_string(VLDR_SNMP_ENTERPRISE) + " " + LongCommunity() + " 2>&1",
                              &status);
  if (status != 0) {
    ADD_FAILURE() << "the private SNMP agent did not start: " << out;
    return false;
  }
  // On success the script's output begins with the port number; text without a leading number
  // gives 0 and counts as a failed start.
  port_ = static_cast<uint16_t>(std::atoi(out.c_str()));
  return port_ != 0;
}

bool SnmpAgent::Serve(const std::string& mib) {
  if (SysObjectIdLine(mib) != SysObjectIdLine(mib_)) {
    Stop();
    return Start(mib);
  }
  mib_ = mib;
  return WriteReplacing(folder_ + "/printer.snmp", mib);
}

void SnmpAgent::Stop() {
  // A second call does nothing, so TearDown and the destructor can both stop the agent. The folder
  // stays, for the log to be read and for a later start to use again.
  if (folder_.empty() || port_ == 0) return;
  int status = 0;
  RunCommand(kScript + " stop " + folder_, &status);
  port_ = 0;
}

std::vector<std::string> SnmpAgent::Asked() const {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(folder_ + "/asked.log"));
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

void SnmpAgent::ClearAsked() { std::ofstream(folder_ + "/asked.log", std::ios::trunc); }

SnmpAgent& Agent() {
  static SnmpAgent agent;
  return agent;
}

void SnmpAgentEnvironment::SetUp() { Agent().Start(SampleMibWithExtras()); }

// Every test program that links this file has its one agent.
::testing::Environment* const kAgentEnvironment = ::testing::AddGlobalTestEnvironment(new SnmpAgentEnvironment);

void SnmpAgentEnvironment::TearDown() {
  Agent().Stop();
  int status = 0;
  if (!Agent().Folder().empty()) RunCommand("rm -rf " + Agent().Folder(), &status);
}

}  // namespace snmptest
