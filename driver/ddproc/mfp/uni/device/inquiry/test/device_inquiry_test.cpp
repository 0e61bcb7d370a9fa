// The device inquiry into a DeviceSettings record through VLDRPROC.DLL's own exports beside the
// Bdc stand-in: changed flags, tray records, custom media names (at most twenty, cut to fit,
// whole for a reader meanwhile) and every failure code leaving the caller's record unchanged.
#include "bdc_fixture.h"
#include "bin_staple_media_caps.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "inquiry/device_inquiry.h"
#include "model_info.h"
#include "option_item.h"
#include "paper_records.h"

#include <plat/ports.h>
#include <plat/registry_testing.h>
#include <plat/testing.h>
#include <win/error.h>
#include <win/module.h>
#include <win/spooler.h>
#include <win/sync.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The expected values of the tests hang on these rows: size 260 comes out as OutA4 (value 9) and
// 259 as OutA3 (8), media 226 as Thick2_2nd. The foreign-device case replaces the text 84.2.1 in
// the oid row, so that text has to stay there.
const char kDevice[] = R"(
[bdc.version]
row major=3 minor=1 patch=4 build=15
[bdc.comm]
row address=127.0.0.1 comm=0x2A
[bdc.name]
row model="TX-63" oid=1.3.6.1.4.1.<enterprise>.1.2.1.2.1.84.2.1
[bdc.option]
row type=3 name=Tray3
[bdc.input-tray]
row tray=1 size=260 media=1 value=5 orientation=2
row tray=2 size=259 media=226 value=5 orientation=3 side2=1
[bdc.network]
row mac=0080A1B2C3D4 type=2 mode=4 erp=2
)";

// Rows are numbered from 1, so Papers(3) names Paper1 to Paper3. The text starts its own section
// and can simply be appended to kDevice.
std::string Papers(int n, const std::string& prefix = "Paper") {
  std::string s = "[bdc.paper-name]\n";
  for (int i = 0; i < n; ++i)
    s += "row number=" + std::to_string(i + 1) + " name=\"" + prefix + std::to_string(i + 1) + "\" media=1\n";
  return s;
}

// A size-prefixed list of 48-byte items ending with an empty key.
std::vector<BYTE> ItemList(std::vector<std::pair<const char*, LONG>> items) {
  // One item more than given makes room for the end marker; an empty argument yields a list of
  // that marker alone, in which no key is found.
  std::vector<BYTE> list((items.size() + 1) * 48);
  for (size_t i = 0; i < items.size(); ++i) Opt_WriteHead(list.data() + i * 48, 48, items[i].first, items[i].second, 0);
  Opt_WriteHead(list.data() + items.size() * 48, 48, "", 0, 0);
  return list;
}

