// The device inquiries the print-start bodies ask for, recorded at the inquiry's boundary: road ×
// preview × AutoAcquisition × authentication type × switches, and Bidi_PrintStart_IsCommunicate's
// flags. The queue's address comes from the pre-check through VLDRPROC.DLL's own export; the
// inquiry itself is the recorder.
#include "backend/print_start_capability.h"

#include "device_settings.h"
#include "module_handles.h"
#include "private_devmode.h"
#include "road_fixture.h"
#include "tessera/tessera_binding.h"
#include "tessera/tsra_context.h"
#include "test/machine_seed.h"

#include <plat/ports.h>
#include <plat/registry_testing.h>
#include <plat/testing.h>
#include <win/module.h>
#include <win/spooler.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Recorded {
  DWORD flags;
  bool states, optionsWanted;
  DWORD form, level;
  std::string address;
  bool capability;
};
std::vector<Recorded> g_inquiries;

DWORD Record(const InquiryRequest& r) {
  g_inquiries.push_back({r.flags, r.states != nullptr, r.optionsWanted != 0, r.form, r.tesseraArgument,
                         r.address ? r.address : "", r.authCapability != nullptr});
  return kInquiryDone;
}

class PrintStartFlags : public roadtest::RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    const std::string bin = std::getenv("VLDR_BIN_DIR");
    system_ = std::make_unique<plat::testing::ScopedSetting>("SYSTEM_DIR", bin + "/system");
    printer_ = std::make_unique<plat::testing::ScopedSetting>(
        "PRINTER", std::string(VLDR_TEST_SOURCE_DIR) + "/samples/printer/TX-63.printer");
    dll_ = LoadLibraryW(win::Widen(bin + "/VLDRPROC.DLL").c_str());
    ASSERT_NE(dll_, nullptr);
    Mod_SetInstance(dll_);
    Tsra_InitLock();
    ASSERT_NE(Tsra_LoadLibrary(), nullptr);
    ASSERT_EQ(plat::AddPort(u"IP_127.0.0.1", u"Standard TCP/IP Port", PORT_TYPE_WRITE | PORT_TYPE_NET_ATTACHED, u""),
              ERROR_SUCCESS);
    plat::SetTransceiverAnswer(u"IP_127.0.0.1", u"IPAddress", u"127.0.0.1");
    queue_ = device_test::AddQueue(u"TX-63", u"IP_127.0.0.1", PRINTER_ATTRIBUTE_ENABLE_BIDI);
    ASSERT_NE(queue_, nullptr);
    context_ = TSRACom_Create();
    BackEnd_SetInquiry(&Record);
    g_inquiries.clear();
  }
  void TearDown() override {
    BackEnd_SetInquiry(nullptr);
    TSRACom_Delete(context_);
    ClosePrinter(queue_);
    Tsra_UnloadLibrary();
    Tsra_DeleteLock();
    Mod_SetInstance(nullptr);
    FreeLibrary(dll_);
    RoadTest::TearDown();
  }
  void Road(bool tessera) { Select("OpMachine", tessera ? "Machine50" : "MachineNone"); }
  void Switches(WORD s962, WORD s964) {
    std::memcpy(settings() + kSwitch962At, &s962, 2);
    std::memcpy(settings() + kSwitch964At, &s964, 2);
  }
  LONG Capability(bool preview, char* address = nullptr, DWORD size = 0, const char16_t* name = u"TX-63") {
    model_->PrintPreview = 1;
    std::vector<BYTE> devmode(8088);
    Pdm_Set(devmode.data(), pdm::kPrintPreview, BYTE{preview ? BYTE{1} : BYTE{0}});
    char local[64];
    return Bidi_PrintStart_GetAuthCapability(queue_, name, context_, settings(), address ? address : local,
                                             address ? size : sizeof local, devmode.data());
  }

  plat::testing::ScopedTempRoot root_;
  std::unique_ptr<plat::testing::ScopedSetting> system_, printer_;
  HMODULE dll_ = nullptr;
  HANDLE queue_ = nullptr;
  TsraComContext* context_ = nullptr;
};

const char* const kTypes[] = {"DevUserAuthentic_Dis", "DevUserAuthentic_Engin", "DevUserAuthentic_GeneralSV"};

TEST_F(PrintStartFlags, InquiryFlagsByRoadPreviewAcquisitionTypeAndSwitches) {
  struct Case {
    bool tessera, preview;
    WORD autoAcquisition;
    const char* type;
    WORD s962;
    size_t inquiries;
    DWORD flags;
  } cases[] = {
      {false, false, 1, kTypes[1], 0, 1, 0x4027}, {false, false, 2, kTypes[2], 0, 1, 0x4027},
      {false, false, 0, kTypes[1], 0, 0, 0},        // no inquiry with AutoAcquisition 0
      {false, true, 1, kTypes[1], 0, 1, 0x4223},  {false, true, 0, kTypes[1], 0, 0, 0},
      {true, false, 1, kTypes[0], 0, 1, 0x4C27},    // type 1: base | 0xC00
      {true, false, 2, kTypes[2], 0, 1, 0x5C27},    // other types, AutoAcquisition 2: base | 0x1C00
      {true, false, 1, kTypes[2], 0, 1, 0x7C27},    // AutoAcquisition 1
      {true, false, 0, kTypes[2], 1, 0, 0},         // 962 set but no user authentication selected
      {true, true, 1, kTypes[2], 0, 1, 0x4623},   {true, true, 0, kTypes[2], 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tessera " << c.tessera << " preview " << c.preview << " aa "
                                    << c.autoAcquisition << " " << c.type << " 962 " << c.s962);
    g_inquiries.clear();
    std::fill(settings_.begin(), settings_.end(), 0);
    Road(c.tessera);
    Select("DevUserAuthentication", c.type);
    Pdm_Set(settings(), dset::kAutoAcquisition, c.autoAcquisition);
    Switches(c.s962, 0);
    char address[64];
    std::memset(address, 'x', sizeof address);
    Capability(c.preview, address, sizeof address);
    EXPECT_STREQ(address, "127.0.0.1");  // written after the pre-check on every path
    ASSERT_EQ(g_inquiries.size(), c.inquiries);
    if (!c.inquiries) continue;
    const Recorded& r = g_inquiries[0];
    EXPECT_EQ(r.flags, c.flags);
    EXPECT_EQ(r.address, "127.0.0.1");
    EXPECT_EQ(r.states, c.tessera);
    EXPECT_EQ(r.form, c.tessera ? 1u : 0u);
    EXPECT_EQ(r.level, c.tessera ? 2u : 0u);  // API 5.0
    EXPECT_EQ(r.capability, c.tessera && !c.preview);
  }
}

