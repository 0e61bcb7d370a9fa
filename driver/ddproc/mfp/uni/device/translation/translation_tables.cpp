// The constant tables of the translation: the model identifiers, option and finisher bits, the
// rule sets, the WLAN rules, the media codes and the tray media tables.
#include "translation/translation_tables.h"

#include "translation/device_translation.h"

#include <iterator>

namespace {

// X, Y.Z pairs of .1.2.1.2.1.X.Y.Z under the enterprise arc.
constexpr ModelIdentifier kModels[] = {
    {83, 2, 1, 0x1},   {83, 3, 1, 0x1},   {83, 2, 2, 0x10}, {83, 3, 2, 0x10}, {84, 2, 1, 0x2},   {84, 3, 1, 0x2},
    {84, 2, 2, 0x20},  {84, 3, 2, 0x20},  {85, 2, 1, 0x4},  {85, 3, 1, 0x4},  {85, 2, 2, 0x40},  {85, 3, 2, 0x40},
    {105, 2, 1, 0x100}, {105, 3, 1, 0x100}, {106, 2, 1, 0x200}, {106, 3, 1, 0x200}, {107, 2, 1, 0x400},
    {107, 3, 1, 0x400},
};
// 83 to 85 have four rows each (Y 2 or 3, Z 1 or 2) and 105 to 107 two each (Z 1 only): 12 + 6 =
// 18. Y does not change the bit, while Z 2 moves it up by four places, as from 0x1 to 0x10.
static_assert(std::size(kModels) == 18);

// The bits are the ones the option masks of kRules test, so a bit changed here must change there
// too. Some names begin with another row's whole name ("Punch Kit" and "Punch Kit1"), so they have
// to be compared in full, and a name counts only under its own record type.
constexpr OptionBitRow kOptionBits[] = {
    {3, "Tray3", 0x1},
    {3, "Tray3+Tray4", 0x2},
    {3, "LCT", 0x4},
    {3, "Large Capacity Unit1", 0x8},
    {3, "Large Capacity Unit2", 0x10},
    {5, "Job Separator", 0x20},
    {5, "Inner Finisher", 0x40},
    {5, "Floor Type Finisher", 0x80},
    {5, "Finisher", 0x100},
    {6, "Additional Tray", 0x400},
    {6, "Punch Kit", 0x800},
    {6, "Punch Kit1", 0x1000},
    {6, "Punch Kit2", 0x2000},
    {6, "Saddle Unit", 0x4000},
    {6, "Saddle Unit1", 0x8000},
    {6, "Z Folding Unit", 0x10000},
    {6, "Post Sheet Inserter", 0x20000},
    {1000, "Bdc_Function_Fax", 0x100000},
    {1000, "Bdc_Function_SecurePrint", 0x200000},
};
static_assert(std::size(kOptionBits) == 19);

// A row applies when all bits of its mask are present, and several rows can apply at once: 0x50
// gives 0x4, 0x8 and 0x1, together 0xD. The 0x1 bit therefore accompanies 0x4 and 0x2, and rules
// for those two must come before a rule for 0x1.
constexpr MaskBit kFinisherBits[] = {{0x50, 0x4}, {0x30, 0x2}, {0x100000, 0x10}, {0x40, 0x8}, {0x10, 0x1}};

// Rules: masks of model, option, finisher, storage, media path; all 0 always holds.
#define M(m, v) {m, 0, 0, 0, 0, v}
// A 0 in a column means that the column is not tested, not that the device's value must be 0.
#define O(o, v) {0, o, 0, 0, 0, v}
// Both masks must hold: the option alone does not select a row.
#define OF(o, f, v) {0, o, f, 0, 0, v}
// This row holds for any device, so it has to be the last of its set; a row behind it in the same
// set could not be reached.
#define ELSE(v) {0, 0, 0, 0, 0, v}
// The order within a set decides, since the first row that holds gives the value. A device with
// option bits 0x8000 and 0x4000 gets SaddleKit2 because that row stands first. The OpMachine rows
// have no ELSE, so a device with model bits 0 has no value there, while the phase set still gives
// OpMPhase1.
constexpr OptionRuleRow kRules[] = {
    M(0x7, "OpMPhase1"), M(0x770, "OpMPhase2"), ELSE("OpMPhase1"),
    M(0x1, "OpMachine3"), M(0x2, "OpMachine4"), M(0x4, "OpMachine5"), M(0x10, "OpMachine3"), M(0x20, "OpMachine4"),
    M(0x40, "OpMachine5"), M(0x100, "OpMachine3"), M(0x200, "OpMachine4"), M(0x400, "OpMachine5"),
    O(0x10, "OpInTrayUnit1"), O(0x8, "OpInTrayUnit2"), ELSE("DisOpInTrayUnit"),
    O(0x400, "OpOutTrayUnit4"), O(0x100, "OpOutTrayUnit3"), O(0x80, "OpOutTrayUnit2"), O(0x40, "OpOutTrayUnit1"),
    O(0x20, "OpOutTrayUnit5"), ELSE("DisOpOutTrayUnit"),
    OF(0x2000, 0x4, "OpPunchKit11"), OF(0x2000, 0x2, "OpPunchKit10"), OF(0x2000, 0x10, "OpPunchKit12"),
    OF(0x2000, 0x1, "OpPunchKit9"), OF(0x1000, 0x4, "OpPunchKit7"), OF(0x1000, 0x2, "OpPunchKit6"),
    OF(0x1000, 0x10, "OpPunchKit8"), OF(0x1000, 0x1, "OpPunchKit5"), OF(0x800, 0x4, "OpPunchKit3"),
    OF(0x800, 0x2, "OpPunchKit2"), OF(0x800, 0x10, "OpPunchKit4"), OF(0x800, 0x1, "OpPunchKit1"), ELSE("DisOpPunchKit"),
    O(0x1, "OpInTrayDBUnit1"), O(0x2, "OpInTrayDBUnit2"), O(0x4, "OpInTrayDBUnit3"), ELSE("DisOpInTrayDBUnit"),
    O(0x8000, "SaddleKit2"), O(0x4000, "SaddleKit1"), ELSE("DisSaddleKit"),
    O(0x20000, "OpCoverSheetUnit1"), ELSE("DisOpCoverSheetUnit"),
    OF(0x10000, 0x4, "OpZFoldUnit3"), OF(0x10000, 0x2, "OpZFoldUnit2"), OF(0x10000, 0x1, "OpZFoldUnit1"),
    ELSE("DisOpZFoldUnit"),
    O(0x100000, "EnaOpFAXKit"), ELSE("DisOpFAXKit"),
    {0, 0, 0, 1, 0, "EnaOpHDD"}, ELSE("DisOpHDD"),
    O(0x200000, "EnaOpFixSecurePrint"), ELSE("DisOpFixSecurePrint"),
};
#undef M
#undef O
#undef OF
#undef ELSE

// Each set is a range of kRules by position: OpMachine starts at 3 with 9 rows, so the next set
// starts at 12. A row added to one set raises its count and the start of all later sets. The
// option name is the lookup key and need not resemble the values: OpFAXUnit gives EnaOpFAXKit.
constexpr RuleSet kRuleSets[] = {
    {"OpMachinePhase", 0, 3},   {"OpMachine", 3, 9},       {"OpInTrayUnit", 12, 3},   {"OpOutTrayUnit", 15, 6},
    {"OpPunchKit", 21, 13},     {"OpInTrayDBUnit", 34, 4}, {"OpSaddleKit", 38, 3},    {"OpCoverSheetUnit", 41, 2},
    {"OpZFoldUnit", 43, 4},     {"OpFAXUnit", 47, 2},      {"OpHDD", 49, 2},          {"OpFixSecurePrint", 51, 2},
};

// Walks the sets in order and checks that they tile kRules without gap or overlap. It compares
// positions only; whether a row belongs to the set that covers it is not checked.
constexpr bool RuleSetsCoverTheRules() {
  DWORD next = 0;
  for (const auto& s : kRuleSets) {
    if (s.first != next) return false;
    next += s.count;
  }
  // The last set starts at 51 with 2 rows, so the sum has to meet the table's 53 rows.
  return next == std::size(kRules);
}
// Evaluated while compiling, so a wrong start or count stops the build instead of shifting option
// values at run time.
static_assert(RuleSetsCoverTheRules());

// Type 2 stands before type 1 so that a device reporting both interfaces counts as having WLAN.
// The values are compared as numbers, not as masks, hence one row for each of the modes 0 to 3; a
// value without a row leaves the caller's entry as it was.
constexpr WlanRule kWlanRules[] = {
    {"OpWLAN", kWlanByType, 2, "EnaOpWLAN"},
    {"OpWLAN", kWlanByType, 1, "DisOpWLAN"},
    {"OpWLAN_Mode", kWlanByMode, 4, "OpWLAN_Mode_ErPOnly"},
    {"OpWLAN_Mode", kWlanByMode, 0, "OpWLAN_Mode_NotUse"},
    {"OpWLAN_Mode", kWlanByMode, 1, "OpWLAN_Mode_NotUse"},
    {"OpWLAN_Mode", kWlanByMode, 2, "OpWLAN_Mode_NotUse"},
    {"OpWLAN_Mode", kWlanByMode, 3, "OpWLAN_Mode_NotUse"},
    {"OpWLAN_ErpRet", kWlanByReturn, 2, "OpWLAN_ErpRet_MP"},
    {"OpWLAN_ErpRet", kWlanByReturn, 3, "OpWLAN_ErpRet_Uni"},
    {"OpWLAN_ErpRet", kWlanByReturn, 0, "OpWLAN_ErpRet_NotUse"},
    {"OpWLAN_ErpRet", kWlanByReturn, 1, "OpWLAN_ErpRet_NotUse"},
};

// The codes in kTypeCodes must all have a named row here, because BuildMediaTypes makes a
// std::string of the name it finds.
constexpr MediaCodeName kMediaCodes[] = {
    {1, "Plain"}, {177, "Special"}, {40, "Envelope"}, {162, "Letterhead"}, {184, "SingleSided"}, {225, "Thick1"},
    {226, "Thick2"}, {227, "Thick3"}, {228, "Thick4"}, {65, "OHP"}, {161, "TAB"}, {209, "Thin"}, {234, "Thick1Plus"},
    {113, "User1_Plain"}, {114, "User2_Plain"}, {115, "User3_Thick1"}, {116, "User4_Thick1Plus"},
    {117, "User5_Thick2"}, {118, "User6_Thick3"}, {3841, "Color"},
    {135, "CustomMedia01"}, {136, "CustomMedia02"}, {137, "CustomMedia03"}, {138, "CustomMedia04"},
    {139, "CustomMedia05"}, {140, "CustomMedia06"}, {141, "CustomMedia07"}, {142, "CustomMedia08"},
    {143, "CustomMedia09"}, {144, "CustomMedia10"}, {145, "CustomMedia11"}, {146, "CustomMedia12"},
    {147, "CustomMedia13"}, {148, "CustomMedia14"}, {149, "CustomMedia15"}, {150, "CustomMedia16"},
    {151, "CustomMedia17"}, {152, "CustomMedia18"}, {153, "CustomMedia19"}, {154, "Recycled"},
    {0xFFFFFFFFu, nullptr},
};
static_assert(std::size(kMediaCodes) == 41);

constexpr CodeName kSizes[] = {
    {259, "OutA3"}, {260, "OutA4"}, {261, "OutA5"}, {262, "OutA6"}, {516, "OutB4_JIS"}, {517, "OutB5_JIS"},
    {518, "OutB6"}, {1540, "Out12x18inch"}, {1541, "Out11x17inch"}, {1547, "Out8half14"}, {1551, "Out8half11"},
    {1559, "Out7qtr10half"}, {1560, "Out5half8half"}, {2051, "Out8K"}, {2052, "Out16K"}, {2323, "OutSRA3"},
    {773, "OutEnvelopeB5"}, {1029, "OutEnvelopeC5"}, {2826, "OutEnvelopeDL"}, {3073, "OutEnvelopeMonarch"},
    {3074, "OutEnvelope10"}, {3587, "OutJpnPostcard"}, {3602, "Out4x6PostCard"}, {1556, "Out8x13"},
    {1553, "Out8qtr13"}, {1548, "OutOficioMexico"}, {1549, "Out8half13"}, {1285, "Out220330mm"},
    {1554, "Out8hq13qtr"}, {8451, "OutA3W"}, {8452, "OutA4W"}, {8453, "OutA5W"}, {8708, "OutB4W"}, {8709, "OutB5W"},
    {9733, "Out11x17W"}, {9743, "Out8half11W"}, {9752, "Out5half8halfW"}, {16644, "OutA4Tab"},
    {17935, "Out8half11Tab"}, {2562, "OutEnvelopeChou3"}, {2564, "OutEnvelopeChou4"}, {2578, "OutJENV_KAKU2"},
    {2579, "OutENV_C4"}, {2580, "OutJENV_KAKU3"}, {2593, "OutEnvelopeC6"}, {2594, "OutEnvelopeYou4"},
    {2596, "OutJENV_KAKU1"}, {2597, "OutEnvelopeYou3"}, {1, "OutUserPaper"},
};
static_assert(std::size(kSizes) == 49);

// Other orientation codes have no name; a tray record carrying one, such as 9, leaves the text
// empty.
constexpr CodeName kOrientations[] = {{2, "MediaTypeList_Portrait"}, {3, "MediaTypeList_Landscape"}};

// Numbers 5 and 6 share one name, so a search by name must accept a record with either number and
// not stop at the first row of that name.
constexpr TrayNumberName kTrayNumbers[] = {{1, "InTray1"}, {2, "InTray2"}, {3, "InTray3"}, {4, "InTray4"},
                                           {5, "InTrayLCT"}, {6, "InTrayLCT"}, {7, "InTrayManual"}};

// Media codes of the media-type table after its four leading rows, with whether a second-side
// variant comes first.
struct TypeCode {
  DWORD code;
  // When true, a row for the name with "_2nd" goes in ahead of the plain row.
  bool secondSide;
};
// Codes 1 and 3841 are left out because the leading rows of BuildMediaTypes cover them with their
// colour conditions.
constexpr TypeCode kTypeCodes[] = {
    {177, false}, {40, false},  {162, false}, {184, false}, {209, false}, {225, true},  {226, true},  {227, true},
    {228, true},  {65, false},  {234, true},  {154, true},  {161, false}, {113, true},  {114, true},  {115, true},
    {116, true},  {117, true},  {118, true},  {135, true},  {136, true},  {137, true},  {138, true},  {139, true},
    {140, true},  {141, true},  {142, true},  {143, true},  {144, true},  {145, true},  {146, true},  {147, true},
    {148, true},  {149, true},  {150, true},  {151, true},  {152, true},  {153, true},
};

std::vector<MediaTypeRule> BuildMediaTypes() {
  // The two colour rows come first and do not test the side, so code 1 with colour 15 is "Color"
  // even on a second side. "PlainPaper2nd" precedes "Plain", which does not test the side either.
  std::vector<MediaTypeRule> rows = {
      {kMatchCode | kMatchColour, 1, 15, 0, "Color"},
      {kMatchCode | kMatchColour, 3841, 15, 0, "Color"},
      {kMatchCode | kMatchSecondSide, 1, 0, 1, "PlainPaper2nd"},
      {kMatchCode | kMatchColour, 1, 0, 0, "Plain"},
  };
  for (const auto& t : kTypeCodes) {
    const std::string name = Tr_MediaCodeName(t.code);
    // The plain row tests the code alone and would hide this one if it came first. Code 226 with
    // second side 1 stops here as "Thick2_2nd"; with 0 it goes on to "Thick2".
    if (t.secondSide) rows.push_back({kMatchCode | kMatchSecondSide, t.code, 0, 1, name + "_2nd"});
    rows.push_back({kMatchCode, t.code, 0, 0, name});
  }
  return rows;
}

}  // namespace

