// The device DEVMODE reset: halftone description in the graphics engine's order, the default
// settings image behind it, and nothing else.
#include "device_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The top byte is widened to DWORD before its shift; as a plain int, a value from 0x80 up would
// run into the sign bit.
DWORD U32(const std::vector<BYTE>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<DWORD>(b[at + 3]) << 24;
}

TEST(DeviceSettings, ResetWritesHalftoneImageAndZeroes) {
  Dev_ClearDefaultSettingsImage();
  BYTE* image = Dev_DefaultSettingsImage();
  // Marks at both ends of the image, the last byte included, show that it is copied in full
  // length.
  Pdm_Set(image, dset::kOptionSlotCount, 3);
  Pdm_Set(image, Dev_OptionSlot(0), 2);
  Pdm_Set(image, Dev_OptionSlot(2), 5);
  Pdm_Set(image, dset::kEmfSpool, 1);
  image[kDeviceSettingsSize - 1] = 0x77;

  // Filled with 0xCC, so the zeroes expected from byte 6808 on must have been written by the
  // reset.
  std::vector<BYTE> record(kDeviceDevmodeSize, 0xCC);
  EXPECT_EQ(1, Prc_ResetDevDMode(record.data(), nullptr, nullptr));

  const DWORD values[33] = {2, 7, 0, 6810, 3050, 0, 2260, 6550, 0, 1810, 500, 0, 2000, 2450, 65534,
                            5210, 2100, 0, 4750, 5100, 0, 3324, 3474, 10000, 10000, 10000, 10000,
                            1422, 952, 787, 495, 324, 248};
  for (size_t i = 0; i < 33; ++i) EXPECT_EQ(values[i], U32(record, 4 * i)) << "value " << i;
  EXPECT_EQ(0, std::memcmp(record.data() + 132, image, kDeviceSettingsSize));
  // The image starts behind 33 values of 4 bytes, at 132. Within it the option count is at 692 and
  // the slots follow from 696, so slot 2 is 8 bytes further.
  EXPECT_EQ(3u, U32(record, 132 + 692));
  EXPECT_EQ(5u, U32(record, 132 + 696 + 8));
  for (size_t i = 6808; i < kDeviceDevmodeSize; ++i) ASSERT_EQ(0u, record[i]) << i;
  // The default image is shared by the whole process, so the marks are cleared for whatever runs
  // next.
  Dev_ClearDefaultSettingsImage();
}

TEST(DeviceSettings, NullRecordIsRefused) { EXPECT_EQ(0, Prc_ResetDevDMode(nullptr, nullptr, nullptr)); }

}  // namespace
