// The acquisition exports through VLDRPROC.DLL beside the Bdc stand-in: what the device is asked
// on a first run, a second run with unchanged stamps and a run after one stamp changed; states
// the device leaves open; the forms' failure rules; paper names past the room of 20.
#include "bdc_fixture.h"
#include "credential_cipher.h"
#include "printer_data/printer_data_values.h"

#include <plat/identity.h>
#include <plat/registry.h>
#include <plat/registry_testing.h>
#include <win/error.h>
#include <win/memory.h>
#include <win/module.h>
#include <win/registry.h>
#include <win/spooler.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bdctest::StandInFolder;

using InfoFn = LONG(WINAPI*)(DWORD, DWORD, const char*, DWORD*, DWORD, void*, DWORD, void*, const char*, DWORD*,
                             HANDLE, DWORD*, DWORD, DWORD, DWORD*, BYTE*, DWORD*, BYTE*, BYTE*);
using PaperFn = LONG(WINAPI*)(const char*, DWORD*, BYTE*, const char*, HANDLE, const DWORD*, const BYTE*, DWORD);

std::string Renewal(const std::map<int, std::string>& stamps) {
  static const char* names[] = {"Option", "Equipment", "InputTray", "AuthSetting", "Overlay", "Abbreviation"};
  std::string s = "[bdc.renewal]\n";
  for (auto& [c, stamp] : stamps) s += "row category=" + std::to_string(c) + " name=" + names[c] + " stamp=" + stamp + "\n";
  return s;
}
std::map<int, std::string> AllStamps(char last = '1') {
  std::map<int, std::string> m;
  for (int c = 0; c < 6; ++c) m[c] = std::string("20261231000000") + char('0' + c);
  m[1].back() = last;
  return m;
}

std::string Papers(int n) {
  std::string s = "[bdc.paper-name]\n";
  for (int i = 0; i < n; ++i) s += "row number=" + std::to_string(i + 1) + " name=Paper" + std::to_string(i + 1) + " media=1\n";
  return s;
}

const char kDevice[] = R"(
[bdc.version]
row major=3 minor=1 patch=4 build=15
[bdc.comm]
row address=127.0.0.1 comm=0x2A
[bdc.name]
row model="TX-63" oid=1.3.6.1.4.1.<enterprise>.1.2.1.2.1.84.2.1
[bdc.firmware]
row name=main version=1.0
[bdc.memory]
row slot=1 size=512 type=3
[bdc.option]
row type=3 name=Tray3
row type=6 name="Punch Kit1"
[bdc.input-tray]
row tray=1 size=260 media=1 value=5 orientation=2
[bdc.output-tray]
row number=1 name=Out
[bdc.finisher]
row name=F mask=0x56
[bdc.network]
row mac=0080A1B2C3D4 type=2 mode=4 erp=2
[bdc.media-path]
row kind=1 path=1
[bdc.tessera]
row version=5 enabled=1 secure=1 port=50443 level=2
[bdc.auth]
row place=4 account=2 public=1 count=0
[bdc.encryption]
row kind=2 cipher=1
)";

// Every cached query of the device, by entry point.
const char* kCachedEntries[] = {"BdcGetDevNameEx2",        "BdcGetDevMemoryCapacity2", "BdcGetDevOptionInfo2",
                                "BdcGetDevNetGeneralInfo", "BdcGetDevInputTrayInfoEx2", "BdcGetDevMediaPathInfo2",
                                "BdcGetDevFinisherInfo2",  "BdcGetDevAuthCapability",   "BdcGetDevTesseraConf",
                                "BdcGetDevEncryptionSetting"};
constexpr size_t kFirstRunCalls = 5 * 2 + 5;  // five lists, five fixed records
constexpr DWORD kAllFlags = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000 |
                            0x2000 | 0x4000;

