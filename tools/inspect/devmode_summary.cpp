// Printing the template's main fields and the device-option table after a full load.
#include "devmode_summary.h"

#include "device_option_table.h"
#include "device_settings.h"
#include "devmode_template.h"
#include "message_buffer.h"
#include "model_data_loader.h"
#include "option_item.h"
#include "private_devmode.h"
#include "vendor_name.h"

#include <win/text.h>

#include <cstdio>

namespace {

struct Field {
  const char* name;
  uint16_t offset;
  uint8_t width;
};
template <typename T>
constexpr Field F(const char* name, PdmScalar<T> f) {
  return {name, f.offset, static_cast<uint8_t>(sizeof(T))};
}
constexpr Field kMainFields[] = {
    F("orientation", pdm::kOrientation), F("paper", pdm::kPaperCode), F("paper width", pdm::kPaperWidth),
    F("paper length", pdm::kPaperLength), F("output paper", pdm::kOutPaperSize), F("input tray", pdm::kInTray),
    F("media type", pdm::kMediaType), F("copies", pdm::kCopies), F("collate", pdm::kCollate),
    F("zoom", pdm::kZoomRatio), F("double sides", pdm::kDoubleSides), F("binding edge", pdm::kBindingEdge),
    F("staple", pdm::kStaple), F("hole punch", pdm::kHolePunch), F("output tray", pdm::kOutputTray),
    F("front cover", pdm::kFrontCoverOp), F("watermark", pdm::kWatermarkIndex),
    F("watermark colour", pdm::kWatermarkColor), F("select colour", pdm::kSelectColor),
    F("colour setting", pdm::kColorSetting), F("resolution x", pdm::kResolutionX),
    F("resolution y", pdm::kResolutionY), F("bits per pixel", pdm::kBitsPerPixel),
    F("user type", pdm::kUserType),
};

DWORD Read(const BYTE* t, const Field& f) {
  DWORD v = 0;
  for (unsigned i = 0; i < f.width; ++i) v |= static_cast<DWORD>(t[f.offset + i]) << (8 * i);
  return v;
}

}  // namespace

void PrintDevmodeSummary(const std::u16string& path) {
  Msg_AllocBuffer();
  Vendor_SetBuiltInName();
  Mdl_LoadModelDataFrom(path.c_str());
  BYTE t[kPrivateDevmodeSize];
  Dm_CopyTemplate(t);
  std::printf("default private DEVMODE (%lu bytes, \"%.4s\" version %lu):\n",
              static_cast<unsigned long>(Pdm_Get(t, pdm::kRecordSize)), reinterpret_cast<const char*>(t + 4),
              static_cast<unsigned long>(Pdm_Get(t, pdm::kVersion)));
  for (const Field& f : kMainFields)
    std::printf("  %-16s @%-4u %lu\n", f.name, f.offset, static_cast<unsigned long>(Read(t, f)));
  char16_t text[33] = {};
  Pdm_GetWideText(t, pdm::kWatermarkText1, text, 33);
  std::printf("  watermark text   \"%s\"\n", win::Utf16ToUtf8(text).c_str());
  const BYTE* settings = Dev_DefaultSettingsImage();
  std::printf("device options (%lu with a selection slot):\n",
              static_cast<unsigned long>(Pdm_Get(settings, dset::kOptionSlotCount)));
  for (DWORD i = 0; g_DeviceOptionTable && g_DeviceOptionTable[i].name[0]; ++i) {
    const DeviceOptionRecord& r = g_DeviceOptionTable[i];
    DWORD chosen = i < dset::kOptionSlotMax ? Pdm_Get(settings, Dev_OptionSlot(i)) : 0;
    std::printf("  %s \"%s\":", r.name, win::Utf16ToUtf8(r.displayName).c_str());
    DWORD j = 0;
    for (const BYTE* item = r.items; item && !Opt_ItemKeyEmpty(item); item += kDeviceOptionItemSize, ++j)
      std::printf(" %s%s", Opt_ItemKey(item), j == chosen ? "*" : "");
    std::printf("\n");
  }
  Mdl_ReleaseModelData();
  Msg_FreeBuffer();
}
