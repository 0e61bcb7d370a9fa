// The default private DEVMODE of each caller kind: the stored "DefaultOEMDEV" of exactly 8088
// bytes, else the template with the paper of the user's locale and the monochrome overrides; on a
// real queue of the spooler stand-in and real glibc locale data.
#include "caller_records.h"
#include "default_for_context.h"
#include "devmode_image.h"
#include "devmode_template.h"
#include "model_data_loader.h"
#include "model_fixture.h"
#include "model_info.h"

#include <plat/registry_testing.h>
#include <win/error.h>
#include <win/registry.h>
#include <win/spooler.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using devmode_test::Read;
using modeltest::ModelFile;
using namespace test_callers;
using ModelHolder = std::unique_ptr<ModelInfo, decltype(&Mdl_FreeModelInfo)>;

const char* const kPapers = R"(
section PaperSize
  title-row 3
  records paper
  row key=Letter value=1 width=2159 length=2794 flagC=1 c0=42 c3=42 country0=1 country1=52
  row key=A4 value=9 width=2100 length=2970 flagC=1 c0=40 c3=40 country0=49 country1=33 country2=81
  row key=A3 value=8 width=2970 length=4200
end
)";

class ContextDefault : public ::testing::Test {
 protected:
  void SetUp() override {
    Dm_RestoreBuiltinTemplate();
    model_.reset(Mdl_BuildModelInfo(file_.get()));
    ASSERT_TRUE(model_);
    model_->SelectColorUI = 1;
  }
  void TearDown() override { Dm_RestoreBuiltinTemplate(); }

  HANDLE AddQueue(const char16_t* name, const char16_t* driver) {
    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<LPWSTR>(name);
    info.pDriverName = const_cast<LPWSTR>(driver);
    info.pPortName = const_cast<LPWSTR>(u"IP_192.0.2.10");
    HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    EXPECT_NE(nullptr, h);
    return h;
  }
  static std::vector<Caller> Callers(HANDLE printer) {
    DWORD h = Address(printer);
    std::vector<Caller> callers;
    callers.push_back(MakeUi(h));
    callers.push_back(MakeKind1(h));
    callers.push_back(MakeKind2(h));
    return callers;
  }

  plat::testing::ScopedTempRoot root_;
  ModelFile file_{kPapers};
  ModelHolder model_{nullptr, &Mdl_FreeModelInfo};
};

TEST_F(ContextDefault, StoredDefaultOfExactlyTheRecordSize) {
  HANDLE printer = AddQueue(u"TX-63 Mono", u"TX-63Mono");
  struct Row {
    DWORD size;
    bool stored;
  } rows[] = {{8088, true}, {8087, false}, {8089, false}};
  for (const Row& row : rows) {
    std::vector<BYTE> value(row.size);
    for (size_t i = 0; i < value.size(); ++i) value[i] = static_cast<BYTE>(i * 7 + 3);
    std::vector<BYTE> expected(value.begin(), value.begin() + std::min<size_t>(row.size, 8088));
    ASSERT_EQ(ERROR_SUCCESS, SetPrinterDataW(printer, u"DefaultOEMDEV", REG_BINARY, value.data(), row.size));
    EXPECT_EQ(row.stored ? TRUE : FALSE, Dm_ReadStoredDefault(printer, nullptr)) << row.size;
    for (Caller& c : Callers(printer)) {
      BYTE* slot = Dm_GetDefaultForContext(model_.get(), c.get(), file_.get());
      ASSERT_EQ(Drv_GetDefaultDevmodeSlot(c.get()), slot);
      if (row.stored) {
        // Taken unchanged (no locale paper, no monochrome overrides on this "Mono" driver) but
        // for the stored printer handle, which is stale: cleared as in the template.
        ASSERT_NE(0u, Read(value.data(), 64, 4));
        std::fill_n(expected.begin() + 64, 4, BYTE{0});
        EXPECT_EQ(0, std::memcmp(slot, expected.data(), 8088)) << row.size;
        std::vector<BYTE> read(8088, 0xFF);
        ASSERT_EQ(TRUE, Dm_ReadStoredDefault(printer, read.data()));
        EXPECT_EQ(expected, read);
      } else {
        EXPECT_EQ(0, std::memcmp(slot, "\x98\x1F\0\0SPLX", 8)) << row.size;
        EXPECT_EQ(1, slot[3729]);  // the "Mono" overrides
        EXPECT_EQ(2, slot[3701]);
      }
    }
  }
  ClosePrinter(printer);
}

