// The stand-in folder of the Bdc tests.
#include "bdc_fixture.h"

#include <fstream>

namespace bdctest {

namespace fs = std::filesystem;

const char kPrinter[] = R"(
[bdc.version]
row major=3 minor=1 patch=4 build=15
[bdc.comm]
row address=127.0.0.1 comm=0x2A
[bdc.name]
row model="TX-63" oid=1.3.6.1.4.1.<enterprise>.1.2.1.2.1.84.2.1
[bdc.option]
row type=3 name=Tray3
row type=6 name="Punch Kit1"
row type=5 name=Finisher
[bdc.network]
row mac=0080A1B2C3D4 type=2 mode=4 erp=2
[bdc.renewal]
row name=Option stamp=20260101000000
[bdc.media-path]
row kind=1 path=7
[bdc.tessera]
row version=5 enabled=1 secure=1 port=50443 level=2
[bdc.auth]
row place=4 account=2 public=1 count=0
[bdc.encryption]
row kind=2 cipher=1
[tessera.config]
row port=50443 secure=1 refused=0 settings=1,2,3 settings2=9,8
[tessera.auth]
row place=DeviceAndServer account=Password public=0
[tessera.encryption]
row kind=UserDefined key=k1
[tessera.middle-server]
row name=Fixture
)";

StandInFolder::StandInFolder(const char* library)
    : printer_("PRINTER", (folder_.path() / "scenario.printer").string()),
      log_("SIBLING_LOG", (folder_.path() / "calls.log").string()),
      system_("SYSTEM_DIR", (BinDir() / "system").string()) {
  if (library && *library) fs::copy_file(BinDir() / library, folder_.path() / "VLDRBDCL.DLL");
  Scenario(kPrinter);
}

void StandInFolder::Copy(const char* built, const char* as) const {
  fs::copy_file(BinDir() / built, folder_.path() / as);
}

void StandInFolder::Scenario(const std::string& text) const {
  std::ofstream(folder_.path() / "scenario.printer") << text;
}

std::vector<printer::LoggedEvent> StandInFolder::Log() const {
  return printer::ReadCallLog((folder_.path() / "calls.log").string());
}

std::vector<printer::LoggedEvent> StandInFolder::Calls(const std::string& entry) const {
  std::vector<printer::LoggedEvent> calls;
  for (auto& e : Log()) {
    if (e.event == "call" && e.entry == entry) calls.push_back(e);
  }
  return calls;
}

size_t StandInFolder::Count(const std::string& library, const std::string& event) const {
  size_t n = 0;
  for (auto& e : Log()) n += e.library == library && e.event == event;
  return n;
}

}  // namespace bdctest
