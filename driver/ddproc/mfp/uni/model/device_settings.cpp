// The built-in halftone description, the default DeviceSettings image and the device DEVMODE
// reset.
#include "device_settings.h"

#include <cstring>

// Flags "has black dye", the 8 x 8 pattern with its variant, and the colour calibration of the
// device's inks. The cyan luminance is 65534, as the calibration has always carried it.
const DEVHTINFO kDeviceHalftoneDefaults = {
    HT_FLAG_HAS_BLACK_DYE, HT_PATSIZE_8x8_M, 0,
    {
        {6810, 3050, 0},      // red
        {2260, 6550, 0},      // green
        {1810, 500, 0},       // blue
        {2000, 2450, 65534},  // cyan
        {5210, 2100, 0},      // magenta
        {4750, 5100, 0},      // yellow
        {3324, 3474, 10000},  // alignment white
        10000, 10000, 10000,  // red, green and blue gamma
        1422, 952, 787, 495, 324, 248,  // dyes
    },
};

namespace {
BYTE g_defaultSettings[kDeviceSettingsSize];
}

BYTE* Dev_DefaultSettingsImage() { return g_defaultSettings; }

void Dev_ClearDefaultSettingsImage() { std::memset(g_defaultSettings, 0, sizeof g_defaultSettings); }

extern "C" VLDR_EXPORT int WINAPI Prc_ResetDevDMode(BYTE* deviceDevmode, void*, void*) {
  if (!deviceDevmode) return 0;
  DeviceDevmode record{};
  record.halftone = kDeviceHalftoneDefaults;
  std::memcpy(record.settings, g_defaultSettings, kDeviceSettingsSize);
  std::memcpy(deviceDevmode, &record, kDeviceDevmodeSize);
  return 1;
}
