// Device capabilities by index: every index against the model's lists, bins and staple by the
// selected device options, media types with their custom names and second-side suffix (the
// built-in one and the VLDRUIMD stand-in's), and concurrent queries with different names.
#include "bin_staple_media_caps.h"
#include "caps_fixture.h"
#include "device_capabilities.h"

#include <plat/testing.h>
#include <win/devcaps.h>

#include <atomic>
#include <thread>

namespace {

using namespace capstest;

// Fixture for the capability queries. pub_ is the public DEVMODEW handed to the driver, while dm_
// (the private image), device_ and model_ come from CapsTest. Several answers are read straight
// back from pub_, so the values set here reappear in the table of EveryIndex: 8088 under DC_EXTRA,
// 0x0300 under DC_DRIVER and the two field bits under DC_FIELDS.
class Caps : public CapsTest {
 protected:
  void SetUp() override {
    CapsTest::SetUp();
    pub_.dmSize = sizeof pub_;
    pub_.dmDriverExtra = 8088;
    pub_.dmSpecVersion = DM_SPECVERSION;
    pub_.dmDriverVersion = 0x0300;
    pub_.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    // The tests pick the second-side suffix through settings, so the module that supplies it is
    // let go before and after a test; one still held could carry its suffix into the next test.
    Media_ReleaseUiModule();
  }
  void TearDown() override {
    Media_ReleaseUiModule();
    CapsTest::TearDown();
  }
  // A null device stands for the fixture's device_, so a query without any device record has to
  // call Prc_DeviceCapabilities directly. With a null output the list indices answer with their
  // count alone.
  LONG Ask(DWORD index, void* output = nullptr, const BYTE* device = nullptr) {
    return Prc_DeviceCapabilities(&pub_, dm_.data(), device ? device : device_.data(), nullptr, index, output, nullptr);
  }
  // Asks twice, first for the count and then for the names, and expects the same count both times.
  // A name fills a slot of 64 units, so name 1 starts at unit 64. A refusal of -1 is raised to 0
  // and one spare unit is added, which keeps the buffer non-empty and the loop idle.
  std::vector<std::u16string> MediaNames(const BYTE* device) {
    const LONG n = Ask(DC_MEDIATYPENAMES, nullptr, device);
    std::vector<WCHAR> slots(64 * static_cast<size_t>(std::max<LONG>(n, 0)) + 1);
    EXPECT_EQ(n, Ask(DC_MEDIATYPENAMES, slots.data(), device));
    std::vector<std::u16string> names;
    for (LONG i = 0; i < n; ++i) names.emplace_back(slots.data() + 64 * i);
    return names;
  }
  // Points into the vector itself, so the result is good only until that vector is resized.
  BYTE* SettingsOf(std::vector<BYTE>& device) { return device.data() + offsetof(DeviceDevmode, settings); }
  DEVMODEW pub_{};
};

TEST_F(Caps, EveryIndex) {
  Pdm_Set(dm_.data(), pdm::kFontSubstitute, 1);
  // Extents come packed, width in the low word and length in the high one: 900 by 1390 is 900 |
  // 1390 << 16. Refused indices answer -1. The media count of 6 is the model's two types plus two
  // custom slots with two sides each. In the last row a bit above the low word leaves the answer
  // of DC_PAPERS at 4.
  struct Row {
    DWORD index;
    LONG expected;
  } rows[] = {
      {DC_FIELDS, DM_ORIENTATION | DM_PAPERSIZE}, {DC_PAPERS, 4}, {DC_PAPERSIZE, 4}, {DC_MINEXTENT, 900 | (1390 << 16)},
      {DC_MAXEXTENT, 3200 | (4600 << 16)}, {DC_BINS, 3}, {DC_DUPLEX, 1}, {DC_SIZE, sizeof(DEVMODEW)}, {DC_EXTRA, 8088},
      {DC_VERSION, DM_SPECVERSION}, {DC_DRIVER, 0x0300}, {DC_BINNAMES, 3}, {DC_ENUMRESOLUTIONS, 2},
      {DC_FILEDEPENDENCIES, -1}, {DC_TRUETYPE, DCTT_DOWNLOAD}, {DC_PAPERNAMES, 4}, {DC_ORIENTATION, 90},
      {DC_COPIES, 999}, {DC_BINADJUST, -1}, {20, -1}, {21, -1}, {DC_COLLATE, 1}, {DC_MANUFACTURER, -1}, {DC_MODEL, -1},
      {DC_PERSONALITY, -1}, {DC_PRINTERMEM, -1}, {DC_MEDIAREADY, 4}, {DC_STAPLE, -1}, {DC_COLORDEVICE, 1}, {DC_NUP, -1},
      {DC_MEDIATYPENAMES, 6}, {DC_MEDIATYPES, 6},  // the empty slots name base 0: no record, usable
      {36, -1}, {0x10000 | DC_PAPERS, 4},
  };
  for (const Row& r : rows) EXPECT_EQ(r.expected, Ask(r.index)) << r.index;
  EXPECT_EQ(-1, Prc_DeviceCapabilities(nullptr, dm_.data(), nullptr, nullptr, DC_PAPERS, nullptr, nullptr));
  EXPECT_EQ(-1, Prc_DeviceCapabilities(&pub_, nullptr, nullptr, nullptr, DC_PAPERS, nullptr, nullptr));
  // The landscape angle follows the private record: 90 before this line, 270 after it. The font
  // answer likewise moves from DCTT_DOWNLOAD to DCTT_SUBDEV once substitution is 0.
  Pdm_Set(dm_.data(), pdm::kLandscapeRotation, 1);
  Pdm_Set(dm_.data(), pdm::kFontSubstitute, 0);
  EXPECT_EQ(270, Ask(DC_ORIENTATION));
  EXPECT_EQ(DCTT_SUBDEV, Ask(DC_TRUETYPE));
}

TEST_F(Caps, ListsMatchTheirCounts) {
  WORD codes[4] = {};
  ASSERT_EQ(4, Ask(DC_PAPERS, codes));
  EXPECT_EQ((std::vector<WORD>{1, 9, 8, 256}), std::vector<WORD>(codes, codes + 4));
  // Sizes come as width and length pairs in the order of the codes. Paper 1 in the list (code 9)
  // is at elements 2 and 3, and paper 3 (code 256) starts at element 6, where its width is taken
  // from kCustomWidth instead of the model.
  LONG sizes[8] = {};
  Pdm_Set(dm_.data(), pdm::kCustomWidth, 1500);
  ASSERT_EQ(4, Ask(DC_PAPERSIZE, sizes));
  EXPECT_EQ(2100, sizes[2]);
  EXPECT_EQ(2970, sizes[3]);
  EXPECT_EQ(1500, sizes[6]);
  WCHAR names[4 * 64];
  ASSERT_EQ(4, Ask(DC_PAPERNAMES, names));
  EXPECT_EQ(std::u16string(u"Custom size"), names + 3 * 64);
  LONG resolutions[4] = {};
  ASSERT_EQ(2, Ask(DC_ENUMRESOLUTIONS, resolutions));
  EXPECT_EQ((std::vector<LONG>{600, 600, 1200, 1200}), std::vector<LONG>(resolutions, resolutions + 4));
  WORD bins[3] = {};
  ASSERT_EQ(3, Ask(DC_BINS, bins));
  EXPECT_EQ((std::vector<WORD>{7, 258, 259}), std::vector<WORD>(bins, bins + 3));
  // Tray names have slots of 24 units, not the 64 of paper names, so name 1 starts at unit 24 and
  // longer text is cut to leave room for its terminator.
  WCHAR binNames[3 * 24];
  ASSERT_EQ(3, Ask(DC_BINNAMES, binNames));
  EXPECT_EQ(std::u16string(u"Tray 1 with a name of t"), binNames + 24);  // 23 and a terminator
  // Given a buffer, the extent is also written as two separate LONG values, the same 3200 and 4600
  // that the return value packs.
  LONG extent[2] = {};
  Ask(DC_MAXEXTENT, extent);
  EXPECT_EQ(3200, extent[0]);
  EXPECT_EQ(4600, extent[1]);
}

TEST_F(Caps, BinsAndStapleFollowTheDeviceOptions) {
  DeviceOptions options({{"OpTray1", {"EnaOpInTray1", "DisOpInTray1"}},
                         {"OpOutTrayUnit", {"DisOpOutTrayUnit", "EnaOpOutTrayUnit"}}});
  g_DeviceOptionTable = options.table();
  struct Row {
    // Slot 0 selects in the OpTray1 list and slot 1 in the OpOutTrayUnit list. Index 1 means the
    // disabling key in the first list but the enabling key in the second, so the answers must
    // follow the key and not the number: {1, 1} loses a tray (3 to 2) and gains the stapler (0 to
    // 1).
    DWORD tray, unit;
    LONG bins, staple;
  } rows[] = {{0, 0, 3, 0}, {1, 1, 2, 1}, {7, 9, 3, 0}};  // a selection outside the list selects nothing
  for (const Row& r : rows) {
    Pdm_Set(settings(), Dev_OptionSlot(0), r.tray);
    Pdm_Set(settings(), Dev_OptionSlot(1), r.unit);
    EXPECT_EQ(r.bins, Ask(DC_BINS)) << r.tray;
    EXPECT_EQ(r.staple, Ask(DC_STAPLE)) << r.unit;
  }
  // Without an OpOutTrayUnit option the staple answer is 0, although slot 1 still holds the 9 of
  // the last row.
  DeviceOptions other(std::vector<OptionSpec>{{"OpSomething", {"A"}}});
  g_DeviceOptionTable = other.table();
  EXPECT_EQ(0, Ask(DC_STAPLE));
}

TEST_F(Caps, CustomMediaTypesWithTheBuiltInSuffix) {
  plat::testing::ScopedSetting noSuffix("UIMD_NO_SIDE2", "1");
  SetCustomMedia(settings(), 0, u"Glossy", 1);  // base Plain has a second key: both sides usable
  SetCustomMedia(settings(), 1, u"Card", 3);    // base Thick has none: no second side
  EXPECT_EQ((std::vector<std::u16string>{u"Plain", u"Thick", u"Glossy", u"Glossy(Side2)", u"Card"}), MediaNames(device_.data()));
  // A custom slot k has the value 1001 + k for its front and 1021 + k for its second side, listed
  // next to each other. Slot 0 gives 1001 and 1021; slot 1 gives 1002 and no 1022, as its base has
  // no second side.
  DWORD values[5] = {};
  ASSERT_EQ(5, Ask(DC_MEDIATYPES, values));
  EXPECT_EQ((std::vector<DWORD>{1, 3, 1001, 1021, 1002}), std::vector<DWORD>(values, values + 5));
}

TEST_F(Caps, SuffixFromTheUserInterfaceModule) {
  plat::testing::ScopedSetting suffix("UIMD_SIDE2", " [verso]");
  SetCustomMedia(settings(), 0, u"A custom media name of forty characters!", 1);
  // When name and suffix do not fit in 31 units together, the name gives way and the suffix stays
  // whole: " [verso]" takes 8 units, which leaves 23 of the name. These end in a space, hence the
  // two spaces in the expected text.
  const std::vector<std::u16string> names = MediaNames(device_.data());
  ASSERT_EQ(6u, names.size());
  EXPECT_EQ(u"A custom media name of forty ch", names[2]);  // 31 units and a terminator
  EXPECT_EQ(u"A custom media name of  [verso]", names[3]);
  WCHAR now[256];
  Media_GetSide2Suffix(now, 256);
  EXPECT_EQ(std::u16string(u" [verso]"), now);
}

TEST_F(Caps, MediaValuesBeyondTheSlotsAreUsable) {
  // 1040 is the second side of the last slot, 1021 + 19, so it depends on that slot's base. From
  // 1041 on no slot belongs to the value and nothing rules it out.
  EXPECT_TRUE(Media_IsUsable(*model_, 1041, settings()));
  EXPECT_TRUE(Media_IsUsable(*model_, 40000, settings()));
  SetCustomMedia(settings(), 19, u"Last", 3);
  EXPECT_FALSE(Media_IsUsable(*model_, 1040, settings()));
}

TEST_F(Caps, ConcurrentQueriesEachSeeTheirOwnNames) {
  plat::testing::ScopedSetting noSuffix("UIMD_NO_SIDE2", "1");
  std::vector<BYTE> first(kDeviceDevmodeSize), second(kDeviceDevmodeSize);
  SetCustomMedia(SettingsOf(first), 0, u"First queue's media", 1);
  SetCustomMedia(SettingsOf(second), 0, u"Second queue's media", 1);
  std::atomic<int> wrong{0};
  // Both threads share pub_, dm_ and the model and differ only in their device record, so a name
  // kept in storage common to the calls would turn up in the other thread's list. Positions 2 and
  // 3 are the two sides of custom slot 0, behind the model's own two types.
  auto run = [&](std::vector<BYTE>* device, const std::u16string& expected) {
    for (int i = 0; i < 300; ++i) {
      const std::vector<std::u16string> names = MediaNames(device->data());
      if (names.size() != 6 || names[2] != expected || names[3] != expected + u"(Side2)") ++wrong;
    }
  };
  std::thread a(run, &first, u"First queue's media"), b(run, &second, u"Second queue's media");
  a.join();
  b.join();
  EXPECT_EQ(0, wrong.load());
}

TEST_F(Caps, PrintRateOfTheChosenMachine) {
  model_->DevInfo.PrintRate = 30;
  // The model's unit value 9 is answered as pages per minute.
  model_->DevInfo.PrintRateUnit = 9;
  model_->DevInfo.PrintRatePPM = 31;
  EXPECT_EQ(30, Ask(DC_PRINTRATE));
  EXPECT_EQ(PRINTRATEUNIT_PPM, Ask(DC_PRINTRATEUNIT));
  EXPECT_EQ(31, Ask(DC_PRINTRATEPPM));
  // The group holds its values as text, and its unit is a word instead of a number. The counts of
  // 4 entries and 2 groups include the empty closing element.
  MachineInfoEntry entries[] = {{"PrintRate", "45"}, {"PrintRateUnit1", "IPM"}, {"PrintRatePPM_A4", "50"}, {"", ""}};
  MachineInfoGroup groups[] = {{"Fast", 4, entries}, {"", 0, nullptr}};
  model_->MachineInfoGroups = groups;
  model_->MachineInfoGroupCount = 2;
  DeviceOptions options(std::vector<OptionSpec>{{"OpMachine", {"Slow", "Fast"}}});
  g_DeviceOptionTable = options.table();
  // Selecting item 1 of OpMachine yields the key "Fast", which picks the group of that name; its
  // 45, IPM and 50 then replace the 30, PPM and 31 of DevInfo.
  Pdm_Set(settings(), Dev_OptionSlot(0), 1);
  EXPECT_EQ(45, Ask(DC_PRINTRATE));
  EXPECT_EQ(PRINTRATEUNIT_IPM, Ask(DC_PRINTRATEUNIT));
  EXPECT_EQ(50, Ask(DC_PRINTRATEPPM));
  // The groups are locals of this test while the model is still there for the tear-down, so the
  // pointers to them are taken out first.
  model_->MachineInfoGroups = nullptr;
  model_->MachineInfoGroupCount = 0;
  // Under this system version the print rate is refused with -1, although DevInfo still holds 30.
  plat::testing::ScopedSetting win98("WINVER", "4.10.1998/0");
  EXPECT_EQ(-1, Ask(DC_PRINTRATE));
}

}  // namespace
