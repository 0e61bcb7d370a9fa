// The pre-check's codes over seeded queues, with VLDRPROC.DLL's own address export found by name:
// a TCP/IP queue, a USB queue in each of its states, an old Windows, a module without the export
// and an address too long for the pre-check's buffer.
#include "precheck/comm_precheck.h"
#include "precheck/usb_queue.h"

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
#include <functional>
#include <tuple>
#include <string>
#include <vector>

namespace {

using device_test::AddQueue;
using device_test::MachineText;



void SpoolAJob(HANDLE q) {
  DOC_INFO_1W doc{const_cast<LPWSTR>(u"waiting"), nullptr, nullptr};
  ASSERT_NE(StartDocPrinterW(q, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
  EndDocPrinter(q);
}

void Pause(HANDLE q) { SetPrinterW(q, 0, nullptr, PRINTER_CONTROL_PAUSE); }
void Offline(HANDLE q) {
  DWORD status = PRINTER_STATUS_OFFLINE;
  SetPrinterW(q, 0, reinterpret_cast<LPBYTE>(&status), PRINTER_CONTROL_SET_STATUS);
}

struct Case {
  const char* what;
  const char* winver;
  DWORD attributes;
  std::function<void(HANDLE)> state;
  DWORD allowUsb;
  const char16_t* queue;
  DWORD result, isUsb;
  const char* address;
};

constexpr DWORD kBidi = PRINTER_ATTRIBUTE_ENABLE_BIDI;

class PreCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    sys_ = std::make_unique<plat::testing::ScopedSetting>("SYSTEM_DIR", std::string(std::getenv("VLDR_BIN_DIR")) + "/system");
    module_ = LoadLibraryW(win::Widen(std::string(std::getenv("VLDR_BIN_DIR")) + "/VLDRPROC.DLL").c_str());
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override { FreeLibrary(module_); }
  void SeedMachine(DWORD usbAttributes) {
    ASSERT_EQ(plat::AddPort(u"IP_10.1.2.3", u"Standard TCP/IP Port", PORT_TYPE_WRITE | PORT_TYPE_NET_ATTACHED, u""), ERROR_SUCCESS);
    plat::SetTransceiverAnswer(u"IP_10.1.2.3", u"IPAddress", u"10.1.2.3");
    ASSERT_EQ(plat::AddPort(u"USB001", u"USB Monitor", PORT_TYPE_WRITE | PORT_TYPE_READ, u""), ERROR_SUCCESS);
    MachineText(u"SYSTEM\\CurrentControlSet\\Enum\\USBPRINT\\TX-63\\7&1&0&USB001\\Device Parameters", u"PortName", u"USB001");
    ASSERT_EQ(plat::AddPort(u"LPR_long", u"LPR Port", PORT_TYPE_WRITE | PORT_TYPE_NET_ATTACHED, u""), ERROR_SUCCESS);
    MachineText(u"System\\CurrentControlSet\\Control\\Print\\Monitors\\LPR Port\\Ports\\LPR_long", u"Server Name",
                std::u16string(61, u'h') + u".example");  // 69 characters
    for (auto [name, port, attributes] : {std::tuple{u"TX-63", u"IP_10.1.2.3", kBidi}, std::tuple{u"TX-63 USB", u"USB001", usbAttributes},
                                          std::tuple{u"LPR", u"LPR_long", kBidi}}) {
      HANDLE q = AddQueue(name, port, attributes);
      ASSERT_NE(q, nullptr);
      queues_.push_back(q);
    }
  }
  HMODULE module_ = nullptr;
  plat::testing::ScopedTempRoot root_;
  std::unique_ptr<plat::testing::ScopedSetting> sys_;
  std::vector<HANDLE> queues_;
};

TEST_F(PreCheck, CodesFollowTheQueue) {
  const Case cases[] = {
      {"a TCP/IP queue", "6.1", kBidi, nullptr, 1, u"TX-63", 0, 0, "10.1.2.3"},
      {"a ready USB queue", "6.1", kBidi, nullptr, 1, u"TX-63 USB", 0, 1, ""},
      {"USB with bidi off", "6.1", 0, nullptr, 1, u"TX-63 USB", 5, 7, nullptr},
      {"USB set to work offline", "6.1", kBidi | PRINTER_ATTRIBUTE_WORK_OFFLINE, nullptr, 1, u"TX-63 USB", 6, 7, nullptr},
      {"USB printer offline", "6.1", kBidi, Offline, 1, u"TX-63 USB", 6, 7, nullptr},
      {"USB paused", "6.1", kBidi, Pause, 1, u"TX-63 USB", 7, 7, nullptr},
      {"USB with a job spooled", "6.1", kBidi, SpoolAJob, 1, u"TX-63 USB", 8, 7, nullptr},
      {"USB not allowed", "6.1", kBidi, nullptr, 0, u"TX-63 USB", 4, 7, nullptr},
      {"USB on Windows 5.1", "5.1", kBidi, nullptr, 1, u"TX-63 USB", 4, 7, nullptr},
      {"an address longer than the pre-check's buffer", "6.1", kBidi, nullptr, 1, u"LPR", 4, 7, nullptr},
      {"a queue that cannot be opened", "6.1", kBidi, nullptr, 1, u"missing", 3, 7, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::testing::ScopedTempRoot fresh;
    plat::testing::ScopedSetting version("WINVER", c.winver);
    SeedMachine(c.attributes);
    if (c.state) c.state(queues_[1]);
    std::vector<BYTE> settings(6676);
    DWORD isUsb = 7;
    char address[32];
    std::fill(std::begin(address), std::end(address), '#');
    EXPECT_EQ(Dev_PreCheck(c.allowUsb, module_, c.queue, settings.data(), &isUsb, address, sizeof address), c.result);
    EXPECT_EQ(isUsb, c.isUsb);
    if (c.address) {
      EXPECT_STREQ(address, c.address);
    }
    for (HANDLE q : queues_) ClosePrinter(q);
    queues_.clear();
  }
}

TEST_F(PreCheck, RefusesBadArgumentsAndAModuleWithoutTheExport) {
  SeedMachine(kBidi);
  std::vector<BYTE> settings(6676);
  EXPECT_EQ(Dev_PreCheck(1, nullptr, u"TX-63", settings.data(), nullptr, nullptr, 0), 1u);
  EXPECT_EQ(Dev_PreCheck(1, module_, nullptr, settings.data(), nullptr, nullptr, 0), 1u);
  EXPECT_EQ(Dev_PreCheck(1, module_, u"TX-63", nullptr, nullptr, nullptr, 0), 1u);
  HMODULE other = LoadLibraryW(u"WINSPOOL.DRV");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(Dev_PreCheck(1, other, u"TX-63", settings.data(), nullptr, nullptr, 0), 2u);
  FreeLibrary(other);
  // The address is cut to the caller's buffer, terminated.
  char small[5];
  EXPECT_EQ(Dev_PreCheck(1, module_, u"TX-63", settings.data(), nullptr, small, sizeof small), 0u);
  EXPECT_STREQ(small, "10.1");
  for (HANDLE q : queues_) ClosePrinter(q);
}

TEST_F(PreCheck, UsbPortsAreTheUsbPrintDevicesPorts) {
  SeedMachine(kBidi);
  MachineText(u"SYSTEM\\CurrentControlSet\\Enum\\USB\\VID_1&PID_2\\5&3\\Device Parameters", u"PortName", u"USB002");
  EXPECT_EQ(Usb_IsUsbPort(u"usb001"), 1u);
  EXPECT_EQ(Usb_IsUsbPort(u"USB002"), 0u);  // not a printer device's
  EXPECT_EQ(Usb_IsUsbPort(u"IP_10.1.2.3"), 0u);
  EXPECT_EQ(Usb_IsUsbQueue(queues_[1]), 1u);
  EXPECT_EQ(Usb_IsUsbQueue(queues_[0]), 0u);
  for (HANDLE q : queues_) ClosePrinter(q);
}

}  // namespace