// This span and those of the other constant tables view arrays of static storage, so callers may
// keep them and nothing is copied.
std::span<const ModelIdentifier> Tr_ModelIdentifiers() { return kModels; }
std::span<const OptionBitRow> Tr_OptionBitRows() { return kOptionBits; }
std::span<const MaskBit> Tr_FinisherBitRows() { return kFinisherBits; }
std::span<const RuleSet> Tr_RuleSets() { return kRuleSets; }
std::span<const OptionRuleRow> Tr_Rules() { return kRules; }
std::span<const WlanRule> Tr_WlanRules() { return kWlanRules; }
std::span<const MediaCodeName> Tr_MediaCodes() { return kMediaCodes; }
std::span<const CodeName> Tr_SizeNames() { return kSizes; }
std::span<const CodeName> Tr_OrientationNames() { return kOrientations; }
std::span<const TrayNumberName> Tr_TrayNumbers() { return kTrayNumbers; }

std::span<const MediaTypeRule> Tr_MediaTypeRules() {
  // Built on the first call, once even when threads race for it. The vector is not changed
  // afterwards, so the returned span stays valid until the program's static objects are destroyed.
  static const std::vector<MediaTypeRule> rows = BuildMediaTypes();
  return rows;
}

// 0xFFFFFFFF finds the last row, whose name is null, so callers see the same result as for an
// unknown code.
const char* Tr_MediaCodeName(DWORD code) {
  for (const auto& m : kMediaCodes)
    if (m.code == code) return m.name;
  return nullptr;
}
