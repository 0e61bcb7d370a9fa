// The default key of a section, read from its opened header, against the section-title rule of
// the reader (the key must be shorter than 127 characters), on both read paths.
#include "default_value_readers.h"
#include "vpd_file.h"
#include "vpd_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using vpdtest::ReadPath;

class DefaultKey : public ::testing::TestWithParam<ReadPath> {};

TEST_P(DefaultKey, FollowsTheSectionTitleRule) {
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

INSTANTIATE_TEST_SUITE_P(BothPaths, DefaultKey, ::testing::Values(ReadPath::Image, ReadPath::Handle),
                         [](const auto& info) { return std::string(vpdtest::ReadPathName(info.param)); });

}  // namespace
