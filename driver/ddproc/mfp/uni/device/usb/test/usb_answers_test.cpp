// The answers read from a status list: the supported models, the option rules (one row per form
// of rule) and the tray descriptions, with lists read from replies by the reply reader.
#include "usb/option_rules.h"
#include "usb/tray_status.h"
#include "usb_test_support.h"

#include <plat/registry_testing.h>
#include <win/memory.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

extern "C" {
// These four declarations repeat by hand the signatures defined in usb_exports.cpp. C linkage puts
// no parameter types into the name, so the compiler cannot compare the two sets: a signature
// changed there has to be changed here as well.
LONG WINAPI DDProc_IsSupportModel_USB(DWORD, const UsbStatusList*);
LONG WINAPI DDProc_OptionRequest_USB(DWORD, const UsbStatusList*, DWORD, OptionRequestItem*);
LONG WINAPI DDProc_InputTrayStatus_USB(DWORD, const UsbStatusList*, DWORD, UsbTrayStatus*);
void WINAPI DDProc_DeletePrinterStatus_USB(UsbStatusList*);
}

namespace {

using usb_test::ListOf;

class UsbAnswers : public ::testing::Test {
 protected:
  // Google Test builds a new fixture for each test, so this member is constructed before a test
  // body runs and destroyed after it.
  plat::testing::ScopedTempRoot root_;
};

// Builds one request with the answer field filled with 'x' up to its last byte, which stays zero.
// An expected answer of "" therefore passes only if the export really cleared the field, and a
// short answer only if nothing of the filling is left behind it.
OptionRequestItem Item(const char* feature) {
  OptionRequestItem item{};
  std::strncpy(item.feature, feature, sizeof item.feature - 1);
  std::memset(item.item, 'x', sizeof item.item - 1);
  return item;
}

// One list answers all the features in a single call. The list mixes exact values, a composite
// value and a lower-case "enable", so each row of the case table exercises another form of rule.
TEST_F(UsbAnswers, OptionRulesGiveTheFirstRuleThatHolds) {
  UsbStatusList* list = ListOf({{"MODEL", "TX-52"}, {"INTRAY2", "ENABLE"}, {"FWVERSION", "ORVEL1ST"},
                                {"RAMSIZE", "2048"}, {"MEMCARD", "UNKNOWN"}, {"MEMCARDSIZE", "1024"},
                                {"PUNCHKIT", "YH-364(SWE4H)"}, {"OUTTRAY", "RF-754+VJ-817"}, {"HDD", "enable"}});
  ASSERT_NE(list, nullptr);
  struct Case {
    const char* feature;
    const char* item;
  } cases[] = {
      {"OpMachine", "OpMachine4"},             // the first of several, each a model
      {"OpInTray2", "EnaOpInTray2"},           // exact value
      {"opintray2", "EnaOpInTray2"},           // the feature is found without regard to case
      {"OpInTray3", "DisOpInTray3"},           // otherwise
      {"OpMachinePhase", "OpMPhase1"},         // otherwise, after a value that differs
      {"OpMemory", ""},                        // no rule holds and none is a default
      {"OpMemoryCard1", "EnaOpMemoryCard1COK"},// the first of several that holds
      {"OpPunchKit", "OpPunchKit12"},          {"OpOutTrayUnit", "OpOutTrayUnit4"},
      {"OpHDD", "DisOpHDD"},                   // values compare with case
      {"OpManualFeed", "EnaOpManualFeed"},     {"OpNoSuchFeature", ""},
  };
  // Items and cases run in parallel: items[i] is the request built from cases[i], and the
  // comparison below relies on that order.
  std::vector<OptionRequestItem> items;
  for (const auto& c : cases) items.push_back(Item(c.feature));
  ASSERT_EQ(DDProc_OptionRequest_USB(0, list, static_cast<DWORD>(items.size()), items.data()), 1);
  for (size_t i = 0; i < items.size(); ++i) EXPECT_STREQ(items[i].item, cases[i].item) << cases[i].feature;
  // A null item pointer is refused only when the count is above zero, so an empty request on a
  // supported model still answers 1.
  EXPECT_EQ(DDProc_OptionRequest_USB(0, list, 0, nullptr), 1);
  DDProc_DeletePrinterStatus_USB(list);
}

// The model name must match whole and with its case: "tx-52", "TX-52x" and the prefix "TX-5" are
// all refused. The option and tray exports are called on the same list because they share the
// model check and must give the same answer.
TEST_F(UsbAnswers, OnlyTheListedModelsAreSupported) {
  struct Case {
    const char* model;
    LONG supported;
  } cases[] = {{"TX-63", 1}, {"TX-41e", 1}, {"tx-52", 0}, {"TX-52x", 0}, {"TX-5", 0}};
  for (const auto& c : cases) {
    UsbStatusList* list = ListOf({{"MODEL", c.model}, {"INTRAY1", "ENABLE"}});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(DDProc_IsSupportModel_USB(0, list), c.supported) << c.model;
    OptionRequestItem item = Item("OpInTray1");
    // The copy is taken with the 'x' filling in place, so the byte comparison below would show
    // even a mere clearing of the item by a refused request.
    const OptionRequestItem before = item;
    EXPECT_EQ(DDProc_OptionRequest_USB(0, list, 1, &item), c.supported);
    if (!c.supported) {
      EXPECT_EQ(std::memcmp(&item, &before, sizeof item), 0) << "items untouched";
    }
    // The tray has an empty name, which no row of the tray-key table carries. The call still
    // answers 1 for a supported model, since the result reports the model check and not whether a
    // tray was recognised.
    UsbTrayStatus tray{};
    EXPECT_EQ(DDProc_InputTrayStatus_USB(0, list, 1, &tray), c.supported);
    DDProc_DeletePrinterStatus_USB(list);
  }
  EXPECT_EQ(DDProc_IsSupportModel_USB(0, nullptr), 0);
  // A reply with the section header and no keys gives a real list with a count of zero, not null.
  // Without a MODEL record it is unsupported, just as a null list is.
  UsbStatusList* empty = ListOf({});
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->count, 0u);
  EXPECT_EQ(DDProc_IsSupportModel_USB(0, empty), 0);
  DDProc_DeletePrinterStatus_USB(empty);
}

