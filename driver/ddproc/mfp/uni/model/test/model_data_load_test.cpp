// The attach-time model-data load as a whole: its order, what it leaves behind at detach, the
// shipped sample model in the template, and the loaders of display texts, colour and
// destination lists, the vendor name and the messages with their limits.
#include "builtin_option_lists.h"
#include "color_lists.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "devmode_image.h"
#include "devmode_template.h"
#include "display_strings.h"
#include "feature_table.h"
#include "message_buffer.h"
#include "message_loader.h"
#include "model_data_loader.h"
#include "model_fixture.h"
#include "model_info.h"
#include "option_item.h"
#include "vendor_name.h"
#include "vendor_name_loader.h"

#include <plat/testing.h>
#include <win/memory.h>
#include <win/module.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using devmode_test::Image;
using devmode_test::Read;
using modeltest::ModelFile;

// Runs the whole model-data load on the shipped sample, on a missing file and through the built
// library, then calls single loaders with small compiled models. The loaders write into
// process-wide tables, the devmode template and the vendor name, so tests that change them put the
// built-in state back. A full load is paired with a release, and the message buffer is allocated
// before it and freed after it. This vector collects the step names reported during a load and is
// cleared before each observed one.
std::vector<std::string> g_steps;
// The observer is a plain function pointer and cannot carry state, which is why the steps go to a
// global.
void Record(const char* step) { g_steps.emplace_back(step); }

std::u16string SamplePath() { return vpdtest::Wide(vpdtest::BinDir() / "VLDRPROC.VPD"); }

TEST(ModelDataLoad, StepsRunInTheirOrderAndDetachReleasesAll) {
  // Taken before the message buffer is allocated, so the comparison at the end covers that buffer
  // as well as the loaded data.
  const size_t live = win::LiveBlockCount();
  Msg_AllocBuffer();
  g_steps.clear();
  Mdl_SetStepObserver(&Record);
  Mdl_LoadModelDataFrom(SamplePath().c_str());
  Mdl_SetStepObserver(nullptr);
  // Comparing whole vectors also catches a step that is repeated or added, not just one out of
  // place. "Close" comes last because the steps before it may still read the file.
  const std::vector<std::string> order = {
      "ModelInfo", "DefaultDevmode", "DeviceSettingsDefaults", "DisplayStrings", "ColorLists",
      "TraySettingStrings", "VendorName", "MediaLists", "DestinationLists", "DeviceOptionTable",
      "CipherSettings", "Messages", "Close"};
  EXPECT_EQ(order, g_steps);
  EXPECT_NE(nullptr, g_ModelInfo);
  EXPECT_NE(nullptr, g_DeviceOptionTable);
  Mdl_ReleaseModelData();
  Msg_FreeBuffer();
  EXPECT_EQ(nullptr, g_ModelInfo);
  EXPECT_EQ(nullptr, g_DeviceOptionTable);
  EXPECT_EQ(live, win::LiveBlockCount());
  // The load has a vendor-name step, so the built-in name is set again for the tests that follow
  // in the same process.
  Vendor_SetBuiltInName();
}

TEST(ModelDataLoad, MissingFileLoadsNothing) {
  g_steps.clear();
  Mdl_SetStepObserver(&Record);
  Mdl_LoadModelDataFrom(u"/nonexistent/VLDRPROC.VPD");
  Mdl_SetStepObserver(nullptr);
  // Not even "Close" is reported, since no file was opened.
  EXPECT_TRUE(g_steps.empty());
  EXPECT_EQ(nullptr, g_ModelInfo);
  Image t;
  Dm_CopyTemplate(t.data());
  // The template must equal the built-in image even if an earlier test in this process loaded the
  // sample.
  EXPECT_EQ(devmode_test::Builtin(), t);
}

// One field of the template image: offset and width in bytes, and the number expected there.
struct Expect {
  size_t offset;
  size_t width;
  DWORD value;
};

