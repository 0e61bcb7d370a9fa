// Bidi_WakeOnCall through VLDRPROC.DLL beside the Bdc and Tessera stand-ins and a small model:
// the interval over the virtual clock (also across the wrap) and over a second process reading
// the same printer data, what is sent for the model's switch and the wireless selections (the
// stand-ins' call log is the assertion), and the roads on which nothing is sent.
#include "backend/wake_on_call.h"
#include "bdc_fixture.h"
#include "device_settings.h"
#include "model_fixture.h"
#include "printer_data/printer_data_values.h"
#include "test/machine_seed.h"

#include <plat/clock_testing.h>
#include <plat/ports.h>
#include <plat/registry_testing.h>
#include <plat/testing.h>
#include <win/module.h>
#include <win/spooler.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The model: two machines (5.0 and 4.2), the wireless options and the wake-up switch; `wake` is
// the "WakeOnCall" word (none: no such row).
std::string WakeModel(const std::string& wake) {
  return std::string(R"(
section FeatureSetting
  list setting
  row DeviceInfoCache Enable
)") + (wake.empty() ? "" : "  row WakeOnCall " + wake + "\n") + R"(end
section MachineInfo
  records machinegroup
  row name=Machine50 count=2 entries={ TSRAVersion "VERSION_5_0"; Cache "Enable" }
  row name=Machine42 count=2 entries={ TSRAVersion "VERSION_4_2"; Cache "Enable" }
end
)" + std::string(modeltest::kDevOptionSchema) + R"(
section DeviceOption
  records devoption
  row name=OpMachine text="Machine"
  row name=OpWLAN text="Wireless LAN"
  row name=OpWLAN_Mode text="Wireless mode"
  row name=OpWLAN_ErpRet text="Return from energy saving"
end
section OpMachine
  title Machine50
  string Machine50 "5.0"
  string Machine42 "4.2"
end
section OpWLAN
  title DisOpWLAN
  string DisOpWLAN "Off"
  string EnaOpWLAN "On"
end
section OpWLAN_Mode
  title OpWLAN_Mode_NotUse
  string OpWLAN_Mode_NotUse "Not used"
  string OpWLAN_Mode_ErPOnly "ErP only"
end
section OpWLAN_ErpRet
  title OpWLAN_ErpRet_NotUse
  string OpWLAN_ErpRet_NotUse "Not used"
  string OpWLAN_ErpRet_MP "MP"
  string OpWLAN_ErpRet_Uni "Uni"
end
section ChkWakeUpDevice
  title-row 1
  records numbers
  row key=W value=1
end
)";
}

// Slots and item positions of the model above.
enum Slot : unsigned { kMachine = 0, kWlan = 1, kMode = 2, kErpRet = 3 };

// VLDRPROC.DLL, the stand-ins and the model in one folder, a queue "TX-63" whose port answers the
// printer's address, and the deliverable's Bidi_WakeOnCall.
class WakeFolder {
 public:
  explicit WakeFolder(const std::string& wake = "SLEEP2&ERP", const char* bdc = "VLDRBDCL.DLL") : folder_(bdc) {
    vpdtest::TempFolder scratch;
    fs::copy_file(vpdtest::CompileModel(scratch, modeltest::kSchemas + WakeModel(wake)), folder_.path() / "VLDRPROC.VPD");
    folder_.Copy("VLDRPROC.DLL", "VLDRPROC.DLL");
    folder_.Copy("VLDRNETC.DLL", "VLDRNETC.DLL");
    EXPECT_EQ(plat::AddPort(u"IP_127.0.0.1", u"Standard TCP/IP Port", PORT_TYPE_WRITE | PORT_TYPE_NET_ATTACHED, u""),
              ERROR_SUCCESS);
    plat::SetTransceiverAnswer(u"IP_127.0.0.1", u"IPAddress", u"127.0.0.1");
    queue_ = device_test::AddQueue(u"TX-63", u"IP_127.0.0.1", PRINTER_ATTRIBUTE_ENABLE_BIDI);
    EXPECT_NE(queue_, nullptr);
    module_ = LoadLibraryW(bdctest::Wide(folder_.path() / "VLDRPROC.DLL").c_str());
    EXPECT_NE(module_, nullptr);
    wake_ = win::GetProc<decltype(&Bidi_WakeOnCall)>(module_, "Bidi_WakeOnCall");
    EXPECT_NE(wake_, nullptr);
    Pdm_Set(settings(), dset::kChkWakeUpDevice, WORD{1});
  }
  ~WakeFolder() {
    if (module_) FreeLibrary(module_);
    ClosePrinter(queue_);
  }
  WakeFolder(const WakeFolder&) = delete;
  WakeFolder& operator=(const WakeFolder&) = delete;

