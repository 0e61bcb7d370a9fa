// Ports with their monitors and type bits, port transceivers and XcvData, queue status and
// attributes through SetPrinterW, and USB jobs handed to the port side.
#include "spooler_fixture.h"

#include <plat/ports.h>
#include <plat/testing.h>
#include <win/text.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using spool_test::Spooler;

class Ports : public Spooler {
 protected:
  void SetUp() override {
    ASSERT_EQ(plat::AddPort(u"IP_10.1.2.3", u"Standard TCP/IP Port", PORT_TYPE_WRITE | PORT_TYPE_READ | PORT_TYPE_NET_ATTACHED, u"Standard TCP/IP Port"), ERROR_SUCCESS);
    ASSERT_EQ(plat::AddPort(u"USB001", u"USB Monitor", PORT_TYPE_WRITE | PORT_TYPE_READ, u"Virtual printer port for USB"), ERROR_SUCCESS);
    ASSERT_EQ(plat::AddPort(u"\\\\server\\queue", u"Local Port", PORT_TYPE_WRITE, u""), ERROR_SUCCESS);
    ASSERT_EQ(plat::SetTransceiverAnswer(u"IP_10.1.2.3", u"IPAddress", u"10.1.2.3"), ERROR_SUCCESS);
  }
};

TEST_F(Ports, AreListedWithTheirMonitorsAndTypeBits) {
  DWORD needed = 0, returned = 0;
  EXPECT_FALSE(EnumPortsW(nullptr, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  std::vector<BYTE> buf(needed);
  ASSERT_TRUE(EnumPortsW(nullptr, 2, buf.data(), needed, &needed, &returned));
  ASSERT_EQ(returned, 3u);
  const auto* p = reinterpret_cast<const PORT_INFO_2W*>(buf.data());
  EXPECT_EQ(std::u16string(p[0].pPortName), u"IP_10.1.2.3");
  EXPECT_EQ(std::u16string(p[0].pMonitorName), u"Standard TCP/IP Port");
  EXPECT_EQ(p[0].fPortType, PORT_TYPE_WRITE | PORT_TYPE_READ | PORT_TYPE_NET_ATTACHED);
  EXPECT_EQ(std::u16string(p[1].pPortName), u"USB001");
  EXPECT_EQ(p[1].fPortType & PORT_TYPE_NET_ATTACHED, 0u);
  EXPECT_EQ(std::u16string(p[2].pPortName), u"\\\\server\\queue");
  EXPECT_FALSE(EnumPortsW(nullptr, 3, buf.data(), needed, &needed, &returned));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  EXPECT_FALSE(EnumPortsW(u"\\\\elsewhere", 1, buf.data(), needed, &needed, &returned));
  EXPECT_EQ(plat::DeletePort(u"USB001"), ERROR_SUCCESS);
  EXPECT_EQ(plat::DeletePort(u"USB001"), static_cast<DWORD>(ERROR_UNKNOWN_PORT));
}

TEST_F(Ports, TransceiversAnswerPerPort) {
  PRINTER_DEFAULTSW admin{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  HANDLE xcv = nullptr;
  ASSERT_TRUE(OpenPrinterW(u",XcvPort IP_10.1.2.3", &xcv, &admin));
  DWORD needed = 0, status = 0;
  ASSERT_TRUE(plat::XcvData(xcv, u"IPAddress", nullptr, 0, nullptr, 0, &needed, &status));
  EXPECT_EQ(status, static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(needed, 18u);
  char16_t text[9];
  ASSERT_TRUE(plat::XcvData(xcv, u"IPAddress", nullptr, 0, reinterpret_cast<BYTE*>(text), sizeof text, &needed, &status));
  EXPECT_EQ(status, static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(std::u16string(text), u"10.1.2.3");
  ASSERT_TRUE(plat::XcvData(xcv, u"DeviceID", nullptr, 0, nullptr, 0, &needed, &status));  // not answered
  EXPECT_EQ(status, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(needed, 0u);
  DWORD n = 0;
  EXPECT_FALSE(GetPrinterW(xcv, 2, nullptr, 0, &n));  // a transceiver is no queue
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(ClosePrinter(xcv));

  HANDLE queue = Add(u"TX-63");
  EXPECT_FALSE(plat::XcvData(queue, u"IPAddress", nullptr, 0, nullptr, 0, &needed, &status));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  ClosePrinter(queue);
  HANDLE h = nullptr;
  EXPECT_FALSE(OpenPrinterW(u",XcvPort NOPORT", &h, nullptr));
  EXPECT_FALSE(OpenPrinterW(u"\\\\other\\,XcvPort IP_10.1.2.3", &h, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
}

TEST_F(Ports, QueueStatusAndAttributesAreSettable) {
  HANDLE q = Add(u"TX-63 USB", u"TX-63Series", u"USB001");
  struct Step {
    DWORD level, command, value;
    DWORD status, attributes;
  } steps[] = {
      {0, PRINTER_CONTROL_PAUSE, 0, PRINTER_STATUS_PAUSED, 0},
      {0, PRINTER_CONTROL_SET_STATUS, PRINTER_STATUS_OFFLINE | PRINTER_STATUS_PAUSED, PRINTER_STATUS_OFFLINE | PRINTER_STATUS_PAUSED, 0},
      {0, PRINTER_CONTROL_RESUME, 0, PRINTER_STATUS_OFFLINE, 0},
      {2, 0, PRINTER_ATTRIBUTE_ENABLE_BIDI | PRINTER_ATTRIBUTE_WORK_OFFLINE, PRINTER_STATUS_OFFLINE,
       PRINTER_ATTRIBUTE_ENABLE_BIDI | PRINTER_ATTRIBUTE_WORK_OFFLINE},
  };
  for (const auto& s : steps) {
    if (s.level == 0) {
      ASSERT_TRUE(SetPrinterW(q, 0, reinterpret_cast<LPBYTE>(const_cast<DWORD*>(&s.value)), s.command));
    } else {
      std::vector<BYTE> info = Info(q, 2);
      auto* r = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
      r->Attributes = s.value;
      ASSERT_TRUE(SetPrinterW(q, 2, info.data(), 0));
    }
    std::vector<BYTE> info = Info(q, 2);
    const auto* r = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
    EXPECT_EQ(r->Status, s.status);
    EXPECT_EQ(r->Attributes & ~PRINTER_ATTRIBUTE_LOCAL, s.attributes);
  }
  // Another port for the queue.
  std::vector<BYTE> info = Info(q, 2);
  auto* r = reinterpret_cast<PRINTER_INFO_2W*>(info.data());
  r->pPortName = const_cast<LPWSTR>(u"IP_10.1.2.3");
  ASSERT_TRUE(SetPrinterW(q, 2, info.data(), 0));
  info = Info(q, 5);
  EXPECT_EQ(std::u16string(reinterpret_cast<const PRINTER_INFO_5W*>(info.data())->pPortName), u"IP_10.1.2.3");
  ClosePrinter(q);
  HANDLE user = Open(u"TX-63 USB");
  EXPECT_FALSE(SetPrinterW(user, 0, nullptr, PRINTER_CONTROL_PAUSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ClosePrinter(user);
}

DWORD Print(HANDLE q, const char* bytes, const char16_t* datatype) {
  DOC_INFO_1W doc{const_cast<LPWSTR>(u"Printer Configuration"), nullptr, const_cast<LPWSTR>(datatype)};
  const DWORD job = StartDocPrinterW(q, 1, reinterpret_cast<LPBYTE>(&doc));
  DWORD written = 0;
  if (job) WritePrinter(q, const_cast<char*>(bytes), static_cast<DWORD>(std::char_traits<char>::length(bytes)), &written);
  EndDocPrinter(q);
  return job;
}

DWORD JobCount(HANDLE q) {
  DWORD needed = 0, returned = 0;
  EnumJobsW(q, 0, 1, 1, nullptr, 0, &needed, &returned);
  return needed > 0 ? 1 : 0;
}

TEST_F(Ports, UsbJobsGoToThePortSide) {
  const std::string out = root_.Path() + "/probe.out";
  plat::testing::ScopedSetting module("PORTSIDE", std::string(std::getenv("VLDR_BIN_DIR")) + "/portside_probe.so");
  plat::testing::ScopedSetting probe("PORTSIDE_PROBE_OUT", out);
  HANDLE usb = Add(u"TX-63 USB", u"TX-63Series", u"USB001");
  HANDLE net = Add(u"TX-63", u"TX-63Series", u"IP_10.1.2.3");
  ASSERT_NE(Print(usb, "@PJL INFO", u"XPS_PASS"), 0u);
  std::ifstream in(out, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "TX-63 USB|USB001|@PJL INFO");
  EXPECT_EQ(JobCount(usb), 0u);  // printed: gone from the queue
  std::remove(out.c_str());
  ASSERT_NE(Print(net, "data", u"RAW"), 0u);
  EXPECT_FALSE(std::ifstream(out).good());  // a network port's job stays with the spooler
  EXPECT_EQ(JobCount(net), 1u);
  {
    plat::testing::ScopedSetting refuse("PORTSIDE_PROBE_REFUSE", "1");
    ASSERT_NE(Print(usb, "again", nullptr), 0u);
    EXPECT_EQ(JobCount(usb), 1u);  // refused: it waits in the queue
  }
  DOC_INFO_1W bad{const_cast<LPWSTR>(u"x"), nullptr, const_cast<LPWSTR>(u"EMF")};
  EXPECT_EQ(StartDocPrinterW(usb, 1, reinterpret_cast<LPBYTE>(&bad)), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATATYPE));
  ClosePrinter(usb);
  ClosePrinter(net);
}

}  // namespace
