// Section defaults: the default key read from an opened header follows the section-title rule of
// the reader (the key must be shorter than 127 characters), and the header alone opens exactly the
// sections that the entry and header open; on both read paths.
#include "default_value_readers.h"
#include "vpd_file.h"
#include "vpd_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using vpdtest::ReadPath;

class SectionDefaults : public ::testing::TestWithParam<ReadPath> {};

TEST_P(SectionDefaults, KeyFollowsTheSectionTitleRule) {
  const size_t lengths[] = {1, 2, 125, 126, 127, 128, 200, 289, 290};
  std::string description;
  for (size_t n : lengths)
    description += "section S" + std::to_string(n) + "\n strings\n title " + std::string(n, 'k') + " \"t\"\nend\n";
  description += "section Untitled\n strings\n string a \"t\"\nend\n";
  vpdtest::TempFolder folder;
  VpdFileHolder file(vpdtest::OpenOn(GetParam(), vpdtest::CompileModel(folder, description)));
  ASSERT_TRUE(file);

  std::vector<std::string> names = {"Absent", "Untitled"};
  for (size_t n : lengths) names.push_back("S" + std::to_string(n));
  for (const std::string& name : names) {
    char expected[kDefaultKeyCapacity];
    const bool found = Vpd_ReadSectionTitle(file.get(), name.c_str(), expected, sizeof expected) && expected[0];
    char key[kDefaultKeyCapacity];
    std::memset(key, 'x', sizeof key);
    EXPECT_EQ(Dm_ReadDefaultKey(file.get(), name.c_str(), key), found) << name;
    EXPECT_EQ(std::memcmp(key, expected, sizeof key), 0) << name;
  }
  char key[kDefaultKeyCapacity];
  EXPECT_TRUE(Dm_ReadDefaultKey(file.get(), "S126", key));
  EXPECT_FALSE(Dm_ReadDefaultKey(file.get(), "S127", key));
}

// The header alone opens exactly the sections Vpd_OpenSection opens, with the same header, also
// where the file ends inside a header.
TEST_P(SectionDefaults, SectionHeaderAloneOpensAsTheEntryAndHeaderDo) {
  vpdtest::TempFolder folder;
  const auto path = vpdtest::CompileModel(
      folder, "section A\n strings\n title a \"t\"\nend\nsection B\n strings\n title b \"t\"\nend\n");
  DWORD cutAt = 0;
  {
    VpdFileHolder whole(Vpd_OpenFile(vpdtest::Wide(path).c_str()));
    ASSERT_TRUE(whole);
    cutAt = Vpd_FindSection(whole.get(), "B") + kVpdEntrySize + 6;
  }
  for (bool cut : {false, true}) {
    if (cut) std::filesystem::resize_file(path, cutAt);
    VpdFileHolder file(vpdtest::OpenOn(GetParam(), path));
    ASSERT_TRUE(file);
    for (const char* name : {"A", "B", "Absent"}) {
      VpdSectionEntry entry;
      VpdSectionHeader expected{}, header{};
      const bool opens = Vpd_OpenSection(file.get(), name, &entry, &expected);
      EXPECT_EQ(Vpd_OpenSectionHeader(file.get(), name, &header), opens) << name << (cut ? " cut" : "");
      if (opens) {
        EXPECT_EQ(0, std::memcmp(&header, &expected, sizeof header)) << name;
      }
    }
    if (cut) {
      VpdSectionHeader header;
      EXPECT_FALSE(Vpd_OpenSectionHeader(file.get(), "B", &header));
      EXPECT_NE(Vpd_FindSection(file.get(), "B"), 0u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, SectionDefaults, ::testing::Values(ReadPath::Image, ReadPath::Handle),
                         [](const auto& info) { return std::string(vpdtest::ReadPathName(info.param)); });

}  // namespace
