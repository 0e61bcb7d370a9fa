// The model-data reader on both read paths: the section directory, records, texts, short reads
// and bounds, with fixtures compiled by vpdc.
#include "vpd_fixture.h"

#include <win/memory.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

using vpdtest::CompileModel;
using vpdtest::OpenOn;
using vpdtest::ReadPath;
using vpdtest::TempFolder;

// Each TEST_P runs twice, once on the file image in memory and once through the file handle, so
// any difference between the two read paths shows up as a failure of one variant.
class Reader : public ::testing::TestWithParam<ReadPath> {
 protected:
  // Compiles and opens a description; the file closes at the end of the test.
  VpdFile* Open(const std::string& description) {
    path_ = CompileModel(folder_, description);
    file_ = OpenOn(GetParam(), path_);
    EXPECT_NE(file_, nullptr);
    return file_;
  }
  // The body of the destructor runs before the members are destroyed, so the file is closed while
  // its temporary folder still exists. A null file_ is accepted, as a failed open leaves it.
  ~Reader() override { Vpd_CloseFile(file_); }

  TempFolder folder_;
  std::filesystem::path path_;
  VpdFile* file_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(BothPaths, Reader, ::testing::Values(ReadPath::Image, ReadPath::Handle),
                         [](const auto& info) { return std::string(vpdtest::ReadPathName(info.param)); });

// The string records of a section, in index-table order.
std::vector<VpdStringRecord> IndexedRecords(VpdFile* f, const char* section) {
  // The count from the header is first limited to what the file can hold, and the loop ends at the
  // first record that cannot be read. The result can therefore be shorter than the section claims,
  // so callers check its size before indexing.
  std::vector<VpdStringRecord> out;
  VpdSectionEntry entry;
  VpdSectionHeader header;
  if (!Vpd_OpenSection(f, section, &entry, &header)) return out;
  for (DWORD i = 0; i < Vpd_BoundCount(f, header.indexOffset, 4, header.count); ++i) {
    DWORD at = 0;
    VpdStringRecord r;
    if (!Vpd_ReadDword(f, header.indexOffset + 4 * i, &at) || !Vpd_ReadStringRecord(f, at, &r)) break;
    out.push_back(r);
  }
  return out;
}

// One section each of a range, a setting list and strings, enough for tests that need a valid file
// but not its details.
const char* const kThreeSections = R"(
section Copies
  range 1 999 1
end
section FeatureSetting
  list setting
  row Staple Enable
end
section MessageStr
  strings
  string MSG_1 "One"
end
)";

TEST_P(Reader, SectionNamesMatchAsWholesIgnoringCase) {
  VpdFile* f = Open(kThreeSections);
  struct Case {
    const char* name;
    bool found;
  } cases[] = {
      {"FeatureSetting", true}, {"featuresetting", true}, {"FEATURESETTING", true},
      {"FeatureSettings", false}, {"Feature", false}, {"", false},
      {"Copies", true}, {"MessageStr", true}, {"NoSuchSection", false},
  };
  // The result is the offset of the directory entry, with 0 for "not found". That is unambiguous
  // because the first entry starts at kVpdFirstEntry, behind the file header.
  for (const Case& c : cases) EXPECT_EQ(Vpd_FindSection(f, c.name) != 0, c.found) << c.name;
  VpdSectionEntry entry;
  ASSERT_TRUE(Vpd_ReadEntry(f, Vpd_FindSection(f, "featuresetting"), &entry));
  EXPECT_STREQ(entry.name, "FeatureSetting");
  // Passing that 0 straight on is harmless: reading an entry at offset 0 fails.
  EXPECT_FALSE(Vpd_ReadEntry(f, 0, &entry));
}