class Acquisition : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy_file(bdctest::BinDir() / "VLDRPROC.DLL", folder_.path() / "VLDRPROC.DLL");
    module_ = LoadLibraryW(bdctest::Wide(folder_.path() / "VLDRPROC.DLL").c_str());
    ASSERT_NE(module_, nullptr);
    info_ = win::GetProc<InfoFn>(module_, "DDProc_GetPrinterInfo_MIB2");
    papers_ = win::GetProc<PaperFn>(module_, "DDProc_EntryPaperNameStatus");
    PRINTER_INFO_2W p{};
    p.pPrinterName = const_cast<LPWSTR>(u"TX-63");
    p.pDriverName = const_cast<LPWSTR>(u"TX-63Series");
    p.pPortName = const_cast<LPWSTR>(u"IP_127.0.0.1");
    printer_ = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
    ASSERT_NE(printer_, nullptr);
    Device(AllStamps());
  }
  void TearDown() override {
    ClosePrinter(printer_);
    if (module_) FreeLibrary(module_);
  }
  void Device(const std::map<int, std::string>& stamps, const std::string& extra = "") {
    folder_.Scenario(kDevice + Renewal(stamps) + Papers(3) + extra);
  }
  // Calls per entry point since the last call of Asked().
  std::map<std::string, size_t> Asked() {
    std::map<std::string, size_t> now;
    for (auto& e : folder_.Log())
      if (e.event == "call") ++now[e.entry];
    std::map<std::string, size_t> delta;
    for (auto& [entry, n] : now)
      if (n > seen_[entry]) delta[entry] = n - seen_[entry];
    seen_ = now;
    return delta;
  }
  // Removes every stored value of the user.
  void ClearCache() { RegDeleteTreeW(HKEY_CURRENT_USER, u"Software"); }
  size_t CachedAsked(const std::map<std::string, size_t>& asked) {
    size_t n = 0;
    for (const char* e : kCachedEntries) n += asked.count(e) ? asked.at(e) : 0;
    return n;
  }
  LONG Run(DWORD flags, DWORD* states, DWORD form = 0, DWORD skip = 0) {
    DWORD comm = 0;
    DWORD tessera[5] = {}, encryption[2] = {};
    BYTE auth[744] = {};
    std::memset(options_, 0, sizeof options_);
    std::strcpy(options_[0].key, "OpMachine");
    std::strcpy(options_[1].key, "OpWLAN");
    return info_(flags, skip, "127.0.0.1", &accepted_, 2, options_, 0, nullptr, "public", &comm, printer_, states,
                 3, form, tessera, auth, encryption, paperRecords_, &paperCount_);
  }

  struct Option {
    char key[32];
    char value[32];
  };
  plat::testing::ScopedTempRoot root_;
  StandInFolder folder_;
  HMODULE module_ = nullptr;
  InfoFn info_ = nullptr;
  PaperFn papers_ = nullptr;
  HANDLE printer_ = nullptr;
  std::map<std::string, size_t> seen_;
  DWORD accepted_ = 99;
  Option options_[2];
  BYTE paperRecords_[20 * 280] = {};
  BYTE paperCount_ = 0;
};

TEST_F(Acquisition, ASecondRunAsksNothingCachedAndAChangedStampRereadsItsItems) {
  DWORD states[6] = {9, 9, 9, 9, 9, 9};
  const size_t live = win::LiveBlockCount();
  ASSERT_EQ(Run(kAllFlags, states), 1);
  EXPECT_EQ(accepted_, 1u);
  EXPECT_EQ(std::vector<DWORD>(states, states + 6), std::vector<DWORD>(6, 0)) << "nothing stored yet: all changed";
  EXPECT_STREQ(options_[0].value, "OpMachine4");
  EXPECT_STREQ(options_[1].value, "EnaOpWLAN");
  auto first = Asked();
  EXPECT_EQ(CachedAsked(first), kFirstRunCalls) << "each list asked with its size call, fixed once";

  ASSERT_EQ(Run(kAllFlags, states), 1);
  EXPECT_EQ(std::vector<DWORD>(states, states + 6), std::vector<DWORD>(6, 1));
  EXPECT_STREQ(options_[0].value, "OpMachine4") << "from the cache";
  auto second = Asked();
  EXPECT_EQ(CachedAsked(second), 0u);
  EXPECT_EQ(second["BdcGetDevRenewalInfo"], 2u);
  EXPECT_EQ(second["BdcGetDevFirmwareVersion"], 2u) << "not a cached item";

  Device(AllStamps('7'));  // Equipment changed
  ASSERT_EQ(Run(kAllFlags, states), 1);
  EXPECT_EQ(std::vector<DWORD>(states, states + 6), (std::vector<DWORD>{1, 0, 1, 1, 1, 1}));
  auto third = Asked();
  const std::map<std::string, size_t> equipment = {{"BdcGetDevNameEx2", 1},        {"BdcGetDevMemoryCapacity2", 2},
                                                   {"BdcGetDevOptionInfo2", 2},    {"BdcGetDevNetGeneralInfo", 2},
                                                   {"BdcGetDevTesseraConf", 1}};
  for (const char* e : kCachedEntries)
    EXPECT_EQ(third.count(e) ? third[e] : 0, equipment.count(e) ? equipment.at(e) : 0) << e;
  EXPECT_EQ(win::LiveBlockCount(), live);
  EXPECT_EQ(folder_.Count("VLDRBDCL", "load"), folder_.Count("VLDRBDCL", "unload"));
}

