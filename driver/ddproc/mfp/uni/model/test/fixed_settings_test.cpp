// The fixed-settings record: exact size only, count bounded to the seven names it holds, names
// compared without regard to case within their fields.
#include "fixed_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A stored value; the buffer always has room for the whole record, `size` is what is passed.
std::vector<BYTE> Value(DWORD count, std::initializer_list<const char*> names) {
  std::vector<BYTE> v(460, 0);
  std::memcpy(v.data(), &count, 4);
  size_t i = 0;
  for (const char* n : names) std::strncpy(reinterpret_cast<char*>(v.data() + 4 + 64 * i++), n, 64);
  return v;
}

TEST(FixedSettings, OnlyTheExactSizeIsTaken) {
  for (size_t size : {451u, 453u, 0u, 4u}) {
    std::vector<BYTE> v = Value(1, {"OutputMethod"});
    FixedSettingsRecord record;
    std::memset(&record, 0xCC, sizeof record);
    EXPECT_EQ(FALSE, Fix_StoreFixedSettings(v.data(), static_cast<DWORD>(size), &record)) << size;
    EXPECT_EQ(0u, record.count);
    EXPECT_EQ(FALSE, Fix_HasFixedSetting(&record, "OutputMethod"));
  }
  EXPECT_EQ(FALSE, Fix_StoreFixedSettings(nullptr, 452, nullptr));
}

TEST(FixedSettings, NamesMatchWithoutRegardToCase) {
  std::vector<BYTE> v = Value(2, {"Staple", "OutputMethod"});
  FixedSettingsRecord record;
  ASSERT_EQ(TRUE, Fix_StoreFixedSettings(v.data(), 452, &record));
  struct Row {
    const char* name;
    BOOL found;
  } rows[] = {{"outputmethod", TRUE}, {"OUTPUTMETHOD", TRUE}, {"Staple", TRUE},
              {"OutputMethod2", FALSE}, {"Output", FALSE}, {"", FALSE}, {nullptr, FALSE}};
  for (const Row& row : rows) EXPECT_EQ(row.found, Fix_HasFixedSetting(&record, row.name)) << (row.name ? row.name : "null");
  EXPECT_EQ(FALSE, Fix_HasFixedSetting(nullptr, "Staple"));
}

TEST(FixedSettings, CountZeroNeverMatches) {
  std::vector<BYTE> v = Value(0, {"OutputMethod"});
  FixedSettingsRecord record;
  ASSERT_EQ(TRUE, Fix_StoreFixedSettings(v.data(), 452, &record));
  EXPECT_EQ(FALSE, Fix_HasFixedSetting(&record, "OutputMethod"));
}

// A stored count above seven reads as seven; a name that fills its whole field without a NUL is
// compared within the field and does not run into the next one.
TEST(FixedSettings, CountAboveSevenAndFullFields) {
  std::vector<BYTE> v = Value(0xFFFFFFFFu, {"A", "B", "C", "D", "E", "F", "G"});
  std::memset(v.data() + 4 + 64 * 6, 'x', 64);
  FixedSettingsRecord record;
  ASSERT_EQ(TRUE, Fix_StoreFixedSettings(v.data(), 452, &record));
  EXPECT_EQ(7u, record.count);
  EXPECT_EQ(TRUE, Fix_HasFixedSetting(&record, "f"));
  EXPECT_EQ(TRUE, Fix_HasFixedSetting(&record, std::string(64, 'X').c_str()));
  EXPECT_EQ(FALSE, Fix_HasFixedSetting(&record, std::string(65, 'x').c_str()));
  record.count = 1000;  // a record filled by other means is bounded the same way
  EXPECT_EQ(TRUE, Fix_HasFixedSetting(&record, "A"));
  EXPECT_EQ(FALSE, Fix_HasFixedSetting(&record, "NotThere"));
}

}  // namespace