// Damaged directories: each row is a description and whether "Wanted" is found. A next offset
// that points back or to its own entry must end the walk instead of looping.
TEST_P(Reader, DirectoryWalkAlwaysEnds) {
  // The first entry lies at offset 8, so "next 8" points section A at itself and section B back at
  // A. In the first row the next offset equals the directory end, and the entry must still be
  // examined before the walk stops.
  struct Case {
    const char* what;
    const char* description;
    bool found;
  } cases[] = {
      {"only entry, next equals the directory end", "section Wanted\nend\n", true},
      {"directory end of 8", "directory-end 8\nsection Wanted\nend\n", false},
      {"directory end of 0", "directory-end 0\nsection Wanted\nend\n", false},
      {"next points to itself", "section A\n next 8\nend\nsection Wanted\nend\n", false},
      {"next points back", "section A\nend\nsection B\n next 8\nend\nsection Wanted\nend\n", false},
      {"next past the directory end", "section A\n next 0x7FFFFFFF\nend\nsection Wanted\nend\n", false},
      {"second entry", "section A\nend\nsection Wanted\nend\n", true},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    VpdFileHolder f(OpenOn(GetParam(), CompileModel(folder, c.description)));
    ASSERT_TRUE(f) << c.what;
    EXPECT_EQ(Vpd_FindSection(f.get(), "Wanted") != 0, c.found) << c.what;
    // Looking for a name that does not exist forces the walk through to its end, even in the rows
    // where "Wanted" is found early.
    EXPECT_EQ(Vpd_FindSection(f.get(), "Absent"), 0u) << c.what;
  }
}

// Names that differ just in case are the same name, and the walk stops at the first match, so the
// later "TWIN" cannot be reached by name.
TEST_P(Reader, FirstOfTwoSectionsOfOneNameIsFound) {
  VpdFile* f = Open("section Twin\nend\nsection Other\nend\nsection TWIN\nend\n");
  EXPECT_EQ(Vpd_FindSection(f, "twin"), kVpdFirstEntry);
  EXPECT_NE(Vpd_FindSection(f, "Other"), 0u);
}

// The records can be reached in two ways, through the table of 4-byte offsets at indexOffset or by
// following next from firstRecord. Both must give the same records in the same order, with the
// chain ending in 0.
TEST_P(Reader, StringSectionByIndexAndByChain) {
  VpdFile* f = Open(R"(
section Dlg_Test
  title Dlg_Test "Title text"
  strings
  string First "Eins"
  string Second
  string Third "Drei"
end
)");
  VpdSectionEntry entry;
  VpdSectionHeader header;
  ASSERT_TRUE(Vpd_OpenSection(f, "Dlg_Test", &entry, &header));
  ASSERT_EQ(header.count, 3u);
  const char* keys[] = {"First", "Second", "Third"};
  const char16_t* texts[] = {u"Eins", nullptr, u"Drei"};
  DWORD chained = entry.firstRecord;
  for (DWORD i = 0; i < header.count; ++i) {
    DWORD indexed = 0;
    ASSERT_TRUE(Vpd_ReadDword(f, header.indexOffset + 4 * i, &indexed));
    EXPECT_EQ(indexed, chained) << "index and chain reach the same record " << i;
    VpdStringRecord record;
    ASSERT_TRUE(Vpd_ReadStringRecord(f, indexed, &record));
    char key[32] = "untouched";
    ASSERT_TRUE(Vpd_ReadText(f, record.keyOffset, key, sizeof key));
    EXPECT_STREQ(key, keys[i]);
    char16_t text[64] = u"untouched";
    if (texts[i]) {
      ASSERT_TRUE(Vpd_ReadWideText(f, record.textOffset, text, 64));
      EXPECT_EQ(std::u16string(text), texts[i]);
    } else {
      // A string without a text has offset 0, and this has to be checked before reading, since 0
      // is also a readable position in the file.
      EXPECT_EQ(record.textOffset, 0u);
    }
    chained = record.next;
  }
  EXPECT_EQ(chained, 0u);
  char title[32];
  ASSERT_TRUE(Vpd_ReadSectionTitle(f, "dlg_test", title, sizeof title));
  EXPECT_STREQ(title, "Dlg_Test");
  // The title must be shorter than destination size - 1.
  EXPECT_FALSE(Vpd_ReadSectionTitle(f, "Dlg_Test", title, 9));
  EXPECT_EQ(title[0], 0);
  EXPECT_TRUE(Vpd_ReadSectionTitle(f, "Dlg_Test", title, 10));
  EXPECT_FALSE(Vpd_ReadSectionTitle(f, "Absent", title, sizeof title));
}