// Gives each test a freshly loaded copy of the library, a queue and a small model. Inquire runs
// the inquiry on them with everything wanted, and MediaName reads back the custom names it wrote.
class Inquiry : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(bdctest::BinDir() / "VLDRPROC.DLL", folder_.path() / "VLDRPROC.DLL");
    self_ = LoadLibraryW(bdctest::Wide(folder_.path() / "VLDRPROC.DLL").c_str());
    ASSERT_NE(self_, nullptr);
    queue_ = AddQueue(u"TX-63", u"IP_127.0.0.1");
    ASSERT_NE(queue_, nullptr);
    folder_.Scenario(kDevice + Papers(3));
    BuildModel();
  }
  // The two model lists come from Mdl_AllocList and must be freed by hand; the other tables are
  // vectors and free themselves.
  void TearDown() override {
    ClosePrinter(queue_);
    Mdl_FreeList(model_.InTrayList);
    Mdl_FreeList(model_.MediaTypeList);
    if (self_) FreeLibrary(self_);
  }
  // The handle belongs to the caller, who has to close it.
  static HANDLE AddQueue(const char16_t* name, const char16_t* port) {
    PRINTER_INFO_2W p{};
    p.pPrinterName = const_cast<LPWSTR>(name);
    p.pDriverName = const_cast<LPWSTR>(u"TX-63Series");
    p.pPortName = const_cast<LPWSTR>(port);
    return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
  }
  void BuildModel() {
    model_.CustomMediaType = 1;
    // The manual-feed tray, value 7, stands between the two others on purpose: tray 2 must then
    // land in record 1, with no gap.
    const std::pair<const char*, LONG> trays[] = {{"InTray1", 1}, {"InTrayManual", 7}, {"InTray2", 2}};
    ASSERT_TRUE(Mdl_AllocList(model_.InTrayList, 3, 48));
    for (DWORD i = 0; i < 3; ++i) Opt_WriteHead(Mdl_ListItem(model_.InTrayList, i), 48, trays[i].first, trays[i].second, 0);
    // One plain medium and forty custom ones, 1001 to 1040, which covers the first-side range from
    // 1001 and the second-side range from 1021 with twenty each.
    ASSERT_TRUE(Mdl_AllocList(model_.MediaTypeList, 41, sizeof(MediaTypeRecord)));
    Opt_WriteHead(Mdl_ListItem(model_.MediaTypeList, 0), sizeof(MediaTypeRecord), "Plain", 1, 0);
    for (DWORD i = 0; i < 40; ++i)
      Opt_WriteHead(Mdl_ListItem(model_.MediaTypeList, i + 1), sizeof(MediaTypeRecord),
                    ("Custom" + std::to_string(i)).c_str(), 1001 + static_cast<LONG>(i), 0);
    // Item values equal their positions here. The additional zero-filled item at the end is the
    // empty key that stops the search.
    auto items = [](std::vector<const char*> keys) {
      std::vector<BYTE> v((keys.size() + 1) * kDeviceOptionItemSize);
      for (size_t i = 0; i < keys.size(); ++i)
        Opt_WriteHead(v.data() + i * kDeviceOptionItemSize, kDeviceOptionItemSize, keys[i], static_cast<LONG>(i), 0);
      return v;
    };
    machineItems_ = items({"OpMachine3", "OpMachine4", "OpMachine5"});
    wlanItems_ = items({"DisOpWLAN", "EnaOpWLAN"});
    // Two records get names; the third stays nameless and ends the table.
    table_.resize(3);
    std::strcpy(table_[0].name, "OpMachine");
    table_[0].items = machineItems_.data();
    std::strcpy(table_[1].name, "OpWLAN");
    table_[1].items = wlanItems_.data();
    // The order is that of kTrayValueLists. The lists for weight, colour and hole are empty, so
    // those fields are never written.
    lists_ = {ItemList({{"OutA4", 9}, {"OutA3", 8}}),
              ItemList({{"MediaTypeList_Portrait", 1}, {"MediaTypeList_Landscape", 2}}),
              ItemList({{"Plain", 1}, {"Thick2_2nd", 226}}),
              ItemList({}), ItemList({}), ItemList({})};
    // These point into `lists_`, which must not be changed afterwards.
    for (size_t k = 0; k < 6; ++k) listPointers_[k] = lists_[k].data();
  }
  DWORD Inquire(BYTE* settings, DWORD usb = 0, DWORD flags = 0x4 | 0x20 | 0x40 | 0x4000 | 0x8000,
                const char16_t* queue = u"TX-63") {
    // The inquiry writes only 0 or 1, so a 99 left after the call proves that the flags were not
    // touched.
    optionsChanged_ = traysChanged_ = 99;
    return Dev_InquireDevice(flags, 0, usb, "127.0.0.1", self_, queue, 1, 1, &model_, table_.data(),
                             listPointers_, settings, &optionsChanged_, &traysChanged_, "public", nullptr, 0, 0,
                             nullptr, nullptr, nullptr, nullptr);
  }
  std::u16string MediaName(LONG value) {
    // The name is copied into a string while the lock is held, so the caller can compare it
    // afterwards without the lock.
    win::ScopedLock hold(Media_NamesLock());
    const OptionList list = Mdl_ListView(model_.MediaTypeList);
    const BYTE* item = Opt_FindByValue(list, value);
    // A missing record gives a marker text, so it can be told from a medium that exists but has no
    // name yet.
    return item ? std::u16string(reinterpret_cast<const MediaTypeRecord*>(item)->displayName) : u"<none>";
  }

  // Declared first, so it is set up before the other members and torn down after them.
  plat::testing::ScopedTempRoot root_;
  bdctest::StandInFolder folder_;
  HMODULE self_ = nullptr;
  HANDLE queue_ = nullptr;
  ModelInfo model_{};
  std::vector<BYTE> machineItems_, wlanItems_;
  std::vector<DeviceOptionRecord> table_;
  std::vector<std::vector<BYTE>> lists_;
  const BYTE* listPointers_[6] = {};
  DWORD optionsChanged_ = 0, traysChanged_ = 0;
};

