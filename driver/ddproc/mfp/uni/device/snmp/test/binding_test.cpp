// Binding of the SNMP slots with the variants of the system folder: both manager libraries (they
// serve), one entry point missing (nothing is bound and every MIB request fails), NT 4 (the
// system's requests with the built-in text parser), one library only, and a platform that is not
// NT (the built-in client both times).
#include "mib_exports.h"
#include "oid_text.h"
#include "snmp_agent.h"
#include "snmp_binding.h"
#include "snmp_v1_client.h"

#include <win/error.h>
#include <plat/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

using plat::testing::ScopedSetting;

// kNothing differs from kBuiltIn: two libraries that are present but incomplete leave the slots
// empty, while a missing library falls back to the built-in client.
enum class Bound { kSystem, kSystemWithBuiltInParser, kBuiltIn, kNothing };

// The outcome depends on the version as well as on the files. The same NT 4 library without a text
// parser is accepted on 4.0, where the built-in parser fills the gap, and refused on 5.1.
struct Variant {
  const char* what;
  const char* winver;
  std::vector<std::string> libraries;  // paths below VLDR_BIN_DIR linked into the system folder
  Bound bound;
};

TEST(SnmpBinding, SystemFolderVariants) {
  // A std::string must not be built from a null pointer, so an unset variable becomes "" and the
  // next line stops the test.
  const std::string bin = std::getenv("VLDR_BIN_DIR") ? std::getenv("VLDR_BIN_DIR") : "";
  ASSERT_FALSE(bin.empty());
  const Variant variants[] = {
      {"both libraries", "6.1.7601/1", {"system/MGMTAPI.DLL", "system/SNMPAPI.DLL"}, Bound::kSystem},
      {"no SnmpMgrRequest", "6.1.7601/1", {"system-variants/mgmtapi-no-request/MGMTAPI.DLL", "system/SNMPAPI.DLL"},
       Bound::kNothing},
      {"NT 4", "4.0.1381/6", {"system-variants/mgmtapi-nt4/MGMTAPI.DLL", "system/SNMPAPI.DLL"},
       Bound::kSystemWithBuiltInParser},
      {"no SnmpMgrStrToOid on 5.1", "5.1.2600/3", {"system-variants/mgmtapi-nt4/MGMTAPI.DLL", "system/SNMPAPI.DLL"},
       Bound::kNothing},
      {"MGMTAPI.DLL only", "6.1.7601/1", {"system/MGMTAPI.DLL"}, Bound::kBuiltIn},
      {"SNMPAPI.DLL only", "6.1.7601/1", {"system/SNMPAPI.DLL"}, Bound::kBuiltIn},
      {"not NT", "4.10.2222!9x", {"system/MGMTAPI.DLL", "system/SNMPAPI.DLL"}, Bound::kBuiltIn},
      {"no system folder", "6.1.7601/1", {}, Bound::kBuiltIn},
  };
  char pattern[] = "/tmp/vldr-sysdir-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(pattern));
  const std::string root = pattern;
  const std::string served = root + "/served.log";
  // Both settings last for the whole test: one names the log in which the system library records
  // its requests, the other sends every variant's traffic to the local test agent.
  ScopedSetting log("SNMP_SERVED_LOG", served);
  ScopedSetting redirect("LOOPBACK_SNMP_PORT", std::to_string(snmptest::Agent().Port()));
  int n = 0;
  for (const Variant& v : variants) {
    const std::string folder = root + "/" + std::to_string(n++);
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    // Each link takes only the last path component, so system-variants/mgmtapi-nt4/MGMTAPI.DLL
    // appears in the folder as plain MGMTAPI.DLL.
    for (const std::string& lib : v.libraries)
      ASSERT_EQ(0, symlink((bin + "/" + lib).c_str(), (folder + "/" + lib.substr(lib.rfind('/') + 1)).c_str()));
    ScopedSetting winver("WINVER", v.winver);
    // Held by pointer so that the setting lasts to the end of this pass, yet is not made at all
    // for the variant without a folder.
    std::unique_ptr<ScopedSetting> system;
    if (!v.libraries.empty()) system = std::make_unique<ScopedSetting>("SYSTEM_DIR", folder);
    else plat::testing::ClearSetting("SYSTEM_DIR");
    // The log is emptied for each variant. Otherwise a line from an earlier one would count as
    // proof that the system library served this one.
    std::ofstream(served, std::ios::trunc);

    EXPECT_EQ(v.bound != Bound::kNothing, Snmp_BindApi() != FALSE) << v.what;
    EXPECT_EQ(v.bound != Bound::kNothing, Snmp_IsBound() != FALSE) << v.what;
    // Binding again must repeat the first answer, for failure as well as for success.
    EXPECT_EQ(v.bound != Bound::kNothing, Snmp_BindApi() != FALSE) << v.what << ": the second call";
    const SnmpApiTable& api = Snmp_Api();
    // For the system roads the pointers only show that a slot is not the built-in function. That
    // the library really did the work is read from the log further down.
    switch (v.bound) {
      case Bound::kSystem:
        EXPECT_NE(reinterpret_cast<void*>(api.open), reinterpret_cast<void*>(SnmpV1Open)) << v.what;
        EXPECT_NE(reinterpret_cast<void*>(api.strToOid), reinterpret_cast<void*>(SnmpStrToOid)) << v.what;
        break;
      case Bound::kSystemWithBuiltInParser:
        EXPECT_NE(reinterpret_cast<void*>(api.open), reinterpret_cast<void*>(SnmpV1Open)) << v.what;
        EXPECT_EQ(reinterpret_cast<void*>(api.strToOid), reinterpret_cast<void*>(SnmpStrToOid)) << v.what;
        break;
      case Bound::kBuiltIn:
        EXPECT_EQ(reinterpret_cast<void*>(api.open), reinterpret_cast<void*>(SnmpV1Open)) << v.what;
        EXPECT_EQ(reinterpret_cast<void*>(api.request), reinterpret_cast<void*>(SnmpV1Request)) << v.what;
        break;
      case Bound::kNothing:
        EXPECT_EQ(nullptr, api.open) << v.what;
        break;
    }
    // One option request: answered on every road that is bound; nothing sent otherwise.
    OptionRequestItem item{"OpMemory", ""};
    char address[] = "127.0.0.1", community[] = "public";
    // The marker 1234 shows that with nothing bound the request returns 0 without touching the
    // last error.
    SetLastError(1234);
    const LONG result = MIB_OptionRequest(address, 1, &item, community);
    if (v.bound == Bound::kNothing) {
      EXPECT_EQ(0, result) << v.what;
      EXPECT_EQ(1234u, GetLastError()) << v.what;
      EXPECT_EQ(nullptr, MIB_OverlayRequest(address, 0, community)) << v.what;
    } else {
      EXPECT_EQ(1, result) << v.what;
      EXPECT_STREQ("640MB", item.key) << v.what;
    }
    std::stringstream notes;
    // Inserting an empty file sets the stream's fail bit, but str() still returns "", which
    // correctly reads as not served.
    notes << std::ifstream(served).rdbuf();
    const bool systemServed = notes.str().find("MGMTAPI.DLL SnmpMgrRequest") != std::string::npos;
    EXPECT_EQ(v.bound == Bound::kSystem || v.bound == Bound::kSystemWithBuiltInParser, systemServed) << v.what;
    // The slots are emptied so that the next variant binds from its own folder.
    Snmp_UnbindApi();
    EXPECT_FALSE(Snmp_IsBound()) << v.what;
  }
  int status = 0;
  snmptest::RunCommand("rm -rf " + root, &status);
}

}  // namespace