// The names take 1546 bytes with their terminators: 6 for MODEL, 90 for the ten one-digit keys,
// 900 for the ninety two-digit keys and 550 for the last fifty. The reader's buffer thus has to
// grow from 128 through 256, 512 and 1024 to 2048 before the list of names is complete.
TEST_F(UsbAnswers, MoreThanSixtyFourKeysAreAllRead) {
  usb_test::Pairs pairs{{"MODEL", "TX-63"}};
  for (int i = 0; i < 150; ++i) pairs.emplace_back("KEYNAME" + std::to_string(i), "value" + std::to_string(i));
  // Counted before the list is read, so the comparison at the end covers the name buffers dropped
  // while growing as well as the list itself.
  const size_t blocks = win::LiveBlockCount();
  UsbStatusList* list = ListOf(pairs);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 151u);
  EXPECT_STREQ(list->records[150].key, "KEYNAME149");
  EXPECT_STREQ(list->records[150].value, "value149");
  DDProc_DeletePrinterStatus_USB(list);
  EXPECT_EQ(win::LiveBlockCount(), blocks);
}

// Fills the whole structure with 'x' before setting the name, including the trailing number. A
// field that Usb_FillTray failed to write would keep the filling and differ from the expected text
// or from 1.
UsbTrayStatus Tray(const char* name) {
  UsbTrayStatus t;
  std::memset(&t, 'x', sizeof t);
  std::memset(t.tray, 0, sizeof t.tray);
  std::strcpy(t.tray, name);
  return t;
}