TEST_F(Inquiry, TheNetworkRoadWritesSelectionsTraysAndCustomNames) {
  // All slots start at 0, so the expected position 1 is a change for both options.
  std::vector<BYTE> settings(kDeviceSettingsSize);
  ASSERT_EQ(Inquire(settings.data()), static_cast<DWORD>(kInquiryDone));
  EXPECT_EQ(optionsChanged_, 1u);
  EXPECT_EQ(traysChanged_, 1u);
  EXPECT_EQ(Pdm_Get(settings.data(), Dev_OptionSlot(0)), 1u) << "OpMachine4";
  EXPECT_EQ(Pdm_Get(settings.data(), Dev_OptionSlot(1)), 1u) << "EnaOpWLAN";
  const struct {
    unsigned tray;
    DWORD number;
    WORD size, orientation, media;
  } rows[] = {{0, 1, 9, 1, 1}, {1, 2, 8, 2, 226}};
  for (const auto& r : rows) {
    // The number is read by its raw offset, 32 + 48 per tray, so the record's layout is checked
    // without the accessors that wrote it.
    DWORD number;
    std::memcpy(&number, settings.data() + 32 + 48 * r.tray, 4);
    EXPECT_EQ(number, r.number) << "the manual-feed tray has no record";
    EXPECT_EQ(Pdm_Get(settings.data(), Dev_TrayField(r.tray, dset::tray::kPaperSize)), r.size);
    EXPECT_EQ(Pdm_Get(settings.data(), Dev_TrayField(r.tray, PdmScalar<WORD>{38})), r.orientation);
    EXPECT_EQ(Pdm_Get(settings.data(), Dev_TrayField(r.tray, dset::tray::kMediaType)), r.media);
  }
  EXPECT_EQ(MediaName(1001), u"Paper1");
  // 1023 is 1021 + 2, the second side of the third paper name.
  EXPECT_EQ(MediaName(1023), u"Paper3(Side2)");
  // Empty, not the marker text: the medium is in the list but was never renamed.
  EXPECT_EQ(MediaName(1004), u"") << "no fourth paper name";
  // Selections already made leave the flag clear; the tray flag is set by every found value.
  ASSERT_EQ(Inquire(settings.data()), static_cast<DWORD>(kInquiryDone));
  EXPECT_EQ(optionsChanged_, 0u);
  EXPECT_EQ(traysChanged_, 1u);
}

// The USB road: a queue on a USB port whose port side answers the status job from the scenario.
TEST_F(Inquiry, TheUsbRoadWritesWhatThePortSideAnswered) {
  // The variable must be set, because a string cannot be built from a null pointer.
  const std::string bin = std::getenv("VLDR_BIN_DIR");
  plat::testing::ScopedSetting portSide("PORTSIDE", bin + "/PORTSIDE.DLL");
  // The port is added before the queue that names it.
  ASSERT_EQ(plat::AddPort(u"USB001", u"USB Monitor", PORT_TYPE_WRITE | PORT_TYPE_READ, u""), ERROR_SUCCESS);
  HANDLE usbQueue = AddQueue(u"TX-63 USB", u"USB001");
  ASSERT_NE(usbQueue, nullptr);
  // The model row is left out and added by each case, so both cases share the same tray and option
  // answers.
  const std::string status = "[usb.status]\nrow key=INTRAY2 value=ENABLE\nrow key=TRAY1PAPERSIZE value=A3\n"
                             "row key=TRAY1PAPERDIRECTION value=SEF\nrow key=TRAY1PAPERTYPE value=PAPER\n";
  struct Case {
    const char* model;
    DWORD want;
  } cases[] = {{"TX-63", kInquiryDone}, {"TX-99", kInquiryForeignDevice}};
  for (const auto& c : cases) {
    folder_.Scenario(kDevice + Papers(3) + status + "row key=MODEL value=" + c.model + "\n");
    std::vector<BYTE> settings(kDeviceSettingsSize, 0);
    // Kept to show that a refused device leaves the whole record as it was, including the tray
    // numbers that are prepared before the device is asked.
    const auto before = settings;
    // These flags lack 0x8000, so no paper names are fetched.
    ASSERT_EQ(Inquire(settings.data(), 1, 0x4 | 0x20, u"TX-63 USB"), c.want) << c.model;
    if (c.want != kInquiryDone) {
      EXPECT_EQ(settings, before) << c.model;
      EXPECT_EQ(optionsChanged_, 99u) << c.model;
      continue;
    }
    EXPECT_EQ(traysChanged_, 1u);
    DWORD number;
    std::memcpy(&number, settings.data() + 32, 4);
    // Taken from the model's first tray, since the tray numbers are not part of the status answer.
    EXPECT_EQ(number, 1u);
    EXPECT_EQ(Pdm_Get(settings.data(), Dev_TrayField(0, dset::tray::kPaperSize)), 8u) << "OutA3";
    EXPECT_EQ(Pdm_Get(settings.data(), Dev_TrayField(0, PdmScalar<WORD>{38})), 2u) << "landscape";
    EXPECT_EQ(Pdm_Get(settings.data(), Dev_TrayField(0, dset::tray::kMediaType)), 1u) << "Plain";
    EXPECT_EQ(MediaName(1001), u"") << "paper names are the network road's, asked only with 0x8000";
  }
  ClosePrinter(usbQueue);
}