// The template takes the paper of the user's country; the unit selectors follow the
// measurement system.
TEST_F(ContextDefault, LocalePaperOfTheUsersCountry) {
  HANDLE printer = AddQueue(u"TX-63", u"TX-63Series");
  struct Row {
    const char* locale;
    DWORD paper, width, length, blockC, unit;
  } rows[] = {
      {"ja_JP", 9, 2100, 2970, 40, 0},
      {"de_DE", 9, 2100, 2970, 40, 0},
      {"en_US", 1, 2159, 2794, 42, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.locale);
    plat::testing::ScopedSetting locale("LOCALE", row.locale);
    Dm_RestoreBuiltinTemplate();
    for (Caller& c : Callers(printer)) {
      BYTE* slot = Dm_GetDefaultForContext(model_.get(), c.get(), file_.get());
      ASSERT_NE(nullptr, slot);
      EXPECT_EQ(row.paper, Read(slot, 74, 2));
      EXPECT_EQ(row.width, Read(slot, 76, 2));
      EXPECT_EQ(row.length, Read(slot, 78, 2));
      EXPECT_EQ(row.blockC, Read(slot, 80, 2));
      EXPECT_EQ(row.width, Read(slot, 106, 2));  // output paper "same as the document"
      EXPECT_EQ(row.width, Read(slot, 89, 2));
      EXPECT_EQ(row.length, Read(slot, 7956, 2));
      EXPECT_EQ(static_cast<DWORD>((row.width * 100 + 127) / 254), Read(slot, 96, 4));
      for (size_t unit : {88u, 110u, 2613u, 2624u}) EXPECT_EQ(row.unit, slot[unit]) << unit;
      EXPECT_EQ(0, slot[3701]);  // a colour driver: no overrides
    }
    // The paper was written into the template itself.
    devmode_test::Image t;
    Dm_CopyTemplate(t.data());
    EXPECT_EQ(row.paper, Read(t, 74, 2));
  }
  ClosePrinter(printer);
}

// A country no paper lists: the model data's default paper (A3 here); no model data and no
// match: the template keeps its paper.
TEST_F(ContextDefault, NoCountryMatch) {
  HANDLE printer = AddQueue(u"TX-63", u"TX-63Series");
  plat::testing::ScopedSetting locale("LOCALE", "pt_BR");
  Caller c = MakeUi(Address(printer));
  BYTE* slot = Dm_GetDefaultForContext(model_.get(), c.get(), file_.get());
  EXPECT_EQ(8u, Read(slot, 74, 2));
  EXPECT_EQ(2970u, Read(slot, 76, 2));
  Dm_RestoreBuiltinTemplate();
  slot = Dm_GetDefaultForContext(model_.get(), c.get(), nullptr);
  EXPECT_EQ(9u, Read(slot, 74, 2));
  EXPECT_EQ(2100u, Read(slot, 89, 2));
  ClosePrinter(printer);
}

TEST_F(ContextDefault, MonochromeOverrides) {
  struct Row {
    const char16_t* driver;
    DWORD selectColorUi;
    bool overrides;
  } rows[] = {
      {u"TX-63Mono", 1, true}, {u"TX-63mono", 1, false}, {u"Mono", 1, true}, {u"TX-63Series", 0, true},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(win::Utf16ToUtf8(row.driver));
    std::u16string name = win::Widen("Q" + std::to_string(++n));
    HANDLE printer = AddQueue(name.c_str(), row.driver);
    model_->SelectColorUI = row.selectColorUi;
    Caller c = MakeKind2(Address(printer));
    BYTE* slot = Dm_GetDefaultForContext(model_.get(), c.get(), file_.get());
    ASSERT_NE(nullptr, slot);
    const DWORD expectedColorMode = row.overrides ? 2 : 0;
    EXPECT_EQ(row.overrides ? 1u : 0u, slot[3729]);
    EXPECT_EQ(expectedColorMode, slot[3701]);
    EXPECT_EQ(expectedColorMode, slot[3706]);
    for (size_t at : {3222u, 3396u, 3402u, 3409u, 3432u}) EXPECT_EQ(1u, Read(slot, at, 2)) << at;
    EXPECT_EQ(row.overrides ? TRUE : FALSE, Dm_IsMonoDriver(nullptr, name.c_str()) || row.selectColorUi == 0);
    ClosePrinter(printer);
  }
  EXPECT_EQ(FALSE, Dm_IsMonoDriver(nullptr, nullptr));
  EXPECT_EQ(FALSE, Dm_IsMonoDriver(nullptr, u"no such queue"));
}