// A user hive that cannot be opened (a folder stands where its file belongs): nothing is read or
// stored, and every run still answers from the device.
TEST_F(Acquisition, AnUnusableRegistryNeverFailsTheFlow) {
  const std::string hive = plat::UserHivePath(plat::SidTextOfUid(plat::ProcessUser().uid));
  fs::create_directories(hive);
  for (int run = 0; run < 2; ++run) {
    DWORD states[6];
    ASSERT_EQ(Run(kAllFlags, states), 1) << run;
    EXPECT_STREQ(options_[0].value, "OpMachine4") << run;
    EXPECT_STREQ(options_[1].value, "EnaOpWLAN") << run;
    EXPECT_EQ(CachedAsked(Asked()), kFirstRunCalls) << run;
  }
  HKEY key = nullptr;
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), ERROR_SUCCESS) << "still unusable";
}

TEST_F(Acquisition, StatesTheDeviceLeavesOpenAreAskedAndNeverStored) {
  DWORD states[6];
  ASSERT_EQ(Run(kAllFlags, states), 1);
  Asked();
  auto stamps = AllStamps();
  stamps.erase(0);                     // no Option
  stamps[3] = "000000000000000";       // AuthSetting without a stamp
  stamps.erase(5);                     // no Abbreviation
  Device(stamps);
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(Run(kAllFlags, states), 1);
    EXPECT_EQ(std::vector<DWORD>(states, states + 6), (std::vector<DWORD>{2, 1, 1, 2, 1, 2}));
    auto asked = Asked();
    EXPECT_EQ(asked["BdcGetDevOptionInfo2"], 2u) << "primary category Option: always asked";
    EXPECT_EQ(asked["BdcGetDevMediaPathInfo2"], 1u);
    EXPECT_EQ(asked["BdcGetDevAuthCapability"], 1u);
    EXPECT_EQ(asked.count("BdcGetDevMemoryCapacity2"), 0u) << "Equipment unchanged: from the cache";
    EXPECT_EQ(asked.count("BdcGetDevInputTrayInfoEx2"), 0u);
  }
  // An empty renewal list: every item asked, the states left unwritten.
  Device({});
  DWORD untouched[6] = {7, 7, 7, 7, 7, 7};
  ASSERT_EQ(Run(kAllFlags, untouched), 1);
  EXPECT_EQ(std::vector<DWORD>(untouched, untouched + 6), std::vector<DWORD>(6, 7));
  EXPECT_EQ(CachedAsked(Asked()), kFirstRunCalls);
}

TEST_F(Acquisition, AForeignDeviceEndsAfterItsName) {
  folder_.Scenario(std::string(kDevice).replace(std::string(kDevice).find("84.2.1"), 6, "99.2.1") + Renewal(AllStamps()));
  DWORD states[6];
  ASSERT_EQ(Run(0x4, states), 1);
  EXPECT_EQ(accepted_, 0u);
  auto asked = Asked();
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked["BdcGetDevNameEx2"], 1u);
  ASSERT_EQ(Run(0x4, states, 0, 1), 1);
  EXPECT_EQ(accepted_, 1u) << "skip-model-test accepts any device";
}

TEST_F(Acquisition, FailureRulesOfTheTwoFullForms) {
  const struct Case {
    const char* what;
    const char* script;
    DWORD form;
    LONG result;
  } cases[] = {
      {"list fails, full form skips it", "row call=BdcGetDevMemoryCapacity2 result=-1\n", 0, 1},
      {"list fails, extended form ends", "row call=BdcGetDevMemoryCapacity2 result=-1\n", 1, 0},
      {"fixed fails, full form ends", "row call=BdcGetDevAuthCapability result=-1\n", 0, 0},
      {"fixed fails, extended form ends", "row call=BdcGetDevAuthCapability result=-1\n", 1, 0},
      {"name fails", "row call=BdcGetDevNameEx2 result=-1\n", 0, 0},
  };
  for (const auto& c : cases) {
    ClearCache();
    Device(AllStamps(), std::string("[script]\n") + c.script);
    DWORD states[6];
    const size_t live = win::LiveBlockCount();
    EXPECT_EQ(Run(kAllFlags | 0x8000, states, c.form), c.result) << c.what;
    EXPECT_EQ(win::LiveBlockCount(), live) << c.what;
  }
}