// Model data with more trays than the record's ten and more device options than its 64 slots:
// everything past them stays as it was.
TEST_F(Inquiry, OversizeModelsStayInsideTheRecord) {
  // The fixture's list is released first, because its holder is about to be reused for twelve
  // trays.
  Mdl_FreeList(model_.InTrayList);
  ASSERT_TRUE(Mdl_AllocList(model_.InTrayList, 12, 48));
  // Numbers from 0x101 up avoid 7, so no tray is skipped as manual feed and the tenth is 0x101 + 9
  // = 0x10A.
  for (DWORD i = 0; i < 12; ++i)
    Opt_WriteHead(Mdl_ListItem(model_.InTrayList, i), 48, "InTray1", static_cast<LONG>(0x101 + i), 0);
  // Seventy named records and a nameless one to end the table: all seventy are asked about, but
  // only 64 have a slot.
  table_.assign(71, DeviceOptionRecord{});
  for (size_t i = 0; i < 70; ++i) {
    std::strcpy(table_[i].name, "OpWLAN");
    table_[i].items = wlanItems_.data();
  }
  std::vector<BYTE> settings(kDeviceSettingsSize, 0);
  const auto before = settings;
  ASSERT_EQ(Inquire(settings.data()), static_cast<DWORD>(kInquiryDone));
  DWORD last;
  // The tenth record starts at 32 + 48 * 9 = 464.
  std::memcpy(&last, settings.data() + 32 + 48 * 9, 4);
  EXPECT_EQ(last, 0x10Au) << "the tenth tray has its record";
  // Ten records end at 32 + 48 * 10 = 512, and the option slots start at 696; nothing between them
  // may change.
  EXPECT_TRUE(std::equal(settings.begin() + 512, settings.begin() + 696, before.begin() + 512)) << "past ten trays";
  EXPECT_EQ(Pdm_Get(settings.data(), Dev_OptionSlot(63)), 1u) << "EnaOpWLAN in the last slot";
  // 64 slots of 4 bytes end at 696 + 256 = 952, so the answers for options 65 to 70 would show up
  // from there on.
  EXPECT_TRUE(std::equal(settings.begin() + 696 + 4 * 64, settings.end(), before.begin() + 696 + 4 * 64))
      << "past 64 slots";
}

TEST_F(Inquiry, TwentyFivePaperNamesRenameTwentyCutToFitWhileReadersSeeWholeNames) {
  // With its number a name has 121 or 122 characters. That fits the 128 of an output record but
  // not the model's field, so the digits are cut off and all the names become 31 times L.
  const std::string longPrefix(120, 'L');
  folder_.Scenario(kDevice + Papers(25, longPrefix));
  // Shared between the two threads, hence atomic.
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::thread reader([&] {
    while (!done) {
      const std::u16string n = MediaName(1001);
      // Empty is the state before the renaming and 31 letters the state after it; anything else is
      // a name seen half written.
      if (!n.empty() && n != std::u16string(31, u'L')) ++torn;
    }
  });
  std::vector<BYTE> settings(kDeviceSettingsSize);
  ASSERT_EQ(Inquire(settings.data()), static_cast<DWORD>(kInquiryDone));
  // Set before the join, as the reader loops until it sees it.
  done = true;
  reader.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(MediaName(1001), std::u16string(31, u'L')) << "cut to 31 characters and the terminator";
  // 24 letters and the 7 characters of the suffix make 31: the name is shortened, not the suffix.
  // 1040 is 1021 + 19, the twentieth record.
  EXPECT_EQ(MediaName(1040), std::u16string(24, u'L') + u"(Side2)") << "the suffix inside the field";
  // 1020 is 1001 + 19, the last first-side medium. A twenty-first record would have run into 1021,
  // the start of the second-side range.
  EXPECT_EQ(MediaName(1020), std::u16string(31, u'L'));
}

