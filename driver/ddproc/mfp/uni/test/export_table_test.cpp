// VLDRPROC's export table: the exports file and the module-definition file hold exactly the 62
// names with their ordinals; in the built module, names that share one entry share its address,
// and the constant exports give the answers of the export table, called with their argument
// counts as the driver's modules call them.
#include <win/error.h>
#include <win/module.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks the export table at two levels against one list, kExports. The first two tests read the
// exports file and the module-definition file as text through Words and need no built library. The
// BuiltModule tests load the library from the folder named by VLDR_BIN_DIR, look entries up by
// name and call them. A name or ordinal that changes must therefore change in kExports and in both
// text files together, and a changed argument count must also change in the ConstantAnswers table.
struct Export {
  int ordinal;
  const char* name;
};

// The table the driver's other modules are built against.
constexpr Export kExports[] = {
    {1, "DrawPrinterView"}, {2, "DDProc_BdcGroupTableCnt"}, {3, "DDProc_CheckPPSSettingChangeCBTray"},
    {4, "DDProc_CheckStopEntryPaper"}, {5, "DDProc_CheckStopPBCoverTray"}, {6, "DDProc_Chk_AvailablePunch"},
    {7, "DDProc_Chk_AvailableStaple"}, {8, "DDProc_Chk_ChangeMessage_Punch"}, {9, "DDProc_Chk_ChangeMessage_Staple"},
    {10, "DDProc_DeletePrinterStatus_USB"}, {11, "MIB_ModelCheckInfo"}, {12, "MIB_OptionReqInfo"},
    {13, "MIB_MrkSupReqInfo"}, {14, "MIB_OvlReqInfo"}, {15, "MIB_CMProfReqInfo"}, {16, "DDProc_GetDevAuthCapability"},
    {17, "DDProc_GetDevEncryptionSetting"}, {18, "DDProc_GetDevTesseraConf"}, {19, "DDProc_GetPrinterInfo_MIB2"},
    {20, "DDProc_GetPrinterStatus_USB"}, {21, "MIB_IsAccessOK"}, {22, "MIB_IsModelOK"}, {23, "MIB_OptionRequest"},
    {24, "MIB_MrkSupRequest"}, {25, "MIB_OverlayRequest"}, {26, "MIB_FreeOverlayInfo"}, {27, "MIB_ProfileRequest"},
    {28, "MIB_FreeProfileInfo"}, {29, "GET_MrkSupItemList"}, {30, "DrawLogoImage"}, {31, "DrawLogoVersionTab"},
    {32, "DDProc_DeviceCapabilities"}, {33, "DDProc_DlgProc"}, {34, "DDProc_FeatureNameItemTable"},
    {35, "DDProc_FeatureNameValuePtr"}, {36, "DDProc_GetPrinterIPAddress"}, {37, "DDProc_InputTrayStatus_USB"},
    {38, "DDProc_IsEnableBdcLib"}, {39, "DDProc_InfinitePaperStatus"}, {40, "DDProc_EntryPaperNameStatus"},
    {41, "DDProc_IsSupportModel_USB"}, {42, "DDProc_OptionRequest_USB"}, {43, "DDProc_SendWOL"},
    {44, "DDProc_lGetMaxCheckValue"}, {45, "SetChildInfo"}, {46, "Bidi_DevicePropertySheets_Init"},
    {47, "Bidi_DocumentPropertySheets_Init"}, {48, "Bidi_PrintStart_GetAuthCapability"},
    {49, "Bidi_PrintStart_GetEncryptionKey"}, {50, "Bidi_PrintStart_IsCommunicate"}, {51, "Bidi_PrintStart_SSO"},
    {52, "Bidi_PrintStart_VerifyAndEncryptKey"}, {53, "Bidi_PrnterEvent_Initialize"}, {54, "Bidi_WakeOnCall"},
    {55, "TSRACom_Create"}, {56, "TSRACom_Delete"}, {57, "Prc_DeviceCapabilities"}, {58, "Prc_GetDefaultInPaperKey"},
    {59, "Prc_MergeDMode"}, {60, "Prc_ResetDevDMode"}, {61, "Prc_ResetDocDMode"}, {62, "Prc_UpdateCmnDModeArea"},
};
// The file tests compare against 62 as a literal and then index or walk kExports, so the array
// length is pinned to the same number at compile time.
static_assert(std::size(kExports) == 62);

// The source root is a macro fixed when the test is compiled, unlike the bin folder, which SetUp
// reads from the environment at run time.
fs::path SourceDir() { return fs::path(VLDR_TEST_SOURCE_DIR) / "driver/ddproc/mfp/uni"; }

