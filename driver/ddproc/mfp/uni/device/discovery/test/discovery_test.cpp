// The discovery chain over seeded queues: which source answers in which order, the printer-data
// fallback only for net-attached ports, and the buffer rule with its size query on every source.
// Each case runs with the system folder's internet library and without it.
#include "discovery/address_discovery.h"

#include <plat/ports.h>
#include <plat/registry_testing.h>
#include <plat/testing.h>
#include <win/error.h>
#include <win/module.h>
#include <win/registry.h>
#include <win/spooler.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include "test/machine_seed.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using device_test::AddQueue;
using device_test::MachineText;

namespace fs = std::filesystem;

constexpr DWORD kNet = PORT_TYPE_WRITE | PORT_TYPE_READ | PORT_TYPE_NET_ATTACHED;


void MonitorValue(const char16_t* monitor, const char16_t* port, const char16_t* name, const char16_t* value) {
  MachineText(std::u16string(u"System\\CurrentControlSet\\Control\\Print\\Monitors\\") + monitor + u"\\Ports\\" + port,
              name, value);
}

void EnumEntry(const std::u16string& path, const char16_t* cls, const char16_t* location) {
  const std::u16string key = u"SYSTEM\\CurrentControlSet\\Enum\\" + path;
  if (cls) MachineText(key, u"Class", cls);
  MachineText(key, u"LocationInformation", location);
}

void Queue(const char16_t* name, const char16_t* port, const char16_t* dataAddress = nullptr) {
  HANDLE h = AddQueue(name, port);
  ASSERT_NE(h, nullptr);
  if (dataAddress)
    SetPrinterDataW(h, u"IPAddress", REG_SZ, reinterpret_cast<const BYTE*>(dataAddress),
                    static_cast<DWORD>((std::char_traits<char16_t>::length(dataAddress) + 1) * 2));
  ClosePrinter(h);
}

void Port(const char16_t* name, const char16_t* monitor, DWORD type, const char16_t* ip = nullptr,
          const char16_t* deviceId = nullptr) {
  ASSERT_EQ(plat::AddPort(name, monitor, type, u""), ERROR_SUCCESS);
  if (ip) plat::SetTransceiverAnswer(name, u"IPAddress", ip);
  if (deviceId) plat::SetTransceiverAnswer(name, u"DeviceID", deviceId);
}

struct Case {
  const char* what;
  const char* winver;
  std::function<void()> seed;
  const char16_t* queue;
  DWORD result;
  const char* address;
};

const Case kCases[] = {
    {"the transceiver's answer wins over the monitor's value", "6.1", [] {
       Port(u"IP_10.1.2.3", u"Standard TCP/IP Port", kNet, u"10.1.2.3");
       MonitorValue(u"Standard TCP/IP Port", u"IP_10.1.2.3", u"IPAddress", u"10.9.9.9");
       Queue(u"q", u"IP_10.1.2.3");
     }, u"q", 1, "10.1.2.3"},
    {"an LPR port's server name when the transceiver gives nothing", "6.1", [] {
       Port(u"LPR_q", u"LPR Port", kNet);
       MonitorValue(u"LPR Port", u"LPR_q", u"Server Name", u"lpr.example");
       Queue(u"q", u"LPR_q");
     }, u"q", 1, "lpr.example"},
    {"WSD on 6.1: the device's WSDPrintDevice entry", "6.1", [] {
       Port(u"WSD-1", u"WSD Port", kNet, nullptr, u"uuid:abc");
       EnumEntry(u"uuid:abc\\UMB\\1&other", u"Printer", u"http://10.0.0.9/");
       EnumEntry(u"uuid:abc\\UMB\\2&wsd", u"WSDPrintDevice", u"http://[fe80::1]:80/wsd");
       Queue(u"q", u"WSD-1");
     }, u"q", 1, "fe80::1"},
    {"WSD on 6.1: the IP bus entry naming the device", "6.1", [] {
       Port(u"WSD-2", u"WSD Port", kNet, nullptr, u"uuid:def");
       EnumEntry(u"IPBusEnumRoot\\UMB\\2&uuid:xyz&0", nullptr, u"http://10.4.4.3/");
       EnumEntry(u"IPBusEnumRoot\\UMB\\2&UUID:DEF&0", nullptr, u"http://10.4.4.4:5357/x");
       Queue(u"q", u"WSD-2");
     }, u"q", 1, "10.4.4.4"},
    {"WSD on 6.2: the provider entry", "6.2", [] {
       Port(u"WSD-3", u"WSD Port", kNet, nullptr, u"uuid:ghi");
       EnumEntry(u"uuid:ghi\\UMB\\1", u"WSDPrintDevice", u"http://10.5.5.1/");  // 6.1's entry: not read
       EnumEntry(u"SWD\\DAFWSDProvider\\uuid:ghi", nullptr, u"http://[fe80::2]:80/");
       Queue(u"q", u"WSD-3");
     }, u"q", 1, "fe80::2"},
    {"an IPP port name", "6.1", [] { Queue(u"q", u"http://10.1.2.3/ipp/print"); }, u"q", 1, "10.1.2.3"},
    {"a port name with another path", "6.1", [] { Queue(u"q", u"http://10.1.2.3/cgi"); }, u"q", 0, nullptr},
    {"an https port name", "6.1", [] { Queue(u"q", u"https://printer.example/ipp"); }, u"q", 1, "printer.example"},
    {"a URL port name without a path", "6.1", [] { Queue(u"q", u"http://10.1.2.5"); }, u"q", 1, "10.1.2.5"},
    {"a URL port name with a port number", "6.1", [] { Queue(u"q", u"http://10.1.2.3:631/ipp/print"); }, u"q", 1, "10.1.2.3"},
    {"a URL port name with user information", "6.1", [] { Queue(u"q", u"http://user:pw@10.1.2.6/ipp"); }, u"q", 1, "10.1.2.6"},
    {"a UNC port name", "6.1", [] { Queue(u"q", u"\\\\server\\queue"); }, u"q", 1, "server"},
    {"no URL port names on NT 4.0", "4.0", [] { Queue(u"q", u"http://10.1.2.3/ipp/print"); }, u"q", 0, nullptr},
    {"a USB queue's printer data is not used", "6.1", [] {
       Port(u"USB001", u"USB Monitor", PORT_TYPE_WRITE | PORT_TYPE_READ);
       Queue(u"q", u"USB001", u"10.7.7.7");
     }, u"q", 0, nullptr},
    {"a net-attached queue falls back on its printer data", "6.1", [] {
       Port(u"IP_plain", u"Standard TCP/IP Port", kNet);
       Queue(u"q", u"IP_plain", u"10.8.8.8");
     }, u"q", 1, "10.8.8.8"},
    {"a queue that cannot be opened", "6.1", [] {}, u"missing", 0, nullptr},
};

