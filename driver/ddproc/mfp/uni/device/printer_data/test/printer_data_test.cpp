// Printer-data values: the 4-byte numbers created as 0 when missing, the stored texts as the
// spooler holds them, and the per-user AuthUseEngine over the model's default.
#include "printer_data/printer_data_values.h"

#include <model_info.h>

#include <plat/registry_testing.h>
#include <win/error.h>
#include <win/registry.h>
#include <win/spooler.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class PrinterData : public ::testing::Test {
 protected:
  void SetUp() override {
    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<LPWSTR>(u"TX-63");
    info.pDriverName = const_cast<LPWSTR>(u"TX-63Series");
    info.pPortName = const_cast<LPWSTR>(u"USB001");
    queue_ = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(queue_, nullptr);
  }
  void TearDown() override { ClosePrinter(queue_); }
  plat::testing::ScopedTempRoot root_;
  HANDLE queue_ = nullptr;
};

TEST_F(PrinterData, WakeOnCallIsCreatedAsZeroAndReadBack) {
  EXPECT_EQ(Prn_ReadWakeOnCall(u"TX-63"), 0u);
  DWORD type = 0, value = 99, got = 0;
  ASSERT_EQ(GetPrinterDataW(queue_, u"WakeOnCall", &type, reinterpret_cast<BYTE*>(&value), 4, &got), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(Prn_WriteWakeOnCall(u"TX-63", 123456), 1u);
  EXPECT_EQ(Prn_ReadWakeOnCall(u"TX-63"), 123456u);
  EXPECT_EQ(Prn_ReadWakeOnCall(u"missing"), 0u);
  EXPECT_EQ(Prn_WriteWakeOnCall(u"missing", 1), 0u);
}

TEST_F(PrinterData, StoredValuesAreReadAsTheyStand) {
  const BYTE mac[] = {'M', 'A', 'C', 0, 1, 2};
  EXPECT_EQ(Prn_WriteMacAddress(queue_, mac, sizeof mac), 1u);
  BYTE buffer[80] = {};
  DWORD written = 7;
  EXPECT_EQ(Prn_ReadMacAddress(queue_, buffer, sizeof buffer, &written), 1u);
  EXPECT_EQ(written, sizeof mac);
  EXPECT_EQ(std::memcmp(buffer, mac, sizeof mac), 0);
  written = 7;
  EXPECT_EQ(Prn_ReadCommunityData(queue_, buffer, sizeof buffer, &written), 0u);  // none stored
  EXPECT_EQ(written, 0u);
  const char16_t pass[] = u"enciphered";
  SetPrinterDataW(queue_, u"TesseraDrvUserPass", REG_BINARY, reinterpret_cast<const BYTE*>(pass), sizeof pass);
  EXPECT_EQ(Prn_ReadTesseraUserPass(queue_, buffer), 1u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer)), pass);
  EXPECT_EQ(Prn_ReadTesseraUserPass(queue_, nullptr), 0u);
  // A value longer than its 76-byte buffer is not read cut.
  std::u16string longPass(60, u'x');
  SetPrinterDataW(queue_, u"TesseraDrvUserPass", REG_BINARY, reinterpret_cast<const BYTE*>(longPass.c_str()), 122);
  EXPECT_EQ(Prn_ReadTesseraUserPass(queue_, buffer), 0u);
}

TEST_F(PrinterData, AuthUseEngineIsTheModelsDefaultUnlessTheUserSetIt) {
  ModelInfo model{};
  model.AuthUseEngine = 0;
  ModelInfo* saved = g_ModelInfo;
  g_ModelInfo = &model;
  DWORD value = 7;
  EXPECT_EQ(Usr_ReadAuthUseEngine(queue_, &value, u"Vendor"), 0u);
  EXPECT_EQ(value, 0u);
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Vendor\\TX-63Series\\TX-63", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &k, nullptr),
            ERROR_SUCCESS);
  const DWORD one = 1;
  RegSetValueExW(k, u"AuthUseEngine", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
  RegCloseKey(k);
  EXPECT_EQ(Usr_ReadAuthUseEngine(queue_, &value, u"Vendor"), 1u);
  EXPECT_EQ(value, 1u);
  g_ModelInfo = nullptr;
  EXPECT_EQ(Usr_ReadAuthUseEngine(nullptr, &value, u"Vendor"), 0u);
  EXPECT_EQ(value, 1u);  // no model: 1
  g_ModelInfo = saved;
}

}  // namespace