// Returns the lines that still hold something after the comment is cut off. A line without the
// comment character is kept whole, because find gives npos and substr then takes everything. A
// file that cannot be opened yields no lines, which the callers' count checks report.
std::vector<std::string> Words(const fs::path& file, char comment) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find(comment));
    if (line.find_first_not_of(" \t") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// Order matters here: the name at position i must be the one with ordinal i + 1, since kExports is
// written in ordinal order without gaps. The count is asserted first so that the loop cannot index
// past the table.
TEST(ExportTable, ExportsFileListsTheTableInOrdinalOrder) {
  std::vector<std::string> names;
  for (const std::string& line : Words(SourceDir() / "VLDRPROC.exports", '#')) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    names.push_back(name);
  }
  ASSERT_EQ(62u, names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(kExports[i].name, names[i]) << "ordinal " << i + 1;
}

// Lines before the EXPORTS keyword are skipped; after it a line is read as a name and "@" with its
// ordinal, so "@12" gives 12.
TEST(ExportTable, ModuleDefinitionKeepsTheOrdinals) {
  std::map<std::string, int> ordinals;
  bool inExports = false;
  for (const std::string& line : Words(SourceDir() / "VLDRPROC.def", ';')) {
    std::istringstream words(line);
    std::string first, at;
    words >> first;
    if (first == "EXPORTS") {
      inExports = true;
      continue;
    }
    if (!inExports) continue;
    words >> at;
    // A line with no second word leaves the string empty, and at[0] is then the terminating null.
    // The assertion ends the test there, before substr(1) could throw on the empty string.
    ASSERT_EQ('@', at[0]) << line;
    // emplace reports false for a name that is already in the map, so a name listed twice fails
    // here instead of silently keeping its first ordinal.
    EXPECT_TRUE(ordinals.emplace(first, std::stoi(at.substr(1))).second) << first;
  }
  ASSERT_EQ(62u, ordinals.size());
  // A name missing from the map is created with 0 by operator[], and no entry of kExports has
  // ordinal 0, so it shows up as a mismatch. Together with the count of 62 this proves that the
  // file holds no other names.
  for (const Export& e : kExports) EXPECT_EQ(e.ordinal, ordinals[e.name]) << e.name;
}

class BuiltModule : public ::testing::Test {
 protected:
  // A failed assertion here makes GoogleTest skip the test body, but TearDown still runs, which is
  // why it checks module_ before freeing it.
  void SetUp() override {
    const char* bin = std::getenv("VLDR_BIN_DIR");
    ASSERT_NE(nullptr, bin);
    module_ = LoadLibraryW(win::Utf8ToUtf16((fs::path(bin) / "VLDRPROC.DLL").string()).c_str());
    ASSERT_NE(nullptr, module_);
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }
  // Uses EXPECT because GoogleTest's ASSERT macros work only in functions returning void; a
  // missing export is reported by name and comes back as null.
  template <typename Fn>
  Fn Get(const char* name) {
    Fn fn = win::GetProc<Fn>(module_, name);
    EXPECT_NE(nullptr, fn) << name;
    return fn;
  }
  HMODULE module_ = nullptr;
};

TEST_F(BuiltModule, SharedEntriesHaveOneAddress) {
  const std::pair<const char*, const char*> shared[] = {
      {"DDProc_FeatureNameItemTable", "DDProc_CheckPPSSettingChangeCBTray"},
      {"DDProc_Chk_AvailableStaple", "DDProc_Chk_ChangeMessage_Punch"},
      {"MIB_FreeOverlayInfo", "MIB_FreeProfileInfo"},
      {"DrawLogoImage", "DrawLogoVersionTab"},
  };
  for (const auto& [a, b] : shared)
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module_, a)), reinterpret_cast<void*>(GetProcAddress(module_, b))) << a;
  // These two both answer 1, yet they must stay apart: one takes six arguments and the other four,
  // and an entry that pops its own arguments can serve only one count.
  EXPECT_NE(reinterpret_cast<void*>(GetProcAddress(module_, "DDProc_Chk_AvailablePunch")),
            reinterpret_cast<void*>(GetProcAddress(module_, "DDProc_Chk_AvailableStaple")));
}

// Calls an export with `count` null arguments as the driver's modules call it (the entries pop
// their own arguments, so a wrong count would break the caller's stack).
template <size_t... I>
LONG CallWithNulls(FARPROC entry, std::index_sequence<I...>) {
  using Fn = LONG(WINAPI*)(decltype((void)I, static_cast<void*>(nullptr))...);
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(entry))(((void)I, nullptr)...);
}
// Turns a count known at run time into one of the fixed-count calls above.
template <size_t... N>
LONG CallWithNulls(FARPROC entry, size_t count, std::index_sequence<N...>) {
  using Caller = LONG (*)(FARPROC);
  // Holds one caller for each N, so callers[4] passes four nulls. The count must be below the
  // length of the sequence; nothing checks it here.
  static constexpr Caller callers[] = {
      [](FARPROC e) { return CallWithNulls(e, std::make_index_sequence<N>()); }...};
  return callers[count](entry);
}