// Each tray gets its keys in another order. Tray 2 has its type first, so "Plain" is chosen and
// then replaced by "PlainPaper2nd"; tray 3 has its second side first, and nothing is chosen until
// the type THICK arrives. TRAY5PAPERDIRECTION serves both InTray5 and InTrayLCT, while InTrayLCT
// takes its size from TRAY6PAPERSIZE.
TEST_F(UsbAnswers, TraysTakeTheirKeysWhateverTheirOrder) {
  UsbStatusList* list = ListOf({{"MODEL", "TX-63"},
                                {"TRAY1PAPERSIZE", "A4"}, {"TRAY1PAPERDIRECTION", "LEF"},
                                {"TRAY2PAPERTYPE", "PAPER"}, {"TRAY2PAPERSECONDSIDE", "ON"},
                                {"TRAY3PAPERSECONDSIDE", "ON"}, {"TRAY3PAPERTYPE", "THICK"},
                                {"TRAY4PAPERCOLOR", "ON"}, {"TRAY4PAPERTYPE", "PAPER"}, {"TRAY4PAPERWEIGHT", "3"},
                                {"TRAY4PAPERHOLE", "2"},
                                {"TRAY5PAPERDIRECTION", "SEF"}, {"TRAY6PAPERSIZE", "A3"}, {"TRAY6PAPERTYPE", "NOSUCH"},
                                {"TRAY7PAPERSIZE", "CUSTOMSIZE"}, {"TRAY7PAPERTYPE", "TRANSPARENCY"}});
  ASSERT_NE(list, nullptr);
  struct Case {
    const char* tray;
    const char* size;
    const char* orientation;
    const char* media;
    const char* weight;
    const char* colour;
    const char* hole;
  } cases[] = {
      {"InTray1", "OutA4", "MediaTypeList_Portrait", "MediaTypeList_Type_Unknown", "MediaTypeList_Weight_Unknown",
       "MediaTypeList_Color_Unknown", "MediaTypeList_Hole_Unknown"},
      {"intray2", "MediaTypeList_Size_Unknown", "MediaTypeList_Orient_Unknown", "PlainPaper2nd", "MediaTypeList_Weight_Unknown",
       "MediaTypeList_Color_Unknown", "MediaTypeList_Hole_Unknown"},
      {"InTray3", "MediaTypeList_Size_Unknown", "MediaTypeList_Orient_Unknown", "Thick1_2nd", "MediaTypeList_Weight_Unknown",
       "MediaTypeList_Color_Unknown", "MediaTypeList_Hole_Unknown"},
      {"InTray4", "MediaTypeList_Size_Unknown", "MediaTypeList_Orient_Unknown", "Color", "NoSettingW", "ColorNoSet", "Punch_OFF"},
      {"InTray5", "MediaTypeList_Size_Unknown", "MediaTypeList_Landscape", "MediaTypeList_Type_Unknown",
       "MediaTypeList_Weight_Unknown", "MediaTypeList_Color_Unknown", "MediaTypeList_Hole_Unknown"},
      {"InTrayLCT", "OutA3", "MediaTypeList_Landscape", "MediaTypeList_Type_Unknown", "MediaTypeList_Weight_Unknown",
       "MediaTypeList_Color_Unknown", "MediaTypeList_Hole_Unknown"},
      {"InTrayManual", "OutUserPaper", "MediaTypeList_Orient_Unknown", "OHP", "MediaTypeList_Weight_Unknown",
       "MediaTypeList_Color_Unknown", "MediaTypeList_Hole_Unknown"},
  };
  std::vector<UsbTrayStatus> trays;
  for (const auto& c : cases) trays.push_back(Tray(c.tray));
  ASSERT_EQ(DDProc_InputTrayStatus_USB(0, list, static_cast<DWORD>(trays.size()), trays.data()), 1);
  for (size_t i = 0; i < trays.size(); ++i) {
    // Adds the tray name to any failure below, which would otherwise show only the two texts.
    SCOPED_TRACE(cases[i].tray);
    EXPECT_STREQ(trays[i].size, cases[i].size);
    EXPECT_STREQ(trays[i].orientation, cases[i].orientation);
    EXPECT_STREQ(trays[i].mediaType, cases[i].media);
    EXPECT_STREQ(trays[i].weight, cases[i].weight);
    EXPECT_STREQ(trays[i].colour, cases[i].colour);
    EXPECT_STREQ(trays[i].hole, cases[i].hole);
    EXPECT_EQ(trays[i].filled, 1u);
  }
  DDProc_DeletePrinterStatus_USB(list);
}

}  // namespace