TEST_F(ContextDefault, AbsentContextsAndGeometry) {
  EXPECT_EQ(nullptr, Dm_GetDefaultForContext(model_.get(), nullptr, file_.get()));
  Caller orphan = MakeKind2(1, false);
  EXPECT_EQ(nullptr, Dm_GetDefaultForContext(model_.get(), orphan.get(), file_.get()));
  EXPECT_EQ(8268, Dm_TenthMmToThousandthInch(2100));
  EXPECT_EQ(FALSE, Dm_ReadStoredDefault(nullptr, nullptr));
}

// The dialogs' entry: the process-wide model (here the shipped sample) and the template.
TEST_F(ContextDefault, LoadDefaultUsesTheProcessModel) {
  HANDLE printer = AddQueue(u"TX-63", u"TX-63Series");
  plat::testing::ScopedSetting locale("LOCALE", "en_US");
  Mdl_LoadModelDataFrom(vpdtest::Wide(vpdtest::BinDir() / "VLDRPROC.VPD").c_str());
  ASSERT_NE(nullptr, g_ModelInfo);
  Caller c = MakeKind1(Address(printer));
  BYTE* slot = Dm_LoadDefaultForContext(c.get());
  ASSERT_EQ(c.block.data() + 32, slot);
  EXPECT_EQ(1u, Read(slot, 74, 2));     // Letter: the sample lists country 1 for it
  EXPECT_EQ(2159u, Read(slot, 76, 2));
  EXPECT_EQ(1u, slot[88]);
  EXPECT_EQ((2159 * 1000 + 127) / 254, static_cast<int>(Read(slot, 96, 4)));  // thousandths
  Mdl_ReleaseModelData();
  ClosePrinter(printer);
}

// The "UserPaper" record holds the overall limits: its width and length are the minimum, its
// words 32 and 36 the maximum; they narrow the ordinary range read from the file.
TEST(CustomPaperRecord, WidthAndLengthAreTheMinimumWords32And36TheMaximum) {
  ModelFile file(R"(
section UserPaper_Width
  range 800 3300 2100
end
section UserPaper_Length
  range 1000 4870 2970
end
section PaperSize
  title-row 1
  records paper
  row key=A4 value=9 width=2100 length=2970
  row key=UserPaper value=256 width=900 length=1270 word32=3000 word36=4000
end
)");
  ModelHolder model(Mdl_BuildModelInfo(file.get()), &Mdl_FreeModelInfo);
  ASSERT_TRUE(model);
  PaperExtent lo{}, hi{};
  Mdl_GetCustomPaperRange(model.get(), &lo, &hi);
  EXPECT_EQ(900, lo.width);
  EXPECT_EQ(1270, lo.length);
  EXPECT_EQ(3000, hi.width);
  EXPECT_EQ(4000, hi.length);
}

TEST_F(ContextDefault, CustomPaperRange) {
  model_->UserPaperWidth = {900, 3300};
  model_->UserPaperLength = {1270, 4870};
  model_->LongPaperWidth = {1000, 3300};
  model_->LongPaperLength = {4871, 12000};
  model_->CustomPaper.width = 1000;
  model_->CustomPaper.word32 = 3000;
  model_->CustomPaper.length = 1000;
  model_->CustomPaper.word36 = 6000;
  PaperExtent lo{}, hi{};
  model_->UseLongLengthPaper = 0;
  Mdl_GetCustomPaperRange(model_.get(), &lo, &hi);
  EXPECT_EQ(1000, lo.width);
  EXPECT_EQ(1270, lo.length);
  EXPECT_EQ(3000, hi.width);
  EXPECT_EQ(4870, hi.length);
  model_->UseLongLengthPaper = 1;
  Mdl_GetCustomPaperRange(model_.get(), nullptr, &hi);
  EXPECT_EQ(6000, hi.length);  // the long-length maximum is bounded
}

}  // namespace