  BYTE* settings() { return settings_.data(); }
  void Select(Slot slot, DWORD position) { Pdm_Set(settings(), Dev_OptionSlot(slot), position); }
  // Row 13 of the wireless rules: the only one that sends a Wake-on-LAN packet, with a MAC.
  void SelectErpReturn() {
    Select(kWlan, 1);
    Select(kMode, 1);
    Select(kErpRet, 1);
  }
  void StoreMac(const char* text) {
    ASSERT_EQ(Prn_WriteMacAddress(queue_, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(std::strlen(text))), 1u);
  }
  LONG Wake(const char16_t* name = u"TX-63") { return wake_(queue_, name, settings()); }
  LONG Wake(HANDLE queue, const char16_t* name) { return wake_(queue, name, settings()); }
  size_t WakeUps() const { return folder_.Calls("TSRAWakeUpDevice").size(); }
  size_t WakeOnLans() const { return folder_.Calls("BdcSendWOL").size(); }
  const bdctest::StandInFolder& folder() const { return folder_; }
  HANDLE queue() const { return queue_; }

 private:
  bdctest::StandInFolder folder_;
  HANDLE queue_ = nullptr;
  HMODULE module_ = nullptr;
  decltype(&Bidi_WakeOnCall) wake_ = nullptr;
  std::vector<BYTE> settings_ = std::vector<BYTE>(kDeviceSettingsSize);
};

std::string Value(const printer::LoggedEvent& e, const char* name) {
  const std::string* v = e.Find(name);
  return v ? *v : "<absent>";
}

class WakeDevice : public ::testing::Test {
 protected:
  plat::testing::ScopedTempRoot root_;
};

TEST_F(WakeDevice, AtMostOncePerIntervalAlsoAcrossTheWrap) {
  WakeFolder f;
  const struct {
    DWORD start, gap;
    size_t wakeUps;
  } cases[] = {{100000, 2999, 1}, {100000, 3000, 2}, {100000, 0, 1}, {0xFFFFFF00u, 2999, 1}, {0xFFFFFF00u, 3000, 2},
               {0xFFFFF000u, 5000, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.gap);
    ASSERT_EQ(Prn_WriteWakeOnCall(u"TX-63", c.start - 50000), 1u);
    const size_t before = f.WakeUps();
    plat::testing::VirtualClock clock(c.start);
    EXPECT_EQ(f.Wake(), 0);
    if (c.gap) Sleep(c.gap);
    EXPECT_EQ(f.Wake(), 0);
    EXPECT_EQ(f.WakeUps() - before, c.wakeUps);
    // Both calls rewrite the stamp.
    EXPECT_EQ(Prn_ReadWakeOnCall(u"TX-63"), c.start + c.gap);
  }
  auto calls = f.folder().Calls("TSRAWakeUpDevice");
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(Value(calls[0], "address"), "127.0.0.1");
  EXPECT_EQ(f.WakeOnLans(), 0u);  // no wireless rule for it
}