// 8-bit texts: the 290-byte limit of the file and the capacity of the destination.
TEST_P(Reader, EightBitTextsHonourTheirLimits) {
  // 289 characters and the terminator make exactly 290 bytes, the longest text that can be read.
  // With 290 characters the terminator falls outside the limit, and the text is refused even
  // though the 300-byte buffer could take it.
  const std::string k289(289, 'a'), k290(290, 'b'), k40(40, 'c');
  VpdFile* f = Open("section T\n strings\n string \"\"\n string " + k289 + "\n string " + k290 +
                    "\n string " + k40 + "\nend\n");
  auto records = IndexedRecords(f, "T");
  ASSERT_EQ(records.size(), 4u);
  DWORD keys[4];
  for (size_t i = 0; i < 4; ++i) keys[i] = records[i].keyOffset;
  char big[300];
  std::memset(big, 'x', sizeof big);
  EXPECT_TRUE(Vpd_ReadText(f, keys[0], big, sizeof big)) << "an empty 8-bit text is a text";
  EXPECT_EQ(big[0], 0);
  // Just the terminator is written for an empty text; the rest of the buffer is not cleared.
  EXPECT_EQ(big[1], 'x');
  ASSERT_TRUE(Vpd_ReadText(f, keys[1], big, sizeof big));
  EXPECT_EQ(std::string(big), k289);
  std::memset(big, 'x', sizeof big);
  EXPECT_FALSE(Vpd_ReadText(f, keys[2], big, sizeof big)) << "no NUL within 290 bytes";
  EXPECT_EQ(big[0], 'x');

  char small[32];
  std::memset(small, 'x', sizeof small);
  // The two fits differ for the same text of 40 characters in 32 bytes: Refuse fails and leaves
  // the buffer untouched, while Cut stores 31 characters and a terminator.
  EXPECT_FALSE(Vpd_ReadText(f, keys[3], small, sizeof small, VpdTextFit::Refuse));
  EXPECT_EQ(small[0], 'x');
  ASSERT_TRUE(Vpd_ReadText(f, keys[3], small, sizeof small, VpdTextFit::Cut));
  EXPECT_EQ(std::string(small), std::string(31, 'c'));
  // With no capacity there is no room even for a terminator, so the call fails although Cut would
  // otherwise accept any length.
  EXPECT_FALSE(Vpd_ReadText(f, keys[3], small, 0));
  // A text at the very end of the file ends there.
  EXPECT_TRUE(Vpd_ReadText(f, Vpd_FileSize(f) - 1, small, sizeof small));
}

// The limit is again 290, counted here in UTF-16 units with the terminator, so 289 fit and 300
// fail. Unlike the 8-bit reader, this one reports an empty text as absent and leaves the
// destination alone, which lets callers keep a default text.
TEST_P(Reader, WideTextsHonourTheirLimits) {
  const std::string t289(289, 'w'), t300(300, 'v'), t60(60, 'u');
  VpdFile* f = Open("section T\n strings\n string a \"\"\n string b " + t289 + "\n string c " + t300 +
                    "\n string d " + t60 + "\n string e \"\\u00e9t\\u00e9\"\nend\n");
  auto records = IndexedRecords(f, "T");
  ASSERT_EQ(records.size(), 5u);
  DWORD texts[5];
  for (size_t i = 0; i < 5; ++i) texts[i] = records[i].textOffset;
  char16_t big[300];
  big[0] = u'x';
  EXPECT_FALSE(Vpd_ReadWideText(f, texts[0], big, 300)) << "an empty UTF-16 text is absent";
  EXPECT_EQ(big[0], u'x');
  ASSERT_TRUE(Vpd_ReadWideText(f, texts[1], big, 300));
  EXPECT_EQ(win::StrLen(big), 289u);
  EXPECT_FALSE(Vpd_ReadWideText(f, texts[2], big, 300)) << "no NUL within 290 units";
  char16_t field[48];
  field[0] = u'x';
  EXPECT_FALSE(Vpd_ReadWideText(f, texts[3], field, 48, VpdTextFit::Refuse));
  EXPECT_EQ(field[0], u'x');
  // No fit is given here and the text is cut, so Cut is the default: 60 units become 47 and a
  // terminator in a field of 48.
  ASSERT_TRUE(Vpd_ReadWideText(f, texts[3], field, 48));
  EXPECT_EQ(win::StrLen(field), 47u);
  ASSERT_TRUE(Vpd_ReadWideText(f, texts[4], field, 48));
  EXPECT_EQ(std::u16string(field), u"\u00e9t\u00e9");
}

