// The built-in image of the private DEVMODE template, byte for byte where it matters.
#include "devmode_image.h"
#include "devmode_template.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using devmode_test::Builtin;
using devmode_test::Image;
using devmode_test::Read;

TEST(DevmodeTemplate, HeaderBytes) {
  Image image = Builtin();
  const BYTE head[16] = {0x98, 0x1F, 0, 0, 'S', 'P', 'L', 'X', 1, 0, 0, 0, 0x98, 0x1F, 0, 0};
  EXPECT_EQ(0, std::memcmp(image.data(), head, 16));
  EXPECT_STREQ("TX-63_2", reinterpret_cast<const char*>(&image[16]));
  EXPECT_STREQ("PS", reinterpret_cast<const char*>(&image[32]));
}

struct Expect {
  size_t offset;
  size_t width;
  DWORD value;
};

// A sample of the named fields across the record, read at their raw offsets so that a wrong
// name-to-offset binding shows.
TEST(DevmodeTemplate, NamedFieldsAtTheirOffsets) {
  const Expect rows[] = {
      {64, 4, 0}, {72, 1, 1}, {74, 2, 9}, {76, 2, 2100}, {78, 2, 2970}, {80, 2, 43}, {86, 2, 43},
      {89, 2, 2100}, {91, 2, 2970}, {96, 4, 827}, {100, 4, 1169}, {104, 2, 357}, {111, 2, 2100},
      {116, 4, 827}, {120, 4, 1169}, {124, 1, 1}, {126, 2, 100}, {128, 2, 7}, {130, 2, 257},
      {630, 2, 1}, {1228, 2, 1}, {1562, 1, 1}, {2594, 1, 1}, {2596, 1, 1}, {2612, 1, 1},
      {2673, 1, 1}, {2675, 1, 1}, {2676, 2, 257}, {2682, 1, 3}, {2688, 2, 1}, {2690, 2, 1},
      {2707, 1, 4}, {2708, 2, 32767}, {2711, 1, 4}, {2712, 2, 32767}, {2715, 1, 1},
      {2716, 2, 257}, {2719, 2, 1001}, {2721, 2, 1}, {2724, 2, 1001}, {2726, 2, 1},
      {3162, 2, 1}, {3164, 2, 72}, {3166, 4, 0x0000FF}, {3188, 2, 1}, {3196, 1, 1},
      {3200, 2, 1}, {3222, 2, 1}, {3224, 1, 2}, {3225, 1, 2}, {3227, 1, 1}, {3378, 1, 1},
      {3379, 1, 1}, {3394, 1, 1}, {3396, 2, 1}, {3402, 2, 1}, {3409, 2, 1}, {3430, 2, 1},
      {3432, 2, 1}, {3790, 2, 600}, {3792, 2, 600}, {3794, 2, 848}, {3796, 2, 24},
      {3806, 1, 1}, {3809, 1, 1}, {3817, 1, 1}, {3818, 1, 1}, {3819, 1, 0}, {3821, 1, 0},
      {3822, 1, 0}, {3823, 1, 1}, {3825, 1, 1}, {3826, 1, 2}, {3827, 1, 0}, {3829, 1, 1},
      {4184, 2, 1}, {4186, 2, 1}, {4188, 2, 1}, {4190, 2, 1}, {6996, 2, 9}, {7112, 4, 1},
      {7116, 1, 1}, {7117, 1, 1}, {7119, 1, 75}, {7121, 1, 5}, {7954, 2, 2100}, {7956, 2, 2970},
  };
  Image image = Builtin();
  for (const Expect& row : rows)
    EXPECT_EQ(row.value, Read(image, row.offset, row.width)) << "offset " << row.offset;
}

TEST(DevmodeTemplate, TrayRecordsAndProfileSlots) {
  Image image = Builtin();
  for (size_t k = 0; k < 11; ++k) {
    size_t base = 135 + 45 * k;
    EXPECT_EQ(0u, image[base]) << k;                 // empty key
    EXPECT_EQ(256u, Read(image, base + 36, 2)) << k;  // media type
    EXPECT_EQ(257u, Read(image, base + 38, 2)) << k;  // weight
    EXPECT_EQ(257u, Read(image, base + 42, 2)) << k;  // colour
  }
  for (size_t slot : {4192u, 4364u, 4536u}) {
    EXPECT_EQ(std::u16string(u"sRGB"), std::u16string(reinterpret_cast<const char16_t*>(&image[slot])));
  }
  EXPECT_EQ(0u, Read(image, 3832, 4));  // simulation slot stays empty
}

// Every byte outside the listed fields is zero; the carried bytes of the other modules' features
// sit exactly where they belong.
TEST(DevmodeTemplate, CarriedBytesAndNothingElse) {
  Image image = Builtin();
  const std::pair<size_t, std::vector<BYTE>> carried[] = {
      {1565, {1}}, {2598, {1, 1, 1, 0, 1, 0, 1}}, {2697, {1, 1, 0, 0, 0, 0x64, 0, 0x7D}},
      {3208, {1, 0, 1, 0, 1, 0, 1, 1, 1}}, {3606, {0xFF, 0xFF}}, {3696, {2, 0, 0, 1, 1}},
      {3707, {0x64, 0, 1, 0, 0, 0xFF, 0xFF, 0, 0, 1, 0, 1}}, {5236, {0x5F, 0x02}}, {7959, {0x80}},
  };
  for (const auto& [offset, bytes] : carried)
    EXPECT_EQ(bytes, std::vector<BYTE>(image.begin() + offset, image.begin() + offset + bytes.size()))
        << "offset " << offset;
  // A stretch that no table names, between the tray block and Copies' neighbours.
  for (size_t i = 933; i < 1228; ++i) ASSERT_EQ(0u, image[i]) << i;
  for (size_t i = 7960; i < kPrivateDevmodeSize; ++i) ASSERT_EQ(0u, image[i]) << i;
}

TEST(DevmodeTemplate, FontTableAndSums) {
  Image image = Builtin();
  EXPECT_STREQ("Arial", reinterpret_cast<const char*>(&image[5240]));
  EXPECT_STREQ("Courier", reinterpret_cast<const char*>(&image[6131 + 32]));
  EXPECT_EQ(32u, image[6104 + 8]);
  EXPECT_EQ(0u, Read(image, 7000, 4));  // the built-in image carries no sums
  Dm_WriteFontSubstitutionTable(image.data(), true);
  const DWORD sums[9] = {489, 1059, 1385, 630, 938, 1383, 1624, 1169, 1410};
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(sums[i], Read(image, 7000 + 4 * i, 4)) << i;
  EXPECT_EQ(0u, Read(image, 7000 + 4 * 9, 4));
}

TEST(DevmodeTemplate, CopiesNeverSeeAHalfWrittenTemplate) {
  Dm_RestoreBuiltinTemplate();
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int n = 0; n < 2000; ++n) {
      DevmodeTemplateAccess access;
      BYTE fill = static_cast<BYTE>(n & 1 ? 0xAA : 0x55);
      std::memset(access.bytes() + 1000, fill, 200);
    }
    stop = true;
  });
  Image copy;
  while (!stop) {
    Dm_CopyTemplate(copy.data());
    for (size_t i = 1000; i < 1200; ++i) ASSERT_EQ(copy[1000], copy[i]);
  }
  writer.join();
  Dm_RestoreBuiltinTemplate();
  Dm_CopyTemplate(copy.data());
  EXPECT_EQ(Builtin(), copy);
}

}  // namespace