TEST_F(WakeDevice, WhatIsSentFollowsTheModelAndTheSelections) {
  const struct {
    const char* wake;
    bool erp;     // the selections of rule 13
    bool mac;     // a "<BDC>" address stored
    WORD setting;
    size_t wakeOnLans, wakeUps;
  } cases[] = {
      {"SLEEP2&ERP", true, true, 1, 1, 1}, {"SLEEP2", true, true, 1, 0, 1}, {"Enable", true, true, 1, 0, 1},
      {"", true, true, 1, 0, 0},           {"SLEEP2&ERP", true, false, 1, 0, 1},  // rule 12: no MAC known
      {"SLEEP2&ERP", false, true, 1, 0, 1},  // rule 3
      {"SLEEP2&ERP", false, true, 0, 0, 0},  // rule 1: the user does not wake the device
      {"SLEEP2&ERP", true, true, 0, 0, 0},   // rule 11
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wake << " erp " << c.erp << " mac " << c.mac << " setting " << c.setting);
    plat::testing::ScopedTempRoot fresh;
    WakeFolder f(c.wake);
    if (c.erp) f.SelectErpReturn();
    if (c.mac) f.StoreMac("<BDC>0080A1B2C3D4");
    Pdm_Set(f.settings(), dset::kChkWakeUpDevice, c.setting);
    plat::testing::VirtualClock clock(100000);
    EXPECT_EQ(f.Wake(), 0);
    EXPECT_EQ(f.WakeOnLans(), c.wakeOnLans);
    EXPECT_EQ(f.WakeUps(), c.wakeUps);
    if (c.wakeOnLans) {
      // The packet's request is the stored MAC address; the wake-up names the device's address.
      EXPECT_EQ(Value(f.folder().Calls("BdcSendWOL")[0], "request"), "0080A1B2C3D4");
      EXPECT_EQ(Value(f.folder().Calls("TSRAWakeUpDevice")[0], "address"), "127.0.0.1");
    }
  }
}

TEST_F(WakeDevice, RoadsThatWakeNothing) {
  {
    SCOPED_TRACE("API version 4.2");
    WakeFolder f;
    f.Select(kMachine, 1);
    plat::testing::VirtualClock clock(100000);
    EXPECT_EQ(f.Wake(), kWakeNotPossible);
    EXPECT_EQ(f.WakeUps(), 0u);
  }
  {
    SCOPED_TRACE("no Bdc library");
    plat::testing::ScopedTempRoot fresh;
    WakeFolder f("SLEEP2&ERP", "");
    plat::testing::VirtualClock clock(100000);
    EXPECT_EQ(f.Wake(), kWakeNotPossible);
    EXPECT_EQ(f.WakeUps(), 0u);
  }
  {
    SCOPED_TRACE("a USB queue and a queue without an address");
    plat::testing::ScopedTempRoot fresh;
    WakeFolder f;
    ASSERT_EQ(plat::AddPort(u"USB001", u"USB Monitor", PORT_TYPE_WRITE | PORT_TYPE_READ, u""), ERROR_SUCCESS);
    device_test::MachineText(u"SYSTEM\\CurrentControlSet\\Enum\\USBPRINT\\TX-63\\7&1&0&USB001\\Device Parameters",
                             u"PortName", u"USB001");
    HANDLE usb = device_test::AddQueue(u"TX-63 USB", u"USB001", PRINTER_ATTRIBUTE_ENABLE_BIDI);
    // A port name that names no printer address.
    HANDLE lost = device_test::AddQueue(u"TX-63 lost", u"http://10.1.2.3/cgi", PRINTER_ATTRIBUTE_ENABLE_BIDI);
    plat::testing::VirtualClock clock(100000);
    EXPECT_EQ(f.Wake(usb, u"TX-63 USB"), kWakeDone);
    EXPECT_EQ(f.Wake(lost, u"TX-63 lost"), kWakeNotPossible);
    EXPECT_EQ(f.WakeUps(), 0u);
    EXPECT_EQ(f.WakeOnLans(), 0u);
    // Without a name nothing is stamped or woken.
    EXPECT_EQ(f.Wake(nullptr), kWakeDone);
    EXPECT_EQ(f.WakeUps(), 0u);
    ClosePrinter(usb);
    ClosePrinter(lost);
  }
}

}  // namespace