// The shipped model's defaults in the template.
TEST(ModelDataLoad, SampleModelTemplate) {
  Msg_AllocBuffer();
  Mdl_LoadModelDataFrom(SamplePath().c_str());
  Image t;
  Dm_CopyTemplate(t.data());
  // The same A4 sheet appears in two units. 2100 by 2970 are tenths of a millimetre; 2100 / 254 *
  // 1000 = 8267.7 rounds to 8268, and 2970 gives 11693 in the same way.
  const Expect rows[] = {
      {0, 4, 8088}, {74, 2, 9}, {76, 2, 2100}, {78, 2, 2970}, {80, 2, 40},  // A4, block C 40
      {96, 4, 8268}, {100, 4, 11693},  // the model counts in thousandths of an inch
      {7954, 2, 2100}, {7956, 2, 2970},
      {128, 2, 7}, {130, 2, 1}, {171, 2, 1}, {173, 2, 1}, {177, 2, 1},  // tray, plain paper
      {630, 2, 1}, {632, 1, 1}, {126, 2, 100},
      {2594, 1, 2}, {2673, 1, 1}, {2676, 2, 2}, {2715, 1, 1},
      {2614, 2, 10}, {2616, 2, 10}, {2618, 2, 39}, {2612, 1, 1}, {2611, 1, 14},
      {2742, 2, 1}, {3162, 2, 2}, {3164, 2, 60}, {3170, 2, 45},  // WM_Confidential
      {3729, 1, 1}, {3829, 1, 0}, {3822, 1, 1}, {3745, 1, 2}, {3780, 1, 2}, {7119, 1, 50},
      {3790, 2, 600}, {3796, 2, 24},  // "Resolution" names no default record
      {7000, 4, 489}, {7032, 4, 1410}, {6996, 2, 9},
  };
  for (const Expect& row : rows) EXPECT_EQ(row.value, Read(t, row.offset, row.width)) << "offset " << row.offset;
  EXPECT_EQ(u"CONFIDENTIAL", std::u16string(reinterpret_cast<const char16_t*>(&t[2776])));
  // The device options and their default selections in the default device settings.
  ASSERT_NE(nullptr, g_DeviceOptionTable);
  EXPECT_STREQ("OpFixSecurePrint", g_DeviceOptionTable[4].name);
  const BYTE* settings = Dev_DefaultSettingsImage();
  EXPECT_EQ(21u, Pdm_Get(settings, dset::kOptionSlotCount));
  EXPECT_EQ(2u, Pdm_Get(settings, Dev_OptionSlot(0)));  // FinisherFS3
  EXPECT_EQ(1u, Pdm_Get(settings, Dev_OptionSlot(2)));  // HardDiskOn
  // With 21 options the indexes run from 0 to 20, so this is the last one.
  EXPECT_STREQ("OpSaddleKit", g_DeviceOptionTable[20].name);
  EXPECT_EQ(0u, Pdm_Get(settings, Dev_OptionSlot(17)));  // OpOutTrayUnitNone
  EXPECT_EQ(1u, Pdm_Get(settings, Dev_TrayField(0, dset::tray::kMediaType)));
  // The two nines are unrelated: the inner one is a tray index counted from 0, the outer one the
  // A4 paper number that the template holds at offset 74.
  EXPECT_EQ(9u, Pdm_Get(settings, Dev_TrayField(9, dset::tray::kPaperSize)));
  std::vector<BYTE> record(kDeviceDevmodeSize);
  EXPECT_EQ(1, Prc_ResetDevDMode(record.data(), nullptr, nullptr));
  // The device record embeds the complete default settings from byte 132 on, so a reset has to
  // reproduce them byte for byte.
  EXPECT_EQ(0, std::memcmp(record.data() + 132, settings, kDeviceSettingsSize));
  Mdl_ReleaseModelData();
  Msg_FreeBuffer();
  Vendor_SetBuiltInName();
}

// The built library as the driver's modules use it: its attach loads the sample model beside it,
// and its exported reset hands out the model's device defaults.
TEST(ModelDataLoad, ExportedResetOfTheBuiltLibrary) {
  HMODULE module = LoadLibraryW(vpdtest::Wide(vpdtest::BinDir() / "VLDRPROC.DLL").c_str());
  ASSERT_NE(nullptr, module);
  // The cast must agree with the exported function in calling convention and parameters, because a
  // lookup by name checks neither.
  auto reset = win::GetProc<int(WINAPI*)(BYTE*, void*, void*)>(module, "Prc_ResetDevDMode");
  ASSERT_NE(nullptr, reset);
  // The fill pattern shows up in any checked byte that the reset fails to write, such as the zero
  // expected at 6808.
  std::vector<BYTE> record(kDeviceDevmodeSize, 0xAB);
  EXPECT_EQ(1, reset(record.data(), nullptr, nullptr));
  EXPECT_EQ(0, reset(nullptr, nullptr, nullptr));
  EXPECT_EQ(2u, Read(record.data(), 0, 4));
  EXPECT_EQ(65534u, Read(record.data(), 12 + 4 * 11, 4));  // the cyan luminance
  // Settings offsets are shifted by the 132 bytes in front of them: the option count at 692 is
  // read at 824, and the first option slot follows four bytes later.
  EXPECT_EQ(21u, Read(record.data(), 132 + 692, 4));       // the sample's 21 device options
  EXPECT_EQ(2u, Read(record.data(), 132 + 696, 4));        // FinisherFS3
  EXPECT_EQ(9u, Read(record.data(), 132 + 36, 2));         // tray 1: A4
  EXPECT_EQ(0u, record[6808]);
  FreeLibrary(module);
}