// The exports that answer a constant: argument count and answer, and no error code set.
TEST_F(BuiltModule, ConstantAnswers) {
  // The argument count is part of what is tested, so it must match the export's real signature.
  // DDProc_CheckStopPBCoverTray has the largest, 13.
  const struct {
    const char* name;
    size_t arguments;
    LONG result;
  } table[] = {
      {"SetChildInfo", 0, 0},
      {"DDProc_FeatureNameItemTable", 1, 0},
      {"DDProc_CheckPPSSettingChangeCBTray", 1, 0},
      {"DDProc_FeatureNameValuePtr", 4, 0},
      {"DDProc_InfinitePaperStatus", 3, 0},
      {"DDProc_CheckStopEntryPaper", 7, 0},
      {"DDProc_CheckStopPBCoverTray", 13, 0},
      {"DDProc_lGetMaxCheckValue", 2, 0},
      {"Bidi_DevicePropertySheets_Init", 9, 0},
      {"DDProc_Chk_AvailablePunch", 6, 1},
      {"DDProc_Chk_AvailableStaple", 4, 1},
      {"DDProc_Chk_ChangeMessage_Punch", 4, 1},
      {"DDProc_Chk_ChangeMessage_Staple", 5, 1},
      {"MIB_IsAccessOK", 2, 1},
      {"DDProc_BdcGroupTableCnt", 0, 6},
  };
  for (const auto& e : table) {
    // The assertion stops the test at a missing name, before a null entry could be called.
    FARPROC entry = GetProcAddress(module_, e.name);
    ASSERT_NE(nullptr, entry) << e.name;
    // Setting a nonzero code first reveals an export that stores another one, even 0.
    SetLastError(0x1234);
    // The sequence of 14 gives callers for 0 to 13 arguments, just enough for the largest count in
    // the table; a longer signature needs a longer sequence.
    EXPECT_EQ(e.result, CallWithNulls(entry, e.arguments, std::make_index_sequence<14>())) << e.name;
    EXPECT_EQ(0x1234u, GetLastError()) << e.name;
  }
  // The logo entries do nothing (and answer nothing).
  using Draw = void(WINAPI*)(void*, void*, void*, void*);
  for (const char* name : {"DrawLogoImage", "DrawLogoVersionTab"}) {
    SetLastError(0x1234);
    Get<Draw>(name)(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(0x1234u, GetLastError()) << name;
  }
}

// Walks through the answers in order on one settings block: no block, a block with empty text, a
// buffer one byte short, an exact fit, and a text without a terminator. The block starts zeroed,
// so the high byte of each 16-bit character stays 0 while the loops write only the low bytes.
TEST_F(BuiltModule, PrinterAddressFromTheDeviceSettings) {
  using Fn = LONG(WINAPI*)(const WCHAR*, const BYTE*, char*, DWORD, DWORD*);
  const Fn fn = Get<Fn>("DDProc_GetPrinterIPAddress");
  std::vector<BYTE> settings(6676);
  DWORD needed = 0;
  char buffer[80] = {};
  EXPECT_EQ(0, fn(u"q", nullptr, buffer, sizeof buffer, &needed));
  // This byte stays set for the calls that follow; the text at offset 564 is still all zeros for
  // the next one.
  settings[562] = 1;
  EXPECT_EQ(0, fn(u"q", settings.data(), buffer, sizeof buffer, &needed));  // empty text
  const std::u16string address = u"192.0.2.123";
  for (size_t i = 0; i < 12; ++i) {
    const char16_t c = i < address.size() ? address[i] : u'4';  // twelve characters
    settings[564 + 2 * i] = static_cast<BYTE>(c);
  }
  // Twelve characters need 13 bytes with the terminator, so a size of 12 is refused but still
  // reports 13.
  EXPECT_EQ(0, fn(u"q", settings.data(), buffer, 12, &needed));
  EXPECT_EQ(13u, needed);
  EXPECT_EQ(1, fn(u"q", settings.data(), buffer, 13, &needed));
  EXPECT_STREQ("192.0.2.1234", buffer);
  // An address that fills its 64-unit field is read within the field.
  for (size_t i = 0; i < 64; ++i) settings[564 + 2 * i] = '7';
  // The field ends at 564 + 2 * 64 = 692. Nonzero bytes directly behind it would lengthen the text
  // if the read ran on, pushing needed above 64 characters plus the terminator. The buffer size
  // passed, 80 - 20 = 60, is too small for that text, hence the answer 0.
  for (size_t i = 692; i < 700; ++i) settings[i] = 'x';
  EXPECT_EQ(0, fn(u"q", settings.data(), buffer, sizeof buffer - 20, &needed));
  EXPECT_LE(needed, 65u);
}

}  // namespace