TEST_F(PrintStartFlags, TheTableOfTheTesseraRoadWithoutAcquisition) {
  // The Tessera-road flags as data: base 3 without acquisition.
  EXPECT_EQ(PrintStart_InquiryFlags(PrintStartRoad::Tessera, false, 0, 3), 0x1C03u);
  EXPECT_EQ(PrintStart_InquiryFlags(PrintStartRoad::Tessera, false, 0, 0), 0xC03u);
  EXPECT_EQ(PrintStart_InquiryFlags(PrintStartRoad::Tessera, false, 2, 1), 0x4C27u);
  EXPECT_EQ(PrintStart_IsCommunicateFlags(1, 1, 1), 0u);
  EXPECT_EQ(PrintStart_IsCommunicateFlags(3, 0, 1), 0x1C03u);
  EXPECT_EQ(PrintStart_IsCommunicateFlags(3, 1, 2), 0x1C03u);
  EXPECT_EQ(PrintStart_IsCommunicateFlags(3, 1, 1), 0x3C03u);
}

TEST_F(PrintStartFlags, IsCommunicateAsksTheTesseraInquiryWithItsFlags) {
  Road(true);
  Select("DevUserAuthentication", kTypes[2]);
  Pdm_Set(settings(), dset::kAutoAcquisition, WORD{1});
  Switches(1, 0);
  DWORD place = 77;
  Bidi_PrintStart_IsCommunicate(queue_, settings(), context_, "127.0.0.1", &place);
  ASSERT_EQ(g_inquiries.size(), 1u);
  EXPECT_EQ(g_inquiries[0].flags, 0x3C03u);
  EXPECT_TRUE(g_inquiries[0].states);
  EXPECT_FALSE(g_inquiries[0].optionsWanted);  // options and trays not wanted
  EXPECT_EQ(g_inquiries[0].form, 1u);
}

TEST_F(PrintStartFlags, APreCheckFailureEndsWithAnEmptyAddressAndNoInquiry) {
  Road(false);
  Pdm_Set(settings(), dset::kAutoAcquisition, WORD{1});
  // A port name that names no printer address.
  HANDLE lost = device_test::AddQueue(u"TX-63 lost", u"http://10.1.2.3/cgi", PRINTER_ATTRIBUTE_ENABLE_BIDI);
  char address[64];
  std::memset(address, 'x', sizeof address);
  EXPECT_EQ(Capability(false, address, sizeof address, u"TX-63 lost"), 0);
  EXPECT_EQ(address[0], '\0');
  EXPECT_TRUE(g_inquiries.empty());
  ClosePrinter(lost);
  // A buffer of size 0 is never written.
  address[0] = 'x';
  Capability(false, address, 0);
  EXPECT_EQ(address[0], 'x');
}

TEST_F(PrintStartFlags, SessionsKeptOrFreedByTypeAndSwitch) {
  struct Case {
    const char* type;
    WORD autoAcquisition, s964;
    DWORD live;
    size_t inquiries;
  } cases[] = {
      {"DevUserAuthentic_Engin", 0, 0, 1, 0},  // AutoAcquisition 0, 962 clear, type 3: stored session kept
      {"DevUserAuthentic_Engin", 1, 0, 1, 1},
      {"DevUserAuthentic_Engin", 1, 1, 0, 1},  // switch 964: not kept
      {"DevUserAuthentic_Dis", 1, 0, 0, 1},    // type 1: not kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " aa " << c.autoAcquisition << " 964 " << c.s964);
    g_inquiries.clear();
    std::fill(settings_.begin(), settings_.end(), 0);
    Road(false);
    Select("DevUserAuthentication", c.type);
    Pdm_Set(settings(), dset::kAutoAcquisition, c.autoAcquisition);
    Switches(0, c.s964);
    Capability(false);
    EXPECT_EQ(g_inquiries.size(), c.inquiries);
    EXPECT_EQ(context_->liveSession, c.live);
    EXPECT_EQ(context_->session == &context_->embeddedSession, c.live == 0);
  }
}

TEST_F(PrintStartFlags, WithoutTheModelNothingIsDoneOrWritten) {
  g_ModelInfo = nullptr;
  char address[8];
  std::memset(address, 'x', sizeof address);
  EXPECT_EQ(Capability(false, address, sizeof address), 0);
  EXPECT_EQ(address[0], 'x');
  DWORD place = 77;
  EXPECT_EQ(Bidi_PrintStart_IsCommunicate(queue_, settings(), context_, "127.0.0.1", &place), 0);
  EXPECT_EQ(place, 77u);
  EXPECT_TRUE(g_inquiries.empty());
  g_ModelInfo = model_;
}

}  // namespace
