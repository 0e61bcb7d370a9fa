// The stored job-control record: round trips of every entry type in each cipher mode, the count
// rules, the trailing text at its limit, and stored values that this program never writes.
#include "auth/control_info.h"
#include "auth/user_auth_settings.h"
#include "control_fixture.h"
#include "user_auth_fixture.h"

#include "cipher_settings.h"
#include "test_support.h"
#include "vendor_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using authtest::NewRecord;
using authtest::Record;

struct Mode {
  const char* name;
  CipherSettings settings;
};
const Mode kModes[] = {
    {"Plain", {kCipherNone, 1, 0}},
    {"Des", {kCipherDes, 1, 0}},
    {"AesTable", {kCipherAes, 9, 0}},
    {"AesKeyText", {kCipherAes, 0, 0}},
};

class ControlInfo : public authtest::QueueFixture, public ::testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    Vendor_SetBuiltInName();
    Cry_SetCipherSettings(GetParam().settings);
    AddQueue();
  }
  void TearDown() override {
    // The cipher settings outlive the fixture, so they are put back to the default for the tests
    // that follow.
    Cry_SetCipherSettings(CipherSettings{});
    QueueFixture::TearDown();
  }
  std::string Stored() const { return Get(HKEY_CURRENT_USER, u"Middle Server Setting", u"ControlInfo"); }
  bool Plain() const { return GetParam().settings.mode == kCipherNone; }

  // As a member it is built before SetUp and destroyed after TearDown, so the keys last for the
  // whole test.
  device::testing::ScopedTestKeys keys_;
};

TEST_P(ControlInfo, EveryTypeRoundTrips) {
  Record r = NewRecord(), back = NewRecord();
  authtest::FillSampleRecord(r.get());
  ASSERT_EQ(Usr_WriteControlInfo(printer_, 0xC0FFEE, r.get()), TRUE);
  const std::string image = Stored();
  ASSERT_EQ(image.size(), ctlimage::kBytes);
  // The head of the image: magic at 0, the version as a double at 8, the renewal number at 16, the
  // name at 20 and the count at 52.
  EXPECT_EQ(image.substr(0, 4), "ZQCI");
  DWORD renewal = 0;
  std::memcpy(&renewal, image.data() + 16, 4);
  EXPECT_EQ(renewal, 0xC0FFEEu);
  EXPECT_EQ(image.substr(20, 11), std::string("JobControl\0", 11));
  // Type 8 (the eighth slot) keeps its header and type and no payload.
  const size_t eighth = ctlimage::kEntriesAt + 7 * ctlimage::kEntryBytes;
  EXPECT_EQ(static_cast<BYTE>(image[eighth]), 0x48);
  EXPECT_EQ(image[eighth + 435], 8);
  EXPECT_EQ(image.substr(eighth + ctlimage::kPayloadAt, ctlimage::kEntryBytes - ctlimage::kPayloadAt),
            std::string(ctlimage::kEntryBytes - ctlimage::kPayloadAt, '\0'));
  // No text of the record is readable in a cipher mode.
  if (!Plain()) {
    for (const char* text : {"Cost centre", "Andromeda", "Department of", "Trailing note", "Label k1", "opt1"})
      EXPECT_EQ(image.find(text), std::string::npos) << text;
  }
  ASSERT_EQ(Usr_ReadControlInfo(printer_, back.get()), TRUE);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i + 1);
    // Compared entry by entry first so that a failure names its type; the whole comparison below
    // adds the head and the trailing text. Both need the reader to leave unused bytes zero.
    EXPECT_EQ(std::memcmp(&back->entries[i], &r->entries[i], sizeof(ControlInfoEntry)), 0);
  }
  EXPECT_EQ(std::memcmp(back.get(), r.get(), sizeof(ControlInfoRecord)), 0);
  // A null record asks only whether the stored value can be read.
  EXPECT_EQ(Usr_ReadControlInfo(printer_, nullptr), TRUE);
  Usr_DeleteControlInfo(printer_);
  EXPECT_EQ(Usr_ReadControlInfo(printer_, back.get()), FALSE);
}