// The slot number comes from the digits in the key. "MSG_0007" and "MSG_0007b" both give 7 and the
// later text stays; a key without digits gives 0; 1000 lies past the last slot, 999; and
// 4294967295 turns into -1 as a signed number, so neither of these two is stored.
TEST(ModelDataLoad, MessagesFillTheirSlotsOnly) {
  ModelFile f(R"(
section MessageStr
  strings
  string MSG_0007 "seven"
  string MSG_0007b "seven again"
  string NoDigits "slot zero"
  string MSG_1000 "no slot"
  string MSG_4294967295 "wraps negative"
  string MSG_0999 "a message text that is longer than the slot may hold is cut to the slot"
end
)");
  std::vector<WCHAR> buffer(kMessageSlotCount * 16, u'#');
  // Only the first unit of each slot is cleared. An untouched slot therefore reads as empty, while
  // a text stored without its terminator would run on into the '#' fill.
  for (DWORD s = 0; s < kMessageSlotCount; ++s) buffer[s * 16] = 0;
  ASSERT_EQ(TRUE, Mdl_LoadMessages(f.get(), "MessageStr", buffer.data(), 16));
  auto slot = [&](DWORD n) { return std::u16string(buffer.data() + n * 16); };
  EXPECT_EQ(u"seven again", slot(7));
  EXPECT_EQ(u"slot zero", slot(0));
  // A slot of 16 units keeps 15 characters and the terminator, so the cut falls just after the
  // space behind "text".
  EXPECT_EQ(u"a message text ", slot(999));
  EXPECT_EQ(u"", slot(998));
  EXPECT_EQ(FALSE, Mdl_LoadMessages(f.get(), "Missing", buffer.data(), 16));
}

TEST(ModelDataLoad, DisplayTextsAndCaptions) {
  // The display tables are shared by the whole process, so they are restored before the test and
  // again at its end.
  Mdl_RestoreDisplayStrings();
  ModelFile f(R"(
section Dlg_ColorSetting
  strings
  string text_rgbprof "Text profile"
  string Unknown "nobody's"
end
section Dlg_PaperSourceTraySetting
  strings
  string MediaTypeList_Weight "Paper weight in grams per square metre, as printed on the package"
  string mediatypelist_color "Colour"
end
)");
  DisplayStringRecord* color = Mdl_DisplayTable(DisplayTable::ColorSetting);
  ASSERT_EQ(TRUE, Mdl_LoadDisplayStrings(f.get(), "Dlg_ColorSetting", color));
  EXPECT_EQ(u"Text profile", std::u16string(color[3].text));
  // The row was found through "text_rgbprof" but keeps its built-in key spelling and control ids;
  // only the text is replaced.
  EXPECT_STREQ("Text_RGBProf", color[3].key);
  EXPECT_EQ(1507, color[3].ids[0]);
  EXPECT_EQ(2590, color[0].ids[12]);
  EXPECT_EQ(FALSE, Mdl_LoadDisplayStrings(f.get(), "Property_0", Mdl_DisplayTable(DisplayTable::Common)));
  ASSERT_EQ(TRUE, Mdl_LoadDisplayStrings(f.get(), "Dlg_PaperSourceTraySetting", Mdl_DisplayTable(DisplayTable::TraySetting)));
  // The captions take their texts from the tray-setting table, so this has to follow the load of
  // that section.
  Mdl_ApplyMediaColumnCaptions();
  const MediaColumnCaption* captions = Mdl_MediaColumnCaptions();
  std::u16string weight(captions[4].text);
  EXPECT_EQ(47u, weight.size());  // cut to the caption's 48 units with its terminator
  EXPECT_EQ(u"Paper weight in grams per square metre, as prin", weight);
  // The row "MediaTypeList_Color" took the text (display rows compare without regard to case),
  // and its caption the same text (captions compare their keys exactly).
  EXPECT_EQ(u"Colour", std::u16string(captions[5].text));
  // The section has no text for this column, which keeps its built-in caption.
  EXPECT_EQ(u"Tray", std::u16string(captions[0].text));
  Mdl_RestoreDisplayStrings();
}