// UTF-16 texts that run into the end of the file read alike in place and through the handle,
// including a last unit cut by the end (its low byte stays): the file ends in the bytes
// A 0 B 0 0 C 0 D.
TEST(ReaderPaths, WideTextsAtTheEndOfTheFileReadAlike) {
  TempFolder folder;
  const auto path = CompileModel(folder, kThreeSections);
  // The bytes are added before either file is opened, so both see the same size. The length 8 has
  // to be given, because the text contains zero bytes and would otherwise end after the "A".
  std::ofstream(path, std::ios::binary | std::ios::app) << std::string("A\0B\0\0C\0D", 8);
  VpdFile* image = OpenOn(ReadPath::Image, path);
  VpdFile* handle = OpenOn(ReadPath::Handle, path);
  ASSERT_TRUE(image && handle);
  const DWORD size = Vpd_FileSize(image);
  // The range starts two bytes before the added text and ends at the file size itself, covering
  // odd and even offsets. Capacity 300 lets the end of the file decide, while capacity 2 makes the
  // destination decide.
  for (DWORD offset = size - 10; offset <= size; ++offset) {
    for (size_t capacity : {size_t{300}, size_t{2}}) {
      for (VpdTextFit fit : {VpdTextFit::Cut, VpdTextFit::Refuse}) {
        char16_t a[300], b[300];
        std::fill(a, a + 300, u'x');
        std::fill(b, b + 300, u'x');
        const BOOL ra = Vpd_ReadWideText(image, offset, a, capacity, fit);
        const BOOL rb = Vpd_ReadWideText(handle, offset, b, capacity, fit);
        EXPECT_EQ(ra, rb) << offset << " " << capacity;
        // The first four units are compared after failures too. As both buffers were filled with
        // 'x', this also shows that the two paths leave the same units untouched.
        EXPECT_EQ(std::u16string(a, 4), std::u16string(b, 4)) << offset << " " << capacity;
      }
    }
  }
  char16_t text[8];
  ASSERT_TRUE(Vpd_ReadWideText(image, size - 3, text, 8));  // "C" 0 "D": the unit 0x0043, then 'D' cut
  EXPECT_EQ(std::u16string(text), u"CD");
  Vpd_CloseFile(image);
  Vpd_CloseFile(handle);
}

// Success does not prove that the bytes exist in the file: Vpd_ReadDword and Vpd_ReadBytes return
// TRUE at or beyond the end and fill what is missing with zeros. Callers therefore have to treat a
// zero offset or count as absent.
TEST_P(Reader, ShortReadsReadAsAbsent) {
  VpdFile* f = Open(kThreeSections);
  const DWORD size = Vpd_FileSize(f);
  ASSERT_GT(size, 8u);
  struct Case {
    DWORD offset;
    BOOL result;
    DWORD value;
  } dwords[] = {
      {0, TRUE, 0},                 // header word
      {size - 2, TRUE, 0},          // the two bytes inside the file are zero padding
      {size, TRUE, 0},              // at the end: nothing read, destination zeroed
      {0xFFFFFFFFu, TRUE, 0},
  };
  for (const Case& c : dwords) {
    // The pattern makes sure that the zeros were written by the call and not simply left in the
    // variable.
    DWORD v = 0xA5A5A5A5u;
    EXPECT_EQ(Vpd_ReadDword(f, c.offset, &v), c.result) << c.offset;
    EXPECT_EQ(v, c.value) << c.offset;
  }
  BYTE bytes[16];
  std::memset(bytes, 0xA5, sizeof bytes);
  // Four bytes come from the file and the other twelve must be zeroed.
  EXPECT_TRUE(Vpd_ReadBytes(f, size - 4, sizeof bytes, bytes));
  for (size_t i = 4; i < sizeof bytes; ++i) EXPECT_EQ(bytes[i], 0) << i;

  BYTE record[148];
  std::memset(record, 0xA5, sizeof record);
  // The raw record reader lies between the two rules: with no byte to read it fails, but from
  // eight bytes on it succeeds and clears the remaining 140.
  EXPECT_FALSE(Vpd_ReadRecord148(f, size, record)) << "nothing to read";
  EXPECT_TRUE(Vpd_ReadRecord148(f, size - 8, record)) << "a partial record is still read";
  for (size_t i = 8; i < sizeof record; ++i) ASSERT_EQ(record[i], 0) << i;
  VpdStringRecord s;
  EXPECT_FALSE(Vpd_ReadStringRecord(f, size - 8, &s)) << "structures are read whole or not at all";
  // The lowest level returns the number of bytes it could read, 0 at the end and 1 for the last
  // byte, with no error for a short read.
  EXPECT_EQ(Vpd_ReadAt(f, bytes, 4, size), 0);
  EXPECT_EQ(Vpd_ReadAt(f, bytes, 4, size - 1), 1);
}

