// Option tests and environment queries, on a queue of the spooler stand-in and the registry.
#include "device_option_table.h"
#include "device_settings.h"
#include "environment_queries.h"
#include "fixed_settings.h"
#include "model_info.h"
#include "option_item.h"

#include <plat/registry_testing.h>
#include <plat/testing.h>
#include <win/error.h>
#include <win/registry.h>
#include <win/spooler.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A table of device options built in memory: each with the items "<name>_A" and "<name>_B".
struct Table {
  std::vector<DeviceOptionRecord> records;
  std::vector<std::vector<BYTE>> lists;
  explicit Table(const std::vector<std::string>& names) {
    records.resize(names.size() + 1);
    lists.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
      lists[i].assign(3 * kDeviceOptionItemSize, 0);
      Opt_WriteHead(lists[i].data(), 144, (names[i] + "_A").c_str(), 0, kOptionKind);
      Opt_WriteHead(lists[i].data() + 144, 144, (names[i] + "_B").c_str(), 1, kOptionKind);
      DeviceOptionRecord& r = records[i];
      r.size = 148;
      std::strncpy(r.name, names[i].c_str(), sizeof r.name - 1);
      r.index = static_cast<DWORD>(i);
      r.items = lists[i].data();
    }
    records.back().size = 148;
  }
};

TEST(OptionTests, SelectionOfTheNamedOption) {
  Table t({"Finisher", "Finisher", "Punch"});
  std::vector<BYTE> settings(kDeviceSettingsSize, 0);
  Pdm_Set(settings.data(), Dev_OptionSlot(1), 1);  // the second "Finisher" selects its B item
  EXPECT_EQ(TRUE, Opt_IsOptionSelected(settings.data(), t.records.data(), "Finisher", "Finisher_B"));
  EXPECT_EQ(TRUE, Opt_IsOptionSelected(settings.data(), t.records.data(), "Finisher", "Finisher_A"));
  EXPECT_EQ(FALSE, Opt_IsOptionSelected(settings.data(), t.records.data(), "finisher", "Finisher_B"));
  EXPECT_EQ(FALSE, Opt_IsOptionSelected(settings.data(), t.records.data(), "Punch", "Punch_B"));
  EXPECT_EQ(FALSE, Opt_IsOptionSelected(settings.data(), nullptr, "Punch", "Punch_A"));
}

// Options from the 65th on have no selection slot and are never selected (their item 0 would
// otherwise be read from the fields behind the slots).
TEST(OptionTests, SixtyFifthOptionIsNeverSelected) {
  std::vector<std::string> names;
  for (int i = 0; i < 66; ++i) names.push_back("Opt" + std::to_string(i));
  Table t(names);
  std::vector<BYTE> settings(kDeviceSettingsSize, 0);
  EXPECT_EQ(TRUE, Opt_IsOptionSelected(settings.data(), t.records.data(), "Opt63", "Opt63_A"));
  EXPECT_EQ(FALSE, Opt_IsOptionSelected(settings.data(), t.records.data(), "Opt64", "Opt64_A"));
  EXPECT_EQ(FALSE, Opt_IsOptionSelected(settings.data(), t.records.data(), "Opt65", "Opt65_A"));
}

class Queue : public ::testing::Test {
 protected:
  void SetUp() override {
    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<LPWSTR>(u"TX-63 Office");
    info.pDriverName = const_cast<LPWSTR>(u"TX-63Series");
    info.pPortName = const_cast<LPWSTR>(u"IP_192.0.2.10");
    printer_ = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(nullptr, printer_);
  }
  void TearDown() override { ClosePrinter(printer_); }
  void SetUserValue(DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\VELDRANE WORKS\\TX-63Series\\TX-63 Office",
                                             0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, u"ExcelJobCtrl", 0, type, static_cast<const BYTE*>(data), size));
    RegCloseKey(key);
  }
  plat::testing::ScopedTempRoot root_;
  HANDLE printer_ = nullptr;
};

TEST_F(Queue, PrinterAndDriverNames) {
  WCHAR name[64];
  ASSERT_TRUE(Prn_GetPrinterName(printer_, name, 64));
  EXPECT_EQ(u"TX-63 Office", std::u16string(name));
  ASSERT_TRUE(Prn_GetPrinterName(printer_, name, 4));
  EXPECT_EQ(u"TX-", std::u16string(name));
  WCHAR guard[2] = {u'#', u'#'};
  EXPECT_FALSE(Prn_GetPrinterName(printer_, guard + 1, 0));  // nothing written before the buffer
  EXPECT_EQ(u'#', guard[0]);
  ASSERT_TRUE(Prn_GetDriverName(printer_, name, 64));
  EXPECT_EQ(u"TX-63Series", std::u16string(name));
  EXPECT_FALSE(Prn_GetDriverName(printer_, name, 0));
  EXPECT_FALSE(Prn_GetPrinterName(nullptr, name, 64));
}