TEST_F(Acquisition, TheMacIsStoredEncipheredOnlyFromItsInterface) {
  DWORD states[6];
  ASSERT_EQ(Run(0x4 | 0x400 | 0x4000, states), 1);
  BYTE stored[80] = {};
  DWORD written = 0;
  ASSERT_EQ(Prn_ReadMacAddress(printer_, stored, sizeof stored, &written), 1u);
  char text[80] = {};
  std::memcpy(text, stored, written);
  ASSERT_GT(DecryptCredential(printer_, text, written, sizeof text), 0);
  EXPECT_STREQ(text, "<BDC>0080A1B2C3D4");

  HANDLE other = nullptr;
  PRINTER_INFO_2W p{};
  p.pPrinterName = const_cast<LPWSTR>(u"TX-63 wired");
  p.pDriverName = const_cast<LPWSTR>(u"TX-63Series");
  p.pPortName = const_cast<LPWSTR>(u"IP_127.0.0.2");
  other = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&p));
  ASSERT_NE(other, nullptr);
  std::string wired = kDevice;
  wired.replace(wired.find("type=2 mode=4"), 6, "type=1");
  folder_.Scenario(wired + Renewal(AllStamps()));
  DWORD comm = 0;
  ASSERT_EQ(info_(0x4 | 0x4000, 0, "127.0.0.1", &accepted_, 0, options_, 0, nullptr, "public", &comm, other, states, 0,
                  0, nullptr, nullptr, nullptr, nullptr, nullptr),
            1);
  EXPECT_EQ(Prn_ReadMacAddress(other, stored, sizeof stored, &written), 0u) << "no interface carries a MAC";
  ClosePrinter(other);
}

// A process ended by the device midway: the renewal list and the items before the trays are
// stored; the next run takes those from the cache and asks the device for the rest.
TEST_F(Acquisition, AnEndedProcessLeavesOnlyWholeCurrentItems) {
  Device(AllStamps(), "[script]\nrow call=BdcGetDevInputTrayInfoEx2 exit=7\n");
  DWORD states[6];
  EXPECT_EXIT(Run(kAllFlags, states), ::testing::ExitedWithCode(7), "");
  Device(AllStamps());
  Asked();
  ASSERT_EQ(Run(kAllFlags, states), 1);
  EXPECT_EQ(std::vector<DWORD>(states, states + 6), std::vector<DWORD>(6, 1));
  auto asked = Asked();
  for (const char* stored : {"BdcGetDevNameEx2", "BdcGetDevMemoryCapacity2", "BdcGetDevOptionInfo2",
                             "BdcGetDevNetGeneralInfo"})
    EXPECT_EQ(asked.count(stored), 0u) << stored;
  for (const char* rest : {"BdcGetDevInputTrayInfoEx2", "BdcGetDevMediaPathInfo2", "BdcGetDevFinisherInfo2",
                           "BdcGetDevAuthCapability", "BdcGetDevTesseraConf", "BdcGetDevEncryptionSetting"})
    EXPECT_GE(asked[rest], 1u) << rest;
}

TEST_F(Acquisition, PaperNamesStopAtTwenty) {
  folder_.Scenario(kDevice + Renewal(AllStamps()) + Papers(25));
  DWORD states[6];
  ASSERT_EQ(Run(0x4 | 0x400 | 0x8000, states, 1), 1);
  EXPECT_EQ(paperCount_, 20u);
  DWORD number;
  std::memcpy(&number, paperRecords_ + 19 * 280 + 4, 4);
  EXPECT_EQ(number, 20u);

  std::vector<BYTE> out(20 * 400 + 400, 0xEE);
  DWORD count = 0;
  ASSERT_EQ(papers_("127.0.0.1", &count, out.data(), "public", nullptr, nullptr, nullptr, 0), 1);
  EXPECT_EQ(count, 20u);
  EXPECT_STREQ(reinterpret_cast<const char*>(out.data() + 19 * 400), "20");
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out.data() + 19 * 400 + 16)), u"Paper20");
  EXPECT_STREQ(reinterpret_cast<const char*>(out.data() + 19 * 400 + 272), "Plain");
  EXPECT_EQ(out[20 * 400], 0xEE) << "nothing past the twentieth record";
  // Caller records: converted without the device, also at most 20.
  std::fill(out.begin(), out.end(), 0xEE);
  std::vector<BYTE> records(25 * 280);
  std::memcpy(records.data() + 264, "\xE7\x03\0\0", 4);  // media code 999: no media name
  ASSERT_EQ(papers_(nullptr, &count, out.data(), nullptr, printer_, states, records.data(), 25), 1);
  EXPECT_EQ(count, 20u);
  EXPECT_EQ(out[272], 0xEE);
  // The full form through the cache: the second call asks only the renewal list.
  ClearCache();
  Asked();
  ASSERT_EQ(papers_("127.0.0.1", &count, out.data(), "public", printer_, nullptr, nullptr, 0), 1);
  ASSERT_EQ(papers_("127.0.0.1", &count, out.data(), "public", printer_, nullptr, nullptr, 0), 1);
  auto asked = Asked();
  EXPECT_EQ(asked["BdcGetDevEntryPaperName2"], 2u) << "asked once, then cached";
  EXPECT_EQ(count, 20u);
  EXPECT_EQ(papers_(nullptr, &count, out.data(), "public", nullptr, nullptr, nullptr, 0), 0);
}

}  // namespace
