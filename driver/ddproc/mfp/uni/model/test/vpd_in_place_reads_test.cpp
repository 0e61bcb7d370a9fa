// The in-place reads of the model-data reader against the copying reads they stand for: at every
// offset of small files (texts cut by the end of the file, odd lengths, records that run past the
// end) and on both read paths, they must give the same values, bytes and results.
#include "vpd_fixture.h"

#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using vpdtest::OpenOn;
using vpdtest::ReadPath;
using vpdtest::TempFolder;

// Raw files: UTF-16 texts with and without terminators, one ending in a unit cut in half.
std::vector<std::string> Files() {
  std::string texts;
  for (const char* t : {"", "A", "Tray 1", "\xE9t\xE9"}) {
    for (const char* c = t; *c; ++c) texts += {*c, '\0'};
    texts += {'\0', '\0'};
  }
  return {
      texts + std::string("Z\0Y\0X", 5),               // ends inside the last unit
      texts + std::string("Q\0", 2),                    // ends after a whole unit, no terminator
      std::string(300 * 2, 'w') + std::string(2, '\0'),  // no NUL within 290 units
      std::string("\x01\x02\x03", 3),                   // shorter than a u32
  };
}

class InPlaceReads : public ::testing::TestWithParam<ReadPath> {
 protected:
  VpdFile* Open(const std::string& bytes) {
    const auto path = folder_.path() / ("raw" + std::to_string(++serial_) + ".vpd");
    std::ofstream(path, std::ios::binary) << bytes;
    Vpd_CloseFile(file_);
    file_ = OpenOn(GetParam(), path);
    EXPECT_NE(file_, nullptr);
    return file_;
  }
  ~InPlaceReads() override { Vpd_CloseFile(file_); }

  TempFolder folder_;
  int serial_ = 0;
  VpdFile* file_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(BothPaths, InPlaceReads, ::testing::Values(ReadPath::Image, ReadPath::Handle),
                         [](const auto& info) { return std::string(vpdtest::ReadPathName(info.param)); });

TEST_P(InPlaceReads, WordsAndRecordsAsTheCopyingReadersLeaveThem) {
  for (const std::string& bytes : Files()) {
    VpdFile* f = Open(bytes);
    ASSERT_NE(f, nullptr);
    for (DWORD offset = 0; offset <= bytes.size() + 2; ++offset) {
      DWORD copied = 0xA5A5A5A5u;
      Vpd_ReadDword(f, offset, &copied);
      EXPECT_EQ(Vpd_U32At(f, offset), copied) << offset;
      for (DWORD size : {4u, 16u, 64u}) {
        std::vector<BYTE> expected(size, 0), buffer(size, 0xA5);
        Vpd_ReadRecord(f, offset, expected.data(), size);
        const BYTE* record = Vpd_RecordAt(f, offset, size, buffer.data());
        ASSERT_NE(record, nullptr) << offset;
        EXPECT_EQ(std::memcmp(record, expected.data(), size), 0) << offset << " size " << size;
      }
    }
    EXPECT_EQ(Vpd_U32At(f, 0xFFFFFFFFu), 0u);
  }
  BYTE buffer[4];
  EXPECT_EQ(Vpd_RecordAt(nullptr, 0, sizeof buffer, buffer), nullptr);
  EXPECT_EQ(Vpd_U32At(nullptr, 0), 0u);
}

TEST_P(InPlaceReads, WideTextIntoAFieldAsIntoAnArray) {
  for (const std::string& bytes : Files()) {
    VpdFile* f = Open(bytes);
    ASSERT_NE(f, nullptr);
    for (DWORD offset = 0; offset <= bytes.size() + 1; ++offset) {
      for (size_t capacity : {1u, 2u, 4u, 48u, 290u, 736u}) {
        // Both destinations start from the same pattern: untouched units must stay as they were.
        std::vector<char16_t> expected(capacity + 1, u'\xA5A5');
        std::vector<BYTE> field((capacity + 1) * 2 + 1, 0xA5);
        const BOOL copiedResult = Vpd_ReadWideText(f, offset, expected.data(), capacity);
        // An odd address: the field need not be aligned.
        const BOOL fieldResult = Vpd_ReadWideTextToField(f, offset, field.data() + 1, capacity);
        EXPECT_EQ(fieldResult, copiedResult) << offset << " capacity " << capacity;
        EXPECT_EQ(std::memcmp(field.data() + 1, expected.data(), expected.size() * 2), 0)
            << offset << " capacity " << capacity;
      }
    }
  }
  BYTE field[8] = {};
  EXPECT_FALSE(Vpd_ReadWideTextToField(nullptr, 0, field, 4));
  EXPECT_FALSE(Vpd_ReadWideTextToField(file_, 0, field, 0));
}

}  // namespace