// Only a 4-byte REG_DWORD is the user's value; anything else leaves the model's default.
TEST_F(Queue, ExcelJobCtrlIsAFourByteDword) {
  ModelInfo model{};
  model.ExcelJobCtrl = 1;
  DWORD value = 7;
  EXPECT_EQ(FALSE, Env_ReadExcelJobCtrl(&model, printer_, &value, u"VELDRANE WORKS"));
  EXPECT_EQ(1u, value);
  const DWORD zero = 0;
  SetUserValue(REG_DWORD, &zero, 4);
  EXPECT_EQ(TRUE, Env_ReadExcelJobCtrl(&model, printer_, &value, u"VELDRANE WORKS"));
  EXPECT_EQ(0u, value);
  EXPECT_EQ(0u, Env_IsExcelJobCtrl(&model, printer_, u"VELDRANE WORKS"));
  const BYTE two[2] = {0, 0};
  SetUserValue(REG_BINARY, two, 2);
  EXPECT_EQ(1u, Env_IsExcelJobCtrl(&model, printer_, u"VELDRANE WORKS"));
  SetUserValue(REG_BINARY, &zero, 4);
  EXPECT_EQ(1u, Env_IsExcelJobCtrl(&model, printer_, u"VELDRANE WORKS"));
  EXPECT_EQ(1u, Env_IsExcelJobCtrl(&model, printer_, u"Another vendor"));
}

// A connection name "\\server\queue" gives the key part without the leading backslashes.
TEST(ExcelJobCtrl, ConnectionNameWithoutLeadingBackslashes) {
  plat::testing::ScopedTempRoot root;
  PRINTER_INFO_2W info{};
  info.pPrinterName = const_cast<LPWSTR>(u"\\\\print01\\TX-63 Office");
  info.pDriverName = const_cast<LPWSTR>(u"TX-63Series");
  info.pPortName = const_cast<LPWSTR>(u"IP_192.0.2.10");
  HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(nullptr, printer) << GetLastError();
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\V\\TX-63Series\\print01\\TX-63 Office", 0,
                                           nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
  const DWORD zero = 0;
  RegSetValueExW(key, u"ExcelJobCtrl", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero), 4);
  RegCloseKey(key);
  ModelInfo model{};
  model.ExcelJobCtrl = 1;
  EXPECT_EQ(0u, Env_IsExcelJobCtrl(&model, printer, u"V"));
  ClosePrinter(printer);
}

TEST_F(Queue, SecurePrintFixedByTheQueue) {
  ModelInfo model{};
  model.FixSecurePrint = 1;
  std::vector<BYTE> settings(kDeviceSettingsSize, 0);
  Pdm_Set(settings.data(), dset::kFixSecurePrint, 1);
  EXPECT_EQ(TRUE, Opt_IsSecurePrintFixed(&model, settings.data(), nullptr, printer_));  // no record
  FixedSettingsRecord record{};
  record.count = 1;
  std::strcpy(record.names[0], "Staple");
  ASSERT_EQ(ERROR_SUCCESS, SetPrinterDataW(printer_, u"DD-FixSetting", REG_BINARY, reinterpret_cast<BYTE*>(&record), 452));
  EXPECT_EQ(FALSE, Opt_IsSecurePrintFixed(&model, settings.data(), nullptr, printer_));
  std::strcpy(record.names[0], "outputmethod");
  ASSERT_EQ(ERROR_SUCCESS, SetPrinterDataW(printer_, u"DD-FixSetting", REG_BINARY, reinterpret_cast<BYTE*>(&record), 452));
  EXPECT_EQ(TRUE, Opt_IsSecurePrintFixed(&model, settings.data(), nullptr, printer_));
  model.FixSecurePrint = 0;
  EXPECT_EQ(FALSE, Opt_IsSecurePrintFixed(&model, settings.data(), nullptr, printer_));
  // A stored record of another size reads as none.
  ASSERT_EQ(ERROR_SUCCESS, SetPrinterDataW(printer_, u"DD-FixSetting", REG_BINARY, reinterpret_cast<BYTE*>(&record), 451));
  EXPECT_EQ(FALSE, Fix_ReadFixedSettings(printer_, &record));
  EXPECT_EQ(0u, record.count);
}

TEST(Environment, VersionClassAndLocale) {
  struct Row {
    const char* version;
    int expected;
  } rows[] = {{"6.1.7601", 4}, {"10.0.19045", 4}, {"5.1.2600", 2}, {"5.0.2195", 1}, {"5.2.3790", 3}, {"3.51", -1}};
  for (const Row& row : rows) {
    plat::testing::ScopedSetting version("WINVER", row.version);
    EXPECT_EQ(row.expected, Env_GetOsVersionClass()) << row.version;
  }
  struct Locale {
    const char* name;
    DWORD country;
    bool us;
  } locales[] = {{"en_US", 1, true}, {"de_DE", 49, false}, {"ja_JP", 81, false}};
  for (const Locale& l : locales) {
    plat::testing::ScopedSetting locale("LOCALE", l.name);
    EXPECT_EQ(l.country, Env_GetUserCountryCode()) << l.name;
    EXPECT_EQ(l.us, Env_IsUsMeasure()) << l.name;
  }
}

}  // namespace
