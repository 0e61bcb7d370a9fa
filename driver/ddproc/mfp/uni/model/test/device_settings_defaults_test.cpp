// The model's defaults in the default DeviceSettings image.
#include "device_settings.h"
#include "device_settings_defaults.h"
#include "model_fixture.h"
#include "model_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using modeltest::ModelFile;
using ModelHolder = std::unique_ptr<ModelInfo, decltype(&Mdl_FreeModelInfo)>;

// The title-row line picks the default row, counted from 1, so PaperSize defaults to A4 with the
// value 9. Custom media values 1001 to 1020 belong to slots 0 to 19; 1000 and 1021 lie just
// outside on either side and have no slot to name.
const char* const kDefaults = R"(
section PaperSize
  title-row 2
  records paper
  row key=Letter value=1
  row key=A4 value=9
end
section MediaType2
  title-row 1
  records mediatype
  row key=Plain text="Plain" value=257
  row key=Custom1 text="My own paper" value=1001
  row key=Custom20 text="Twentieth" value=1020
  row key=TooHigh text="No slot" value=1021
  row key=TooLow text="No slot either" value=1000
end
section MediaWeight
  title-row 1
  records standard
  row key=W value=300
end
section EMFSpool
  title-row 1
  records numbers
  row key=E value=1
end
section FixSecurePrint
  title-row 1
  records numbers
  row key=F value=1
end
section ChkFixUserName
  title-row 1
  records numbers
  row key=U value=1
end
section ChkWakeUpDevice
  title-row 1
  records numbers
  row key=W value=1
end
)";

TEST(DeviceSettingsDefaults, TraysAndSingleSettings) {
  ModelFile f(kDefaults);
  ModelHolder model(Mdl_BuildModelInfo(f.get()), &Mdl_FreeModelInfo);
  // Both switches have a section with the value 1, but the model decides whether it counts:
  // FixSecurePrint at 1 lets it through, FixUserNamePassword at 0 keeps kChkFixUserName at 0.
  model->FixSecurePrint = 1;
  model->FixUserNamePassword = 0;
  std::vector<BYTE> image(kDeviceSettingsSize, 0);
  // MediaMediaColor has no section in the description, so this 77 must survive in all ten trays
  // while the other three tray fields are filled in.
  for (unsigned k = 0; k < 10; ++k) Pdm_Set(image.data(), Dev_TrayField(k, dset::tray::kMediaColor), 77);
  Dev_ApplyModelDefaultsTo(f.get(), model.get(), nullptr, image.data());
  for (unsigned k = 0; k < 10; ++k) {
    EXPECT_EQ(9, Pdm_Get(image.data(), Dev_TrayField(k, dset::tray::kPaperSize)));
    EXPECT_EQ(257, Pdm_Get(image.data(), Dev_TrayField(k, dset::tray::kMediaType)));
    EXPECT_EQ(300, Pdm_Get(image.data(), Dev_TrayField(k, dset::tray::kMediaWeight)));
    EXPECT_EQ(77, Pdm_Get(image.data(), Dev_TrayField(k, dset::tray::kMediaColor)));  // no section
  }
  EXPECT_EQ(1, Pdm_Get(image.data(), dset::kEmfSpool));
  EXPECT_EQ(1, Pdm_Get(image.data(), dset::kFixSecurePrint));
  EXPECT_EQ(0, Pdm_Get(image.data(), dset::kChkFixUserName));  // the model does not fix names
  EXPECT_EQ(1, Pdm_Get(image.data(), dset::kChkWakeUpDevice));

  model->FixSecurePrint = 2;  // TYPE2: cleared without reading
  // A paper key from the caller takes the place of the section's default and matches without
  // regard to case: "letter" finds Letter, value 1. The image is the one from the first call, so
  // the secure-print flag really goes from 1 back to 0.
  Dev_ApplyModelDefaultsTo(f.get(), model.get(), "letter", image.data());
  EXPECT_EQ(0, Pdm_Get(image.data(), dset::kFixSecurePrint));
  EXPECT_EQ(1, Pdm_Get(image.data(), Dev_TrayField(3, dset::tray::kPaperSize)));
}

TEST(DeviceSettingsDefaults, CustomMediaNamesAndBase) {
  ModelFile f(std::string(kDefaults) + "section CustomMediaType\n  records standard\n  row key=X value=1\nend\n");
  ModelHolder model(Mdl_BuildModelInfo(f.get()), &Mdl_FreeModelInfo);
  ASSERT_NE(nullptr, model->MediaTypeList.items);
  // The names are taken from the media type list, where the value chooses the slot: 1001 fills
  // slot 0 and 1020 fills slot 19.
  model->CustomMediaType = 1;
  std::vector<BYTE> image(kDeviceSettingsSize, 0);
  Dev_ApplyModelDefaultsTo(f.get(), model.get(), nullptr, image.data());
  char16_t name[129];
  Pdm_GetWideText(image.data(), Dev_CustomMediaName(0), name, std::size(name));
  EXPECT_EQ(u"My own paper", std::u16string(name));
  Pdm_GetWideText(image.data(), Dev_CustomMediaName(19), name, std::size(name));
  EXPECT_EQ(u"Twentieth", std::u16string(name));
  for (unsigned k = 1; k < 19; ++k) EXPECT_EQ(0, image[Dev_CustomMediaName(k).offset]) << k;
}

// The base type of the custom media: the media type named exactly by the section's default key,
// else the one keyed exactly "Plain", else 257.
TEST(DeviceSettingsDefaults, CustomMediaBaseType) {
  // Keys compare with case here, unlike the paper key above. The default key goes first, and one
  // that matches nothing leads straight to 257: in the last row "thick" finds no type, and Plain
  // with 258 is not tried. Plain counts only where the section gives no default key, as in the
  // second row.
  struct Row {
    const char* sections;
    WORD base;
  } rows[] = {
      {"section MediaType2\n  records mediatype\n  row key=plain value=300\nend\n", 257},
      {"section MediaType2\n  records mediatype\n  row key=plain value=300\n  row key=Plain value=258\nend\n", 258},
      {"section MediaType2\n  records mediatype\n  row key=Plain value=258\n  row key=Thick value=259\nend\n"
       "section CustomMediaType\n  title Thick\nend\n", 259},
      {"section MediaType2\n  records mediatype\n  row key=Plain value=258\nend\n"
       "section CustomMediaType\n  title thick\nend\n", 257},
  };
  for (const Row& row : rows) {
    ModelFile f(row.sections);
    ModelHolder model(Mdl_BuildModelInfo(f.get()), &Mdl_FreeModelInfo);
    model->CustomMediaType = 1;
    // An empty list on the stack takes the place of the model's own, because the base rule needs a
    // list to be present whatever the sections hold. The built pointer goes back before the holder
    // frees the model, which must not be handed a stack array.
    BYTE customList[2 * 144] = {};
    BYTE* built = model->CustomMediaTypeList.items;
    model->CustomMediaTypeList.items = customList;  // present: the base rule applies
    std::vector<BYTE> image(kDeviceSettingsSize, 0);
    Dev_ApplyModelDefaultsTo(f.get(), model.get(), nullptr, image.data());
    model->CustomMediaTypeList.items = built;
    // One base goes to all 20 slots, whether or not they have a name.
    for (unsigned k = 0; k < 20; ++k) EXPECT_EQ(row.base, Pdm_Get(image.data(), Dev_CustomMediaBase(k))) << row.sections;
  }
}

}  // namespace
