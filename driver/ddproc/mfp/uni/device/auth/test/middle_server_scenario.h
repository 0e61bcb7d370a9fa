// A simulated printer that authenticates through an intermediate server: its capability (place
// "MiddleServer", renewal number 7) and a job-control record of one entry of each type 1 to 10
// and a trailing text.
#pragma once

#include <string>

namespace authtest {

constexpr unsigned kScenarioRenewal = 7;

inline std::string MiddleServerScenario(const std::string& place = "MiddleServer", unsigned renewal = kScenarioRenewal,
                                        const std::string& script = "") {
  return R"(
[tessera.config]
row port=50443 secure=1 refused=0
[tessera.auth]
row place=)" + place + R"( account=None public=0 extra=)" + std::to_string(renewal) + R"(
[tessera.middle-server]
row name=Billing trailing="Charges are booked to the cost centre"
[tessera.middle-server.entry]
row type=1 key=CostCentre first="Cost centre" text="CC-4711-Alpha"
row type=2 key=Copies number=3000000001 byte1=1
row type=3 key=Urgent flag=1 text1=Yes text2=No
row type=4 key=Deadline year=2026 month=12 day=31 hour=17 minute=45 zone-hours=-5 zone-minutes=-30 kind=4
row type=5 key=Project text="Project Andromeda"
row type=6 key=Colour current=blue options="Red=Red paper;Blue=Blue paper"
row type=7 key=Notes byte0=1 texts="first;second" options="A=Option A"
row type=8 key=Separator
row type=9 key=Account text="Account 0815-Secret" flag=1 text32=Ledger text16=Sub
row type=10 key=Approver text="Approver Jane Roe" text32=Manager text16=Floor2
[script]
)" + script;
}

}  // namespace authtest
