// The device DEVMODE and the printer-wide device settings inside it.
//
// Per printer the driver keeps a 6952-byte device DEVMODE, owned by its other modules: the
// halftone description (DEVHTINFO, whose colour calibration is in the graphics engine's COLORINFO
// order), the 6676-byte DeviceSettings (installed options, per-tray paper, security and spooling
// choices, custom media names, the device's address), and 144 reserved bytes. The library keeps
// one process-wide default image of the DeviceSettings, which attach fills from the model data
// and Prc_ResetDevDMode copies into a caller's record.
#pragma once

#include "private_devmode.h"

#include <win/halftone.h>
#include <win/types.h>

inline constexpr size_t kDeviceDevmodeSize = 6952;
inline constexpr size_t kDeviceSettingsSize = 6676;

struct DeviceDevmode {
  DEVHTINFO halftone;
  BYTE settings[kDeviceSettingsSize];
  BYTE reserved[144];
};
static_assert(sizeof(DeviceDevmode) == kDeviceDevmodeSize);
static_assert(offsetof(DeviceDevmode, settings) == 132 && offsetof(DeviceDevmode, reserved) == 6808);

// The built-in halftone description every reset writes.
extern const DEVHTINFO kDeviceHalftoneDefaults;

namespace dset {
// Per-tray paper settings: ten records of 48 bytes from 0.
inline constexpr uint16_t kTrayRecordSize = 48;
inline constexpr uint16_t kTrayRecordCount = 10;
namespace tray {
inline constexpr PdmScalar<WORD> kPaperSize{36};
inline constexpr PdmScalar<WORD> kMediaType{40};
inline constexpr PdmScalar<WORD> kMediaWeight{42};
inline constexpr PdmScalar<WORD> kMediaColor{44};
inline constexpr PdmScalar<BYTE> kPrePunched{46};
}  // namespace tray
inline constexpr PdmScalar<WORD> kEncryptionKey{480};
inline constexpr PdmScalar<WORD> kAutoAcquisition{560};
inline constexpr PdmScalar<BYTE> kAddressStored{562};
inline constexpr PdmWideText kDeviceAddress{564, 64};
inline constexpr PdmScalar<DWORD> kOptionSlotCount{692};
inline constexpr uint16_t kOptionSlots = 696;
inline constexpr size_t kOptionSlotMax = 64;
inline constexpr PdmScalar<WORD> kEmfSpool{952};
inline constexpr PdmScalar<WORD> kConfirmFaxNumber{966};
inline constexpr PdmScalar<WORD> kFixSecurePrint{968};
inline constexpr PdmScalar<WORD> kPopupUserSettingDlg{970};
inline constexpr PdmScalar<WORD> kSecurePrintModeChoice{972};
inline constexpr PdmScalar<WORD> kChkFixUserName{974};
inline constexpr PdmScalar<WORD> kChkFixPassword{976};
inline constexpr PdmScalar<WORD> kOutputMethodPreserve{978};
inline constexpr PdmScalar<WORD> kOverlayShared{984};
inline constexpr PdmScalar<WORD> kServerForms{1088};
inline constexpr PdmScalar<WORD> kChkWakeUpDevice{1512};
// Custom media slots k = 0 to 19 (media types 1001 + k).
inline constexpr uint16_t kCustomMediaAt = 1514;
inline constexpr uint16_t kCustomMediaSize = 258;
inline constexpr size_t kCustomMediaCount = 20;
inline constexpr uint16_t kCustomMediaNameChars = 128;
inline constexpr uint16_t kCustomMediaBaseAt = 256;
}  // namespace dset

static_assert(dset::kOptionSlots + 4 * dset::kOptionSlotMax == dset::kEmfSpool.offset);
static_assert(dset::kDeviceAddress.offset + 2 * dset::kDeviceAddress.chars == dset::kOptionSlotCount.offset);
static_assert(dset::kCustomMediaAt + dset::kCustomMediaSize * dset::kCustomMediaCount <= kDeviceSettingsSize);

template <typename T>
constexpr PdmScalar<T> Dev_TrayField(unsigned k, PdmScalar<T> field) {
  return {static_cast<uint16_t>(dset::kTrayRecordSize * k + field.offset)};
}
constexpr PdmScalar<DWORD> Dev_OptionSlot(unsigned i) {
  return {static_cast<uint16_t>(dset::kOptionSlots + 4 * i)};
}
constexpr PdmWideText Dev_CustomMediaName(unsigned k) {
  return {static_cast<uint16_t>(dset::kCustomMediaAt + dset::kCustomMediaSize * k), dset::kCustomMediaNameChars};
}
constexpr PdmScalar<WORD> Dev_CustomMediaBase(unsigned k) {
  return {static_cast<uint16_t>(dset::kCustomMediaAt + dset::kCustomMediaSize * k + dset::kCustomMediaBaseAt)};
}
static_assert(Dev_CustomMediaBase(0).offset == 1770 && Dev_CustomMediaName(1).offset == 1772);

// The process-wide default DeviceSettings image (6676 bytes). Written only during attach, before
// any reader exists; read-only afterwards.
BYTE* Dev_DefaultSettingsImage();
// Clears the image (start of attach).
void Dev_ClearDefaultSettingsImage();

// Resets a caller's device DEVMODE: zeroes all 6952 bytes, writes the halftone description and
// copies the default image behind it. A null record is refused with 0; otherwise 1.
extern "C" VLDR_EXPORT int WINAPI Prc_ResetDevDMode(BYTE* deviceDevmode, void* unused1, void* unused2);