TEST_P(ControlInfo, TwelveEntriesStoreCountTwelveAndTen) {
  Record r = NewRecord(), back = NewRecord();
  authtest::FillSampleRecord(r.get());
  r->count = 12;
  // These two are expected to be lost: the count of 12 is kept as given, while the reader brings
  // back ten entries and leaves index 10 at type 0.
  authtest::SetEntry(&r->entries[10], 5, "eleventh");
  authtest::SetEntry(&r->entries[11], 5, "twelfth");
  ASSERT_EQ(Usr_WriteControlInfo(printer_, 1, r.get()), TRUE);
  const std::string image = Stored();
  EXPECT_EQ(image.substr(52, 2), std::string("\x0C\x00", 2));
  ASSERT_EQ(Usr_ReadControlInfo(printer_, back.get()), TRUE);
  EXPECT_EQ(back->count, 12);
  EXPECT_STREQ(back->entries[9].key, "k10");
  EXPECT_EQ(back->entries[10].type, 0);
  // A count beyond what the record holds is stored as 100; a negative one as 0.
  for (const auto& [given, stored] : {std::pair<SHORT, SHORT>{150, 100}, {-3, 0}}) {
    r->count = given;
    ASSERT_EQ(Usr_WriteControlInfo(printer_, 1, r.get()), TRUE);
    SHORT count = 0;
    // Stored() returns a temporary that lives until the end of this statement, so the bytes have
    // to be copied out within it.
    std::memcpy(&count, Stored().data() + 52, 2);
    EXPECT_EQ(count, stored);
  }
}

TEST_P(ControlInfo, TrailingTextIsCutToWhatTheSlotHolds) {
  Record r = NewRecord(), back = NewRecord();
  // Plain, 48 characters and a terminator fill the 49-byte slot. Enciphered, they would need 64
  // bytes with the padding, so one character is dropped: 47 and one padding byte make 48.
  const std::string trailing(48, 'T');
  authtest::FillSampleRecord(r.get(), trailing);
  ASSERT_EQ(Usr_WriteControlInfo(printer_, 1, r.get()), TRUE);
  const std::string image = Stored();
  WORD length = 0;
  std::memcpy(&length, image.data() + ctlimage::kTrailingLengthAt, 2);
  if (Plain()) {
    EXPECT_EQ(length, 48);
    EXPECT_EQ(image.substr(ctlimage::kTrailingAt, 49), trailing + '\0');
  } else {
    EXPECT_EQ(length, 48);  // 47 characters enciphered, never the text in the clear
    EXPECT_EQ(image.find(std::string(20, 'T')), std::string::npos);
  }
  ASSERT_EQ(Usr_ReadControlInfo(printer_, back.get()), TRUE);
  // The reader hands back 31 characters, fewer than the slot keeps.
  EXPECT_EQ(std::string(back->trailing), std::string(31, 'T'));
}

// A text another writer stored plain with length 0 reads as it stands.
TEST_P(ControlInfo, APlainSlotOfLengthZeroReadsAsItStands) {
  Record r = NewRecord(), back = NewRecord();
  authtest::FillSampleRecord(r.get());
  ASSERT_EQ(Usr_WriteControlInfo(printer_, 1, r.get()), TRUE);
  std::string image = Stored();
  const size_t key = ctlimage::kEntriesAt + 360;
  // Eight characters and 41 zeros replace exactly the key's 49 bytes, so the image size and the
  // later offsets stay right. The zero length written at 410 marks the slot as plain in each mode.
  image.replace(key, 49, std::string("plainkey") + std::string(41, '\0'));
  image.replace(ctlimage::kEntriesAt + 410, 2, std::string(2, '\0'));
  Set(HKEY_CURRENT_USER, u"Middle Server Setting", u"ControlInfo", REG_BINARY, image.data(),
      static_cast<DWORD>(image.size()));
  ASSERT_EQ(Usr_ReadControlInfo(printer_, back.get()), TRUE);
  EXPECT_STREQ(back->entries[0].key, "plainkey");
}

