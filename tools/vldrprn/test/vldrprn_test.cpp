// The tool as a person runs it: commands, exit codes and messages; and what it writes read back
// in another process (this test) through the spooler's and the registry's own calls.
#include <plat/ports.h>
#include <plat/registry.h>
#include <plat/registry_testing.h>
#include <plat/security_testing.h>
#include <plat/spool_files.h>
#include <win/error.h>
#include <win/module.h>
#include <win/text.h>
#include <win/registry.h>
#include <win/spooler.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <vector>

namespace {

struct Result {
  int exit = -1;
  std::string out, err;
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string Slurp(const std::string& path) {
  std::ostringstream s;
  s << std::ifstream(path).rdbuf();
  return s.str();
}

// The folder of the built programs: VLDR_BIN_DIR under CTest, else this test's own folder.
std::string BinDir() {
  if (const char* bin = std::getenv("VLDR_BIN_DIR")) return bin;
  char16_t self[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(win::Utf16ToUtf8(std::u16string(self, n))).parent_path().string();
}

class Tool : public ::testing::Test {
 protected:
  plat::testing::ScopedTempRoot root_;

  Result Run(const std::vector<std::string>& args) {
    std::string cmd = "VLDR_ROOT=" + Quote(root_.Path()) + " " + Quote(BinDir() + "/vldrprn");
    for (const auto& a : args) cmd += " " + Quote(a);
    const std::string out = root_.Path() + "/out.txt", err = root_.Path() + "/err.txt";
    cmd += " >" + Quote(out) + " 2>" + Quote(err);
    Result r;
    int status = std::system(cmd.c_str());
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
  }
};

TEST_F(Tool, CommandsAndTheirExitCodes) {
  const std::string empty = root_.Path() + "/empty.bin";
  std::ofstream{empty};
  struct Case {
    std::vector<std::string> args;
    int exit;
    const char* says;  // in standard output for 0, in standard error otherwise
  } cases[] = {
      {{"queue", "list"}, 0, ""},
      {{}, 2, "no command"},
      {{"queue"}, 2, "needs a command"},
      {{"queue", "fly"}, 2, "unknown command"},
      {{"queue", "add", "TX-63"}, 2, "--driver"},
      {{"queue", "add", "TX-63", "--driver", "TX-63Series", "--port"}, 2, "needs a value"},
      {{"queue", "add", "TX-63", "--driver", "TX-63Series", "--port", "IP_192.0.2.10", "--colour", "x"}, 2,
       "unknown option"},
      {{"queue", "add", "TX-63", "--driver", "TX-63Series", "--port", "IP_192.0.2.10"}, 0, "added queue \"TX-63\""},
      {{"queue", "add", "tx-63", "--driver", "TX-63Series", "--port", "IP_192.0.2.10"}, 1, "already exists"},
      {{"queue", "add", "a,b", "--driver", "D", "--port", "P"}, 1, "error 1801"},
      {{"queue", "list"}, 0, "TX-63\tTX-63Series\tIP_192.0.2.10"},
      {{"queue", "show", "TX-41"}, 1, "cannot open queue \"TX-41\""},
      {{"data", "set", "TX-63", "WakeOnCall", "REG_DWORD", "forty"}, 2, "not a REG_DWORD number"},
      {{"data", "set", "TX-63", "WakeOnCall", "REG_WORD", "1"}, 2, "not a value type"},
      {{"data", "set", "TX-63", "WakeOnCall", "REG_DWORD", "3000"}, 0, ""},
      {{"data", "get", "TX-63", "wakeoncall"}, 0, "REG_DWORD    0xbb8 (3000)"},
      {{"data", "set", "TX-63", "Blob", "REG_BINARY", "--file", root_.Path()}, 2, "is a folder"},
      {{"data", "set", "TX-63", "Blob", "REG_DWORD", "--file", empty}, 2, "REG_DWORD value is 4 bytes"},
      {{"data", "set", "TX-63", "Blob", "REG_BINARY", "--file", empty}, 0, ""},
      {{"data", "get", "TX-63", "Blob"}, 0, "Blob    REG_BINARY"},
      {{"queue", "add", "TX-\xff", "--driver", "TX-63Series", "--port", "IP_192.0.2.10"}, 2, "not valid UTF-8"},
      {{"queue", "remove", "TX-\xfe"}, 2, "not valid UTF-8"},
      {{"data", "set", "TX-63", "V\xc3", "REG_SZ", "x"}, 2, "not valid UTF-8"},
      {{"data", "get", "TX-63", "Missing"}, 1, "not found (error 2)"},
      {{"data", "delete", "TX-63", "WakeOnCall"}, 0, ""},
      {{"data", "delete", "TX-63", "WakeOnCall"}, 1, "not found"},
      {{"reg", "set", "HKXX\\Software", "V", "REG_SZ", "x"}, 2, "does not begin with"},
      {{"reg", "set", "HKCU\\Software\\VELDRANE WORKS", "ExcelJobCtrl", "REG_DWORD", "0"}, 0, ""},
      {{"reg", "query", "HKCU\\software\\veldrane works", "ExcelJobCtrl"}, 0, "ExcelJobCtrl    REG_DWORD    0x0 (0)"},
      {{"reg", "query", "HKCU\\Software"}, 0, "HKEY_CURRENT_USER\\Software\\VELDRANE WORKS"},
      {{"reg", "set", "HKCU\\Software\\VELDRANE WORKS", "Nothing", "REG_BINARY", "--file", empty}, 0, ""},
      {{"reg", "query", "HKCU\\Software\\VELDRANE WORKS", "Nothing"}, 0, "Nothing    REG_BINARY"},
      {{"reg", "query", "HKLM\\Software\\Nothing"}, 1, "cannot open HKEY_LOCAL_MACHINE\\Software\\Nothing"},
      {{"reg", "delete", "HKCU"}, 2, "root key"},
      {{"reg", "delete", "HKCU\\Software\\VELDRANE WORKS"}, 0, ""},
      {{"queue", "remove", "TX-63"}, 0, "removed queue"},
      {{"queue", "remove", "TX-63"}, 1, "no queue of that name"},
  };
  for (const auto& c : cases) {
    Result r = Run(c.args);
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    EXPECT_EQ(r.exit, c.exit) << line << "\n" << r.out << r.err;
    EXPECT_NE((c.exit == 0 ? r.out : r.err).find(c.says), std::string::npos) << line << "\n" << r.out << r.err;
  }
}

TEST_F(Tool, QueueItMakesIsReadBackThroughTheSpooler) {
  ASSERT_EQ(Run({"queue", "add", "TX-63", "--driver", "TX-63Series", "--port", "IP_192.0.2.10"}).exit, 0);
  std::vector<BYTE> devmode(8088);
  for (size_t i = 0; i < devmode.size(); ++i) devmode[i] = static_cast<BYTE>(i * 7);
  const std::string file = root_.Path() + "/devmode.bin";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(devmode.data()), devmode.size());
  ASSERT_EQ(Run({"data", "set", "TX-63", "IPAddress", "REG_SZ", "192.0.2.10"}).exit, 0);
  ASSERT_EQ(Run({"data", "set", "TX-63", "WakeOnCall", "REG_DWORD", "0x12345678"}).exit, 0);
  ASSERT_EQ(Run({"data", "set", "TX-63", "MacAddress", "REG_BINARY", "0011223344ff"}).exit, 0);
  ASSERT_EQ(Run({"data", "set", "TX-63", "DefaultOEMDEV", "REG_BINARY", "--file", file}).exit, 0);

  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(u"TX-63", &h, nullptr)) << GetLastError();
  struct Case {
    const char16_t* name;
    DWORD type;
    std::vector<BYTE> bytes;
  } cases[] = {
      {u"IPAddress", REG_SZ, {'1', 0, '9', 0, '2', 0, '.', 0, '0', 0, '.', 0, '2', 0, '.', 0, '1', 0, '0', 0, 0, 0}},
      {u"WakeOnCall", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
      {u"MacAddress", REG_BINARY, {0x00, 0x11, 0x22, 0x33, 0x44, 0xFF}},
      {u"DefaultOEMDEV", REG_BINARY, devmode},
  };
  for (const auto& c : cases) {
    DWORD needed = 0, type = 0;
    EXPECT_EQ(GetPrinterDataW(h, c.name, &type, nullptr, 0, &needed), static_cast<DWORD>(ERROR_MORE_DATA));
    std::vector<BYTE> got(needed);
    ASSERT_EQ(GetPrinterDataW(h, c.name, &type, got.data(), needed, &needed), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(got, c.bytes);
  }
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterDriverW(h, nullptr, 1, nullptr, 0, &needed));
  std::vector<BYTE> driver(needed);
  ASSERT_TRUE(GetPrinterDriverW(h, nullptr, 1, driver.data(), needed, &needed));
  EXPECT_EQ(std::u16string(reinterpret_cast<DRIVER_INFO_1W*>(driver.data())->pName), u"TX-63Series");
  ClosePrinter(h);

  Result shown = Run({"queue", "show", "TX-63"});
  EXPECT_EQ(shown.exit, 0);
  EXPECT_NE(shown.out.find("Port:        IP_192.0.2.10"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("IPAddress    REG_SZ    192.0.2.10"), std::string::npos) << shown.out;
}

// Jobs spooled here are listed by the tool and deleted by it under the spooler's access rule.
TEST_F(Tool, JobsOfAQueue) {
  ASSERT_EQ(Run({"queue", "add", "TX-63", "--driver", "TX-63Series", "--port", "IP_192.0.2.10"}).exit, 0);
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(u"TX-63", &h, nullptr));
  auto spool = [&](const char16_t* document) {
    DOC_INFO_1W doc{const_cast<LPWSTR>(document), nullptr, nullptr};
    DWORD id = StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&doc));
    DWORD written = 0;
    EXPECT_TRUE(StartPagePrinter(h) && WritePrinter(h, const_cast<char*>("%!"), 2, &written) && EndPagePrinter(h) &&
                EndDocPrinter(h));
    return id;
  };
  const DWORD mine = spool(u"Quarterly report");
  DWORD theirs = 0;
  {
    plat::testing::ScopedImpersonation other(4242, u"visitor");
    theirs = spool(u"Visitor's letter");
  }
  const std::string myFile = plat::JobSpoolFile(u"TX-63", mine);
  ASSERT_FALSE(myFile.empty());
  Result listed = Run({"queue", "jobs", "TX-63"});
  EXPECT_EQ(listed.exit, 0);
  EXPECT_NE(listed.out.find(std::to_string(mine) + "\t"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("\tQuarterly report\tspooled\t1 pages\t"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find(std::to_string(theirs) + "\tvisitor\tVisitor's letter\t"), std::string::npos)
      << listed.out;
  struct Case {
    std::vector<std::string> args;
    int exit;
    const char* says;
  } cases[] = {
      {{"queue", "job-delete", "TX-63", "x1"}, 2, "not a job id"},
      {{"queue", "job-delete", "TX-63", "99999999999"}, 2, "not a job id"},
      {{"queue", "job-delete", "TX-63", "77"}, 1, "an argument is not acceptable"},
      {{"queue", "job-delete", "TX-63", std::to_string(theirs)}, 1, "access denied"},
      {{"queue", "job-delete", "TX-63", std::to_string(mine)}, 0, "deleted job"},
      {{"queue", "jobs", "TX-41"}, 1, "cannot open queue"},
  };
  for (const auto& c : cases) {
    Result r = Run(c.args);
    EXPECT_EQ(r.exit, c.exit) << c.args.back() << "\n" << r.out << r.err;
    EXPECT_NE((c.exit == 0 ? r.out : r.err).find(c.says), std::string::npos) << r.out << r.err;
  }
  DWORD needed = 0, returned = 0;
  EnumJobsW(h, 0, 10, 1, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buf(needed);
  ASSERT_TRUE(EnumJobsW(h, 0, 10, 1, buf.data(), needed, &needed, &returned));
  ASSERT_EQ(returned, 1u);
  EXPECT_EQ(reinterpret_cast<JOB_INFO_1W*>(buf.data())->JobId, theirs);
  EXPECT_FALSE(std::filesystem::exists(myFile));
  ClosePrinter(h);
}

TEST_F(Tool, CorruptStoreGivesAReadableMessage) {
  std::filesystem::create_directories(root_.Path() + "/registry");
  std::ofstream(plat::MachineHivePath(), std::ios::binary) << std::string(4096, 'x');
  Result r = Run({"queue", "list"});
  EXPECT_EQ(r.exit, 1);
  EXPECT_NE(r.err.find("corrupt"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(plat::MachineHivePath()), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("error 1009"), std::string::npos) << r.err;
  EXPECT_EQ(std::filesystem::file_size(plat::MachineHivePath()), 4096u);
}

// Ports, queue state and USB devices made by the tool, read back through the spooler's calls.
TEST_F(Tool, PortsQueueStateAndUsbDevices) {
  struct Step {
    std::vector<std::string> args;
    int exit;
  } steps[] = {
      {{"port", "add", "IP_10.1.2.3", "--monitor", "Standard TCP/IP Port"}, 0},
      {{"port", "answer", "IP_10.1.2.3", "IPAddress", "10.1.2.3"}, 0},
      {{"port", "add", "USB001", "--monitor", "USB Monitor", "--type", "usb"}, 0},
      {{"port", "add", "X", "--monitor", "M", "--type", "sideways"}, 2},
      {{"port", "answer", "NOPORT", "IPAddress", "1"}, 1},
      {{"usb", "add", "USB001", "--model", "TX-63"}, 0},
      {{"queue", "add", "TX-63 USB", "--driver", "TX-63Series", "--port", "LPT1:"}, 0},
      {{"queue", "set", "TX-63 USB", "--port", "USB001", "--bidi", "on"}, 0},
      {{"queue", "set", "TX-63 USB", "--bidi", "maybe"}, 2},
      {{"queue", "status", "TX-63 USB", "paused"}, 0},
      {{"queue", "status", "TX-63 USB", "asleep"}, 2},
  };
  for (const auto& s : steps) EXPECT_EQ(Run(s.args).exit, s.exit) << s.args[0] << " " << s.args[1];
  const Result ports = Run({"port", "list"});
  EXPECT_NE(ports.out.find("IP_10.1.2.3\tStandard TCP/IP Port\t0xb"), std::string::npos) << ports.out;
  EXPECT_NE(ports.out.find("USB001\tUSB Monitor\t0x3"), std::string::npos) << ports.out;
  HANDLE q = nullptr;
  ASSERT_TRUE(OpenPrinterW(u"TX-63 USB", &q, nullptr));
  DWORD needed = 0;
  GetPrinterW(q, 2, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  ASSERT_TRUE(GetPrinterW(q, 2, info.data(), needed, &needed));
  const auto* r = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
  EXPECT_EQ(std::u16string(r->pPortName), u"USB001");
  EXPECT_TRUE(r->Attributes & PRINTER_ATTRIBUTE_ENABLE_BIDI);
  EXPECT_EQ(r->Status, PRINTER_STATUS_PAUSED);
  ClosePrinter(q);
  HKEY k = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Enum\\USBPRINT\\TX-63\\1&vldr&0&USB001\\Device Parameters",
                          0, KEY_READ, &k), ERROR_SUCCESS);
  RegCloseKey(k);
  EXPECT_EQ(Run({"port", "remove", "USB001"}).exit, 0);
}

}  // namespace