// The description gives minimum, maximum, default, while the record holds maximum first: "range 1
// 999 7" is read as 999, 1, 7. The row with -5 shows that the numbers are signed.
TEST_P(Reader, RangeRecordsGiveMaximumMinimumDefault) {
  VpdFile* f = Open("section Copies\n range 1 999 7\nend\nsection Zoom\n range -5 400 100\nend\n");
  struct Case {
    const char* section;
    VpdRange expected;
  } cases[] = {{"Copies", {999, 1, 7}}, {"Zoom", {400, -5, 100}}};
  for (const Case& c : cases) {
    DWORD at = Vpd_FindSection(f, c.section);
    ASSERT_NE(at, 0u);
    VpdRange r{};
    // The range record has no offset of its own in this test; it follows directly after the
    // directory entry and the section header.
    ASSERT_TRUE(Vpd_ReadRangeRecord(f, at + kVpdEntrySize + sizeof(VpdSectionHeader), &r));
    EXPECT_EQ(r.maximum, c.expected.maximum);
    EXPECT_EQ(r.minimum, c.expected.minimum);
    EXPECT_EQ(r.defaultValue, c.expected.defaultValue);
  }
  VpdRange r{};
  EXPECT_FALSE(Vpd_ReadRangeRecord(f, Vpd_FileSize(f) - 40, &r));
}

// A setting list is reached in steps: the index table gives the offset of the list header, and
// this gives the offset and count of the array. The count is bounded and each element's offset
// checked before use, as both come from the file.
TEST_P(Reader, SettingListsAndFixedRecords) {
  VpdFile* f = Open(R"(
schema tray 156
  key  text      0
  bin  u32       12
  text char[128] 28
end
section FeatureSetting
  list setting
  row Staple Enable
  row key=ChapterMaxCnt value=99
end
section ALL_InTray
  records tray
  row Tray1 1 "Tray 1"
  row key=Tray2 bin=0x10002
end
)");
  VpdSectionEntry entry;
  VpdSectionHeader header;
  ASSERT_TRUE(Vpd_OpenSection(f, "FeatureSetting", &entry, &header));
  DWORD listAt = 0;
  ASSERT_TRUE(Vpd_ReadDword(f, header.indexOffset, &listAt));
  VpdListHeader list{};
  ASSERT_TRUE(Vpd_ReadBytes(f, listAt, sizeof list, &list));
  ASSERT_EQ(Vpd_BoundCount(f, list.arrayOffset, sizeof(VpdSettingEntry), list.count), 2u);
  VpdSettingEntry settings[2];
  for (DWORD i = 0; i < 2; ++i) {
    DWORD at = 0;
    ASSERT_TRUE(Vpd_ElementOffset(f, list.arrayOffset, sizeof(VpdSettingEntry), i, &at));
    ASSERT_TRUE(Vpd_ReadBytes(f, at, sizeof settings[i], &settings[i]));
  }
  EXPECT_STREQ(settings[0].key, "Staple");
  EXPECT_STREQ(settings[0].value, "Enable");
  EXPECT_STREQ(settings[1].key, "ChapterMaxCnt");
  EXPECT_STREQ(settings[1].value, "99");

  ASSERT_TRUE(Vpd_OpenSection(f, "ALL_InTray", &entry, &header));
  ASSERT_EQ(header.count, 2u);
  // The schema explains the size: the inline text starts at 28 and takes 128 bytes, which makes
  // 156. The key is not inline but an offset to a text elsewhere, so it needs a second read.
  BYTE record[156];
  DWORD at = 0;
  ASSERT_TRUE(Vpd_ReadDword(f, header.indexOffset + 4, &at));
  ASSERT_TRUE(Vpd_ReadRecord156(f, at, record));
  DWORD keyAt = 0, bin = 0;
  // The fields are copied out of the byte buffer, which has no alignment that a DWORD pointer
  // could rely on.
  std::memcpy(&keyAt, record, 4);
  std::memcpy(&bin, record + 12, 4);
  char key[32];
  ASSERT_TRUE(Vpd_ReadText(f, keyAt, key, sizeof key));
  EXPECT_STREQ(key, "Tray2");
  // The reader hands over the full 32 bits; any reduction to 16 is left to the code that uses the
  // bin.
  EXPECT_EQ(bin, 0x10002u);
  ASSERT_TRUE(Vpd_ReadDword(f, header.indexOffset, &at));
  ASSERT_TRUE(Vpd_ReadRecord156(f, at, record));
  EXPECT_STREQ(reinterpret_cast<const char*>(record + 28), "Tray 1");
}