TEST(ModelDataLoad, ColorListsKeepTheirTerminator) {
  Opt_RestoreBuiltinTables();
  ModelFile f(R"(
section Text_RGBProf
  strings
  string Text_AdobeRGB1998 "Adobe RGB"
  string Text_Unknown
end
section SimulationProf
  strings
  string Simu_SWOP
  string Unknown
  string Simu_DIC
end
section DestinationProf
  strings
  string D1
  string D2
  string D3
end
section Text_Destination
  strings
  string Text_NotBuiltIn
end
)");
  Mdl_LoadColorLists(f.get());
  BYTE* text = Opt_BuiltinList("Text_RGBProf");
  EXPECT_EQ(128, Opt_ItemValue(text));
  EXPECT_EQ(0, Opt_ItemValue(text + 144));
  EXPECT_TRUE(Opt_ItemKeyEmpty(text + 288));
  // The short list is filled from the same section as the full one.
  BYTE* shortForm = Opt_BuiltinList(kTextRgbShortList);
  EXPECT_STREQ("Text_AdobeRGB1998", Opt_ItemKey(shortForm));
  BYTE* simulation = Opt_BuiltinList("SimulationProf");
  EXPECT_EQ(1, Opt_ItemValue(simulation));
  // Items are 144 bytes apart. The unknown key between the two known ones takes no place, so
  // "Simu_DIC" is the second item and the third is the empty one that ends the list.
  EXPECT_EQ(5, Opt_ItemValue(simulation + 144));
  EXPECT_TRUE(Opt_ItemKeyEmpty(simulation + 288));
  // Room 2: one item and the empty one that ends the list, whatever the section holds.
  BYTE* destination = Opt_BuiltinList("DestinationProf");
  EXPECT_STREQ("D1", Opt_ItemKey(destination));
  EXPECT_TRUE(Opt_ItemKeyEmpty(destination + 144));
  // "Graph_RGBProf" is missing: its lists are left empty; "Img_RGBProf" keeps its built-in items.
  EXPECT_TRUE(Opt_ItemKeyEmpty(Opt_BuiltinList("Graph_RGBProf")));
  EXPECT_TRUE(Opt_ItemKeyEmpty(Opt_BuiltinList(kGraphicsRgbShortList)));
  EXPECT_STREQ("Img_DeviceRGB", Opt_ItemKey(Opt_BuiltinList("Img_RGBProf")));
  // A destination key that is not built in leaves an empty item, which ends the list.
  EXPECT_EQ(TRUE, Mdl_LoadDestinationList(f.get(), 1));
  EXPECT_TRUE(Opt_ItemKeyEmpty(Opt_BuiltinList("Text_Destination")));
  // The sections for destinations 2 and 3 are absent, which is reported as FALSE, whereas a
  // section with only an unusable key still counts as loaded.
  EXPECT_EQ(FALSE, Mdl_LoadDestinationList(f.get(), 2));
  EXPECT_EQ(FALSE, Mdl_LoadDestinationList(f.get(), 3));
  // Keys are compared without regard to case, and a key without a value gives -1, which cannot be
  // mistaken for an item value of 0.
  EXPECT_EQ(128, Mdl_ColorKeyValue(0, 0, "text_adobergb1998"));
  EXPECT_EQ(-1, Mdl_ColorKeyValue(3, 0, "Text_HalftoneText"));
  EXPECT_EQ(3, Mdl_ColorKeyValue(3, 2, "Graph_HalftoneText"));
  Opt_RestoreBuiltinTables();
}

TEST(ModelDataLoad, VendorNameFromTheAnsiCodePage) {
  // Code page 1252 maps byte 0xE9 to U+00E9. The setting lasts until the end of the test and so
  // covers every read below.
  plat::testing::ScopedSetting acp("ACP", "1252");
  std::string longName(300, 'v');
  // Both spellings of the name match and the later row wins; "Other" is ignored. In a raw string
  // \xe9 stays as four characters, and the model compiler turns it into the byte.
  ModelFile f(R"(
schema registry 288
  name  char[32]  0
  value char[256] 32
end
schema registrylist 12
  count u32 0
  rows  array:registry 8
end
section RegistryKeySetting
  records registrylist
  row count=3 rows={ VendorName "First"; vendorname "Caf\xe9 Works"; Other "x" }
end
)");
  WCHAR name[kVendorDisplayNameLength] = u"unchanged";
  Mdl_ReadVendorName(f.get(), name);
  EXPECT_EQ(u"Caf\u00e9 Works", std::u16string(name));
  // The value fills its 256-byte field and leaves no room for a NUL, so the read must stop at the
  // field's end and give 255 characters and a terminator.
  ModelFile full(R"(
schema registry 288
  name  char[32]  0
  value char[256] 32
end
schema registrylist 12
  count u32 0
  rows  array:registry 8
end
section RegistryKeySetting
  records registrylist
  row count=1 rows={ VendorName ")" + std::string(256, 'w') + R"(" }
end
)");
  Mdl_ReadVendorName(full.get(), name);
  EXPECT_EQ(255u, std::u16string(name).size());
  ModelFile none("section Other\nend\n");
  Mdl_ReadVendorName(none.get(), name);
  // Without the section the buffer is left alone and still holds the 255 characters of the
  // previous read.
  EXPECT_EQ(255u, std::u16string(name).size());
}

}  // namespace