// Values that this program never writes: each is refused, the caller's record and the registry
// stay as they were (a wrong magic or version only drops "RenewalFlag").
TEST_P(ControlInfo, CorruptValuesAreRefused) {
  Record r = NewRecord();
  authtest::FillSampleRecord(r.get());
  ASSERT_EQ(Usr_WriteControlInfo(printer_, 1, r.get()), TRUE);
  const std::string good = Stored();
  using Edit = std::function<void(std::string&)>;
  auto put16 = [](std::string& s, size_t at, WORD v) { std::memcpy(s.data() + at, &v, 2); };
  // p6 is the payload of the sixth entry, of type 6; its option count lies 54 bytes in.
  const size_t e0 = ctlimage::kEntriesAt, p6 = ctlimage::kEntriesAt + 5 * ctlimage::kEntryBytes + 436;
  // formatDropsRenewal marks the cases in which the reader also removes "RenewalFlag". cipherOnly
  // marks damage that shows in deciphering: 17 is no multiple of 16, and the first text "Label k1"
  // fits one block, so one changed cipher byte garbles its padding too.
  const struct {
    const char* what;
    Edit edit;
    bool formatDropsRenewal;
    bool plainOnly = false;
    bool cipherOnly = false;
  } cases[] = {
      {"one byte short", [](std::string& s) { s.pop_back(); }, false},
      {"one byte long", [](std::string& s) { s.push_back('\0'); }, false},
      {"wrong magic", [](std::string& s) { s[3] = 'X'; }, true},
      {"version 50.1", [](std::string& s) { const double v = 50.1; std::memcpy(s.data() + 8, &v, 8); }, true},
      {"count -1", [&](std::string& s) { put16(s, 52, 0xFFFF); }, false},
      {"count 101", [&](std::string& s) { put16(s, 52, 101); }, false},
      {"key length above capacity", [&](std::string& s) { put16(s, e0 + 410, 50); }, false},
      {"first text length 17", [&](std::string& s) { put16(s, e0 + 82, 17); }, false, false, true},
      {"trailing length 65535", [&](std::string& s) { put16(s, ctlimage::kTrailingLengthAt, 0xFFFF); }, false},
      {"option count 255", [&](std::string& s) { s[p6 + 54] = '\xFF'; }, false},
      {"garbled cipher text", [&](std::string& s) { s[e0 + 1] ^= 0x5A; }, false, false, true},
      {"unterminated plain key",
       [&](std::string& s) {
         // 49 characters fill the key slot to its last byte, and the length of 0 makes it read as
         // plain, so no terminator is found inside it.
         s.replace(e0 + 360, 49, std::string(49, 'K'));
         put16(s, e0 + 410, 0);
       },
       false},
  };
  for (const auto& c : cases) {
    if ((c.plainOnly && !Plain()) || (c.cipherOnly && Plain())) continue;
    SCOPED_TRACE(c.what);
    // Each case edits its own copy, so the damage does not add up.
    std::string bad = good;
    c.edit(bad);
    Set(HKEY_CURRENT_USER, u"Middle Server Setting", u"ControlInfo", REG_BINARY, bad.data(),
        static_cast<DWORD>(bad.size()));
    // Written after the bad image, so the check below shows whether this read removed it.
    Usr_WriteRenewalFlag(printer_, authtest::kVendor, 77);
    Record target = NewRecord();
    // A pattern instead of zeros, because a record that the reader had cleared would otherwise
    // look untouched.
    std::memset(target.get(), 0x6B, sizeof(ControlInfoRecord));
    EXPECT_EQ(Usr_ReadControlInfo(printer_, target.get()), FALSE);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.get()), 64), std::string(64, '\x6B'));
    // The refused value must stay in the registry byte for byte, neither repaired nor deleted.
    EXPECT_EQ(Stored(), bad);
    EXPECT_EQ(Has(u"Middle Server Setting", u"RenewalFlag"), !c.formatDropsRenewal);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ControlInfo, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