// Counts and offsets from the file are bounded by the file; the arithmetic never wraps.
TEST_P(Reader, CountsAndOffsetsAreBoundedByTheFile) {
  VpdFile* f = Open(kThreeSections);
  const DWORD size = Vpd_FileSize(f);
  // The result is the number of whole elements between base and the end of the file, at most the
  // stated count: from size - 8 with stride 4 that is 2 and not 10. A base at or beyond the end
  // gives 0, and so does stride 0, which would otherwise divide by zero.
  struct Case {
    DWORD base, stride, count, expected;
  } counts[] = {
      {0, 64, 0xFFFFFFFFu, size / 64},
      {size, 4, 10, 0},
      {0xFFFFFFF0u, 4, 10, 0},
      {8, 0, 10, 0},
      {size - 8, 4, 10, 2},
      {0, 1, 3, 3},
  };
  for (const Case& c : counts) EXPECT_EQ(Vpd_BoundCount(f, c.base, c.stride, c.count), c.expected) << c.base;
  DWORD at = 0;
  EXPECT_TRUE(Vpd_ElementOffset(f, 8, 64, 0, &at));
  EXPECT_EQ(at, 8u);
  EXPECT_FALSE(Vpd_ElementOffset(f, 8, 64, 0x04000000u, &at)) << "64 * 2^26 wraps to 0";
  // 0xFFFFFFF0 + 4 * 8 is 0x100000010, which in 32 bits would become 0x10, a believable offset
  // near the start of the file.
  EXPECT_FALSE(Vpd_ElementOffset(f, 0xFFFFFFF0u, 4, 8, &at)) << "offset + stride * i wraps";
  // An element starting exactly at the file size is refused, since the last valid offset is size -
  // 1.
  EXPECT_FALSE(Vpd_ElementOffset(f, 0, 1, size, &at));
}

TEST(ReaderOpen, MissingFileAndUnallocatableObject) {
  TempFolder folder;
  EXPECT_EQ(Vpd_OpenFile(vpdtest::Wide(folder.path() / "absent.vpd").c_str()), nullptr);
  EXPECT_EQ(Vpd_OpenFile(nullptr), nullptr);
  auto path = CompileModel(folder, kThreeSections);
  // The number of live blocks is taken before the failing open and compared afterwards, so
  // anything allocated on the way and not released would show.
  size_t live = win::LiveBlockCount();
  plat::testing::FailAllocation(1);
  EXPECT_EQ(Vpd_OpenFile(vpdtest::Wide(path).c_str()), nullptr);
  plat::testing::FailAllocation(0);
  EXPECT_EQ(win::LiveBlockCount(), live);
  Vpd_CloseFile(nullptr);
}