TEST_F(Inquiry, FailuresLeaveTheCallersRecordUnchanged) {
  // The defaults describe an ordinary network run, so each case states just what makes it fail.
  struct Case {
    const char* what;
    DWORD want;
    std::string scenario;
    const char* hide = nullptr;
    DWORD usb = 0;
    const char16_t* queue = u"TX-63";
    unsigned failAllocation = 0;
  } cases[] = {
      {"no group-table export", kInquiryMissingExport, kDevice, "DDProc_BdcGroupTableCnt"},
      {"no such queue", kInquiryPrinterNotOpened, kDevice, nullptr, 0, u"missing"},
      {"foreign device", kInquiryForeignDevice,
       std::string(kDevice).replace(std::string(kDevice).find("84.2.1"), 6, "99.2.1")},
      {"device name fails", kInquiryNoAnswer, std::string(kDevice) + "[script]\nrow call=BdcGetDevNameEx2 result=-1\n"},
      {"communication fails", kInquiryCommunicationFailed,
       std::string(kDevice) + "[script]\nrow call=BdcGetDevCommInfoEx result=-5\n"},
      {"no status list on USB", kInquiryNoAnswer, kDevice, nullptr, 1},
      {"allocation fails", kInquiryNoMemory, kDevice, nullptr, 0, u"TX-63", 1},
  };
  for (const auto& c : cases) {
    folder_.Scenario(c.scenario);
    // A non-zero fill makes stray writes visible, zeros included.
    std::vector<BYTE> settings(kDeviceSettingsSize, 0x5A);
    const auto before = settings;
    if (c.hide) plat::testing::HideExport(c.hide);
    if (c.failAllocation) plat::testing::FailAllocation(c.failAllocation);
    const DWORD flags = c.want == kInquiryCommunicationFailed ? 0x2 | 0x4 | 0x20 : 0x4 | 0x20 | 0x40;
    EXPECT_EQ(Inquire(settings.data(), c.usb, flags, c.queue), c.want) << c.what;
    // Both hooks are undone right after the call, so they cannot affect the next case.
    plat::testing::FailAllocation(0);
    if (c.hide) plat::testing::HideExport(c.hide, false);
    EXPECT_EQ(settings, before) << c.what;
    // The flags, too, are written only on success.
    EXPECT_EQ(optionsChanged_, 99u) << c.what;
  }
  std::vector<BYTE> settings(kDeviceSettingsSize);
  // Options are wanted without a table. Trays are not wanted, so the null tray lists are not what
  // is refused.
  EXPECT_EQ(Dev_InquireDevice(0, 0, 0, "127.0.0.1", self_, u"TX-63", 1, 0, &model_, nullptr, nullptr, settings.data(),
                              nullptr, nullptr, "public", nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr),
            static_cast<DWORD>(kInquiryMissingArgument));
  bdctest::StandInFolder none("");
  HMODULE lonely = nullptr;
  fs::copy_file(bdctest::BinDir() / "VLDRPROC.DLL", none.path() / "VLDRPROC.DLL");
  lonely = LoadLibraryW(bdctest::Wide(none.path() / "VLDRPROC.DLL").c_str());
  ASSERT_NE(lonely, nullptr);
  // Nothing is wanted here, so the null table and lists pass the argument check. The run gets past
  // the exports, the printer and the access check, and stops at the library check.
  EXPECT_EQ(Dev_InquireDevice(0x4, 0, 0, "127.0.0.1", lonely, u"TX-63", 0, 0, &model_, nullptr, nullptr,
                              settings.data(), nullptr, nullptr, "public", nullptr, 0, 0, nullptr, nullptr, nullptr,
                              nullptr),
            static_cast<DWORD>(kInquiryNoBdcLibrary));
  FreeLibrary(lonely);
}

TEST(OptionItems, KeysAreFoundWithoutRegardToCase) {
  const auto list = ItemList({{"OutA4", 9}, {"OutA3", 8}});
  LONG v = 0;
  EXPECT_EQ(Opt_FindItemValueByKey(list.data(), "outa3", &v), 1u);
  // The item's value, 8, and not its position, 1.
  EXPECT_EQ(v, 8);
  // An empty key is refused outright, so it cannot match the empty key that ends the list.
  EXPECT_EQ(Opt_FindItemValueByKey(list.data(), "", &v), 0u);
  EXPECT_EQ(Opt_FindItemValueByKey(list.data(), "OutB4", &v), 0u);
  EXPECT_EQ(Opt_FindItemValueByKey(nullptr, "OutA4", &v), 0u);
}

}  // namespace