class Discovery : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    const fs::path system = fs::path(std::getenv("VLDR_BIN_DIR")) / "system";
    if (GetParam()) {
      folder_ = system.string();
    } else {  // the system folder without the internet library
      folder_ = root_.Path() + "/system";
      fs::create_directories(folder_);
      fs::create_symlink(system / "WINSPOOL.DRV", fs::path(folder_) / "WINSPOOL.DRV");
    }
    sys_ = std::make_unique<plat::testing::ScopedSetting>("SYSTEM_DIR", folder_);
  }
  void ExpectModulesReleased() {
    for (const char* m : {"/WINSPOOL.DRV", "/wininet.dll"})
      EXPECT_EQ(GetModuleHandleW(win::Widen(fs::weakly_canonical(folder_ + m).string()).c_str()), nullptr) << m;
  }
  plat::testing::ScopedTempRoot root_;
  std::string folder_;
  std::unique_ptr<plat::testing::ScopedSetting> sys_;
};

TEST_P(Discovery, SourcesAnswerInTheirOrder) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    plat::testing::ScopedTempRoot fresh;
    plat::testing::ScopedSetting version("WINVER", c.winver);
    c.seed();
    char buffer[64];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    DWORD needed = 0;
    EXPECT_EQ(Addr_GetPrinterAddress(c.queue, buffer, sizeof buffer, &needed), c.result);
    ExpectModulesReleased();
    if (!c.address) continue;
    EXPECT_STREQ(buffer, c.address);
    EXPECT_EQ(needed, std::strlen(c.address) + 1);
    // The size query: no buffer, found all the same, the length needed.
    DWORD asked = 0;
    SetLastError(0);
    EXPECT_EQ(Addr_GetPrinterAddress(c.queue, nullptr, 0, &asked), 1u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(asked, std::strlen(c.address) + 1);
  }
}

// A short buffer is found all the same, and nothing cut is left in it, whichever source answers.
TEST_P(Discovery, AShortBufferGetsTheSizeNeededAndNoCutAddress) {
  plat::testing::ScopedSetting version("WINVER", "6.1");
  Port(u"IP_xcv", u"Standard TCP/IP Port", kNet, u"192.168.1.10");
  Queue(u"xcv", u"IP_xcv");
  Port(u"IP_data", u"Standard TCP/IP Port", kNet);
  Queue(u"data", u"IP_data", u"192.168.1.11");
  Queue(u"name", u"http://192.168.1.12/ipp");
  for (const char16_t* queue : {u"xcv", u"data", u"name"}) {
    char buffer[4] = {'#', '#', '#', '#'};
    DWORD needed = 0;
    SetLastError(0);
    EXPECT_EQ(Addr_GetPrinterAddress(queue, buffer, sizeof buffer, &needed), 1u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(needed, 13u);
    EXPECT_TRUE(buffer[0] == '#' || buffer[0] == '\0');  // never a cut address
    EXPECT_NE(buffer[3], '2');
  }
  ExpectModulesReleased();
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTheInternetLibrary, Discovery, ::testing::Bool());

}  // namespace