// An image that cannot be allocated because of its size: the reader falls back to the handle.
TEST(ReaderOpen, LargeFileWithoutImageReadsThroughTheHandle) {
  TempFolder folder;
  std::string description = "section Big\n strings\n";
  // 200 texts of 100 UTF-16 units take 40000 bytes, far above the 4096 from which allocations are
  // made to fail below.
  for (int i = 0; i < 200; ++i) description += " string K" + std::to_string(i) + " \"" + std::string(100, 'z') + "\"\n";
  description += "end\n";
  auto path = CompileModel(folder, description);
  plat::testing::FailAllocationsFrom(4096);
  VpdFileHolder f(Vpd_OpenFile(vpdtest::Wide(path).c_str()));
  // The failure switch is reset before the first assertion, because a failing ASSERT leaves the
  // test at once and would carry the switch into later tests.
  plat::testing::FailAllocationsFrom(0);
  ASSERT_TRUE(f);
  // A null image proves that the checks below really go through the handle and not through memory.
  EXPECT_EQ(f.get()->image, nullptr);
  EXPECT_GT(Vpd_FileSize(f.get()), 4096u);
  VpdSectionEntry entry;
  VpdSectionHeader header;
  ASSERT_TRUE(Vpd_OpenSection(f.get(), "Big", &entry, &header));
  EXPECT_EQ(header.count, 200u);
  DWORD at = 0;
  VpdStringRecord r;
  // The last of the 200 records is read, 796 bytes into the index table, so the handle path has to
  // seek and not just read the beginning of the file.
  ASSERT_TRUE(Vpd_ReadDword(f.get(), header.indexOffset + 4 * 199, &at));
  ASSERT_TRUE(Vpd_ReadStringRecord(f.get(), at, &r));
  char key[8];
  ASSERT_TRUE(Vpd_ReadText(f.get(), r.keyOffset, key, sizeof key));
  EXPECT_STREQ(key, "K199");
}

TEST(NumbersInTexts, ParseInt) {
  // Spaces are skipped but a tab is not, and the number ends at the first byte that is no digit,
  // including one above 0x7F. Overflow wraps at 32 bits: 4294967297 is 2^32 + 1 and gives 1. The
  // last literal is split because "\xb34" would be read as one longer hex escape.
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"  -42abc", -42}, {"+7", 7}, {"a12", 0}, {"", 0}, {nullptr, 0}, {"\t5", 0},
      {"2147483647", 2147483647}, {"4294967297", 1}, {"-2147483648", INT32_MIN}, {"12\xb3" "4", 12},
  };
  for (const Case& c : cases) EXPECT_EQ(Txt_ParseInt(c.text), c.value) << (c.text ? c.text : "null");
}

// Unlike Txt_ParseInt, this one searches for the first run of digits, so leading letters do no
// harm, but a sign is passed over with them: "a-5" gives 5. Zero also stands for "no number", so a
// text numbered 0 cannot be told apart from one without digits.
TEST(NumbersInTexts, NumberInText) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {{"MSG_0153", 153}, {"Message", 0}, {"999", 999}, {"a-5", 5}, {nullptr, 0}};
  for (const Case& c : cases) EXPECT_EQ(Vpd_ParseNumberInText(c.text), c.value) << (c.text ? c.text : "null");
}

TEST(NumbersInTexts, TwoNumbers) {
  struct Case {
    const char* text;
    WORD first, second;
  } cases[] = {{"10a20", 10, 20}, {"PCL6 v2 x9", 6, 2}, {"only 42", 42, 0xBEEF}, {"none", 0xBEEF, 0xBEEF},
               {"70000.1", static_cast<WORD>(70000), 1}};
  for (const Case& c : cases) {
    // The marker shows which outputs were written: a number that is missing leaves its variable
    // alone, so callers preset their defaults. A third number is ignored, and a large one keeps
    // its low 16 bits, 70000 becoming 4464.
    WORD a = 0xBEEF, b = 0xBEEF;
    Vpd_ParseTwoNumbers(c.text, &a, &b);
    EXPECT_EQ(a, c.first) << c.text;
    EXPECT_EQ(b, c.second) << c.text;
  }
}

}  // namespace
