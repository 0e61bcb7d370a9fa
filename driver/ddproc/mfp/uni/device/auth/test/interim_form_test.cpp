// The interim form and the job-control request: the value rules of each type (the type-4 limits,
// minutes rule and date kinds), the choice of a type-6 option, the date text against glibc's
// printf, forms this program never writes, and the request's blocks.
#include "auth/interim_form.h"
#include "auth/job_control_request.h"
#include "auth/record_slot.h"
#include "control_fixture.h"
#include "user_auth_fixture.h"

#include "cipher_settings.h"
#include "test_support.h"
#include "vendor_name.h"

#include <win/memory.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using authtest::SetEntry;
using authtest::SetText;

using authtest::NewRecord;
using authtest::Record;
struct RequestDeleter {
  void operator()(JobControlRequest* r) const { Usr_FreeJobControlRequest(r); }
};
using Request = std::unique_ptr<JobControlRequest, RequestDeleter>;

struct Mode {
  const char* name;
  CipherSettings settings;
};

class InterimForm : public authtest::QueueFixture, public ::testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    Vendor_SetBuiltInName();
    Cry_SetCipherSettings(GetParam().settings);
    AddQueue();
    record_.reset(Usr_AllocControlInfo());
    SetText(record_->name, sizeof record_->name, "Form");
  }
  void TearDown() override {
    Cry_SetCipherSettings(CipherSettings{});
    QueueFixture::TearDown();
  }
  bool Plain() const { return GetParam().settings.mode == kCipherNone; }
  ControlInfoEntry& Add(BYTE type, const std::string& key) {
    ControlInfoEntry& e = record_->entries[record_->count++];
    SetEntry(&e, type, key);
    return e;
  }
  // The form of the record as the rebuild stores it.
  std::vector<BYTE> Form() {
    EXPECT_EQ(Usr_RebuildInterimUI(printer_, authtest::kVendor, record_.get()), TRUE);
    std::vector<BYTE> form(kInterimFormBytes);
    EXPECT_EQ(Usr_ReadInterimUITmp(printer_, authtest::kVendor, form.data()), TRUE);
    return form;
  }
  // The request's value of entry i.
  std::string Value(const std::vector<BYTE>& form, int i) {
    Request r(Usr_BuildJobControlRequest(printer_, form.data()));
    if (!r) return "<no request>";
    if (r->entries[i].valueCount == 0) return "<no value>";
    return r->entries[i].values[0];
  }
  // A deciphered slot of entry i.
  std::string Slot(const std::vector<BYTE>& form, int i, DWORD at, DWORD capacity, DWORD lengthAt) {
    const BYTE* e = form.data() + interim::kEntriesAt + i * interim::kEntryBytes;
    char text[402] = {};
    if (!slot::Read(printer_, e + at, capacity, e + lengthAt, text, sizeof text, capacity - 1)) return "<refused>";
    return text;
  }

  device::testing::ScopedTestKeys keys_;
  Record record_;
};

TEST_P(InterimForm, DateAndTimeRules) {
  const struct {
    const char* what;
    BYTE kind, blank;
    SHORT year;
    const char *month, *day, *hour, *minute, *zoneHours, *zoneMinutes;
    const char* fields[7];  // as stored
    const char* value;      // in the request
  } cases[] = {
      {"month 13", 1, 0, 2026, "13", "31", "9", "5", "0", "0", {"2026", "12", "31", "9", "5", "0", "0"},
       "2026,12,31,09,05,,"},
      {"limits", 4, 0, 12000, "0", "40", "24", "75", "+14", "0", {"9999", "1", "31", "23", "59", "13", "0"},
       "9999,01,31,23,59,13,00"},
      {"minutes 50", 4, 0, 2026, "1", "2", "3", "4", "+9", "50", {"2026", "1", "2", "3", "4", "9", "0"},
       "2026,01,02,03,04,09,00"},
      {"minutes 20", 4, 0, 2026, "1", "2", "3", "4", "+5", "20", {"2026", "1", "2", "3", "4", "5", "30"},
       "2026,01,02,03,04,05,30"},
      {"minutes -20 at zone 0", 4, 0, 2026, "1", "2", "3", "4", "0", "-20", {"2026", "1", "2", "3", "4", "-0", "30"},
       "2026,01,02,03,04,00,-30"},
      {"negative zone", 4, 0, 2026, "1", "2", "3", "4", "-5", "-30", {"2026", "1", "2", "3", "4", "-5", "30"},
       "2026,01,02,03,04,-05,-30"},
      {"negative zone, no minutes", 4, 0, 2026, "1", "2", "3", "4", "-13", "10",
       {"2026", "1", "2", "3", "4", "-12", "0"}, "2026,01,02,03,04,-12,00"},
      {"date", 2, 0, 7, "6", "5", "4", "3", "0", "0", {"7", "6", "5", "4", "3", "0", "0"}, "0007,06,05,,,,"},
      {"time", 3, 0, 7, "6", "5", "4", "3", "0", "0", {"7", "6", "5", "4", "3", "0", "0"}, ",,,04,03,,"},
      {"blank", 1, 1, 2026, "1", "2", "3", "4", "0", "0", {"", "", "", "", "", "", ""}, ",,,,,,"},
      {"unknown kind", 9, 0, 2026, "1", "2", "3", "4", "0", "0", {"2026", "1", "2", "3", "4", "0", "0"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record_->count = 0;
    ControlInfoEntry& e = Add(4, "when");
    e.t4 = {};
    e.t4.kind = c.kind;
    e.t4.blank = c.blank;
    e.t4.year = c.year;
    SetText(e.t4.month, 8, c.month);
    SetText(e.t4.day, 8, c.day);
    SetText(e.t4.hour, 8, c.hour);
    SetText(e.t4.minute, 8, c.minute);
    SetText(e.t4.zoneHours, 8, c.zoneHours);
    SetText(e.t4.zoneMinutes, 8, c.zoneMinutes);
    const std::vector<BYTE> form = Form();
    EXPECT_EQ(form[interim::kEntriesAt + interim::kDateKindAt], c.kind);
    for (DWORD f = 0; f < 7; ++f)
      EXPECT_EQ(Slot(form, 0, interim::kDateFieldAt[f], 17, interim::kDateLengthAt[f]), c.fields[f]) << f;
    EXPECT_EQ(Value(form, 0), c.value);
  }
}

TEST_P(InterimForm, ValuesOfTheOtherTypes) {
  SetText(Add(1, "text").t1.text, 256, std::string(300, 'x'));
  Add(2, "big").t2.number = 3000000000u;
  Add(3, "yes").t3.flag = 1;
  Add(3, "no").t3.flag = 0;
  SetText(Add(5, "five").t5.text, 256, "Project Andromeda");
  ControlInfoEntry& match = Add(6, "choice");
  SetText(match.t6.current, 32, "blue");
  match.t6.options.count = 2;
  SetText(match.t6.options.items[0].name, 32, "Red");
  SetText(match.t6.options.items[1].name, 32, "BLUE");
  Add(7, "seven");
  Add(8, "eight");
  SetText(Add(9, "nine").t9.text, 256, "Nine");
  SetText(Add(10, "ten").t10.text, 256, "Ten");
  const std::vector<BYTE> form = Form();
  WORD count = 0;
  std::memcpy(&count, form.data() + interim::kCountAt, 2);
  EXPECT_EQ(count, 10);
  Request r(Usr_BuildJobControlRequest(printer_, form.data()));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->count, 10);
  const char* expected[] = {nullptr, "3000000000", "true", "false", "Project Andromeda", "BLUE",
                            nullptr, nullptr,      "Nine", "Ten"};
  const char* keys[] = {"text", "big", "yes", "no", "five", "choice", "seven", "eight", "nine", "ten"};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(keys[i]);
    EXPECT_STREQ(r->entries[i].key, keys[i]);
    if (i == 0) {
      EXPECT_EQ(std::string(r->entries[0].values[0]), std::string(256, 'x'));  // the field's 256 bytes
    } else if (expected[i]) {
      EXPECT_EQ(r->entries[i].valueCount, 1);
      EXPECT_STREQ(r->entries[i].values[0], expected[i]);
    } else {
      EXPECT_EQ(r->entries[i].valueCount, 0);
      EXPECT_EQ(r->entries[i].values[0], nullptr);
    }
  }
  DWORD matched = 0;
  std::memcpy(&matched, form.data() + interim::kEntriesAt + 5 * interim::kEntryBytes + interim::kChoiceMatchedAt, 4);
  EXPECT_EQ(matched, 1u);
}

TEST_P(InterimForm, ChoicesWithoutAMatchOrWithALongName) {
  ControlInfoEntry& none = Add(6, "none");
  SetText(none.t6.current, 32, "green");
  none.t6.options.count = 1;
  SetText(none.t6.options.items[0].name, 32, "Red");
  ControlInfoEntry& full = Add(6, "full");
  const std::string name(32, 'N');  // fills the 32 bytes, no terminator
  SetText(full.t6.current, 32, name);
  full.t6.options.count = 1;
  SetText(full.t6.options.items[0].name, 32, name);
  const std::vector<BYTE> form = Form();
  const BYTE* e0 = form.data() + interim::kEntriesAt;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(e0 + interim::kChoiceAt), 33), std::string(33, '\0'));
  EXPECT_EQ(e0[interim::kChoiceMatchedAt], 0);
  EXPECT_EQ(Value(form, 0), "");
  EXPECT_EQ(Value(form, 1), Plain() ? name : std::string(31, 'N'));
}

TEST_P(InterimForm, EmptyRecordStoresNothing) {
  EXPECT_EQ(Usr_RebuildInterimUI(printer_, authtest::kVendor, record_.get()), TRUE);
  EXPECT_FALSE(Has(u"Middle Server Setting", u"InterimUI"));
  EXPECT_FALSE(Has(u"Middle Server Setting", u"InterimUITmp"));
}

TEST_P(InterimForm, OnlyTenEntriesReachTheForm) {
  for (int i = 0; i < 12; ++i) Add(5, "e" + std::to_string(i));
  const std::vector<BYTE> form = Form();
  WORD count = 0;
  std::memcpy(&count, form.data() + interim::kCountAt, 2);
  EXPECT_EQ(count, 10);
}

TEST_P(InterimForm, TrailingTextAndKeysAreMeasuredWithinTheirFields) {
  const std::string full(32, 'K');
  SetText(Add(5, full).t5.text, 256, "v");
  SetText(record_->trailing, sizeof record_->trailing, std::string(40, 'T'));
  const std::vector<BYTE> form = Form();
  Request r(Usr_BuildJobControlRequest(printer_, form.data()));
  ASSERT_TRUE(r);
  EXPECT_EQ(std::string(r->trailing), std::string(32, 'T'));
  EXPECT_EQ(std::string(r->entries[0].key), full);
}

TEST_P(InterimForm, RequestLeavesNoBlockBehind) {
  const size_t before = win::LiveBlockCount();
  authtest::FillSampleRecord(record_.get());
  const std::vector<BYTE> form = Form();
  const size_t withForm = win::LiveBlockCount();
  JobControlRequest* r = Usr_BuildJobControlRequest(printer_, form.data());
  ASSERT_NE(r, nullptr);
  EXPECT_GT(win::LiveBlockCount(), withForm);
  Usr_FreeJobControlRequest(r);
  EXPECT_EQ(win::LiveBlockCount(), withForm);
  EXPECT_EQ(withForm, before);
}

TEST_P(InterimForm, FormsThisProgramNeverWritesGiveNoRequest) {
  authtest::FillSampleRecord(record_.get());
  const std::vector<BYTE> good = Form();
  auto put16 = [](std::vector<BYTE>& f, size_t at, WORD v) { std::memcpy(f.data() + at, &v, 2); };
  const size_t e0 = interim::kEntriesAt, e1 = e0 + interim::kEntryBytes;
  const struct {
    const char* what;
    std::function<void(std::vector<BYTE>&)> edit;
    bool cipherOnly;
  } cases[] = {
      {"count 11", [&](auto& f) { put16(f, interim::kCountAt, 11); }, false},
      {"count -1", [&](auto& f) { put16(f, interim::kCountAt, 0xFFFF); }, false},
      {"text length above capacity", [&](auto& f) { put16(f, e0 + interim::kTextLengthAt, 402); }, false},
      {"number length 18", [&](auto& f) { put16(f, e1 + interim::kNumberLengthAt, 18); }, false},
      {"length not a multiple of 16", [&](auto& f) { put16(f, e0 + interim::kTextLengthAt, 24); }, true},
      {"garbled cipher text", [&](auto& f) { f[e0 + interim::kTextAt + 3] ^= 0x77; }, true},
      {"unterminated plain text", [&](auto& f) {
         std::memset(f.data() + e0 + interim::kTextAt, 'u', 401);
         put16(f, e0 + interim::kTextLengthAt, 0);
       }, false},
  };
  const size_t before = win::LiveBlockCount();
  for (const auto& c : cases) {
    if (c.cipherOnly && Plain()) continue;
    SCOPED_TRACE(c.what);
    std::vector<BYTE> bad = good;
    c.edit(bad);
    Request r(Usr_BuildJobControlRequest(printer_, bad.data()));
    EXPECT_EQ(r.get(), nullptr);
    EXPECT_EQ(win::LiveBlockCount(), before);
  }
}

const Mode kModes[] = {
    {"Plain", {kCipherNone, 1, 0}},
    {"Des", {kCipherDes, 1, 0}},
    {"Aes", {kCipherAes, 0, 0}},
};
INSTANTIATE_TEST_SUITE_P(Modes, InterimForm, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

// The date text of deciphered fields against glibc's printf of the same formats (the '0' flag is
// the form's own; glibc ignores it beside a precision, as the warning says).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
TEST(FormatDateTime, AgreesWithPrintf) {
  std::mt19937 rng(1231);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  for (int round = 0; round < 4000; ++round) {
    BYTE entry[interim::kEntryBytes] = {};
    entry[interim::kDateKindAt] = static_cast<BYTE>(pick(0, 5));
    int v[7];
    int digits[7];
    std::string texts[7];
    for (int f = 0; f < 7; ++f) {
      const int kind = pick(0, 9);
      v[f] = kind == 0 ? 0 : (kind < 3 ? pick(-99, -1) : pick(0, f == 0 ? 12000 : 99));
      texts[f] = kind == 0 ? "" : std::to_string(v[f]);
      if (f == 5 && v[5] == 0 && kind != 0 && pick(0, 1)) texts[f] = "-0";
      digits[f] = texts[f].empty() ? 0 : (f == 0 ? 4 : 2);
      std::memcpy(entry + interim::kDateFieldAt[f], texts[f].c_str(), texts[f].size());
    }
    char expected[128] = {};
    auto D = [&](int f) { return digits[f]; };
    switch (entry[interim::kDateKindAt]) {
      case 1:
        std::snprintf(expected, sizeof expected, "%0*.*d,%0*.*d,%0*.*d,%0*.*d,%0*.*d,,", D(0), D(0), v[0], D(1), D(1),
                      v[1], D(2), D(2), v[2], D(3), D(3), v[3], D(4), D(4), v[4]);
        break;
      case 2:
        std::snprintf(expected, sizeof expected, "%0*.*d,%0*.*d,%0*.*d,,,,", D(0), D(0), v[0], D(1), D(1), v[1], D(2),
                      D(2), v[2]);
        break;
      case 3:
        std::snprintf(expected, sizeof expected, ",,,%0*.*d,%0*.*d,,", D(3), D(3), v[3], D(4), D(4), v[4]);
        break;
      case 4: {
        const char* format = "%0*.*d,%0*.*d,%0*.*d,%0*.*d,%0*.*d,%0*.*d,%0*.*d";
        int hours = v[5];
        if (v[5] < 0 && v[6] != 0) {
          format = "%0*.*d,%0*.*d,%0*.*d,%0*.*d,%0*.*d,-%0*.*d,-%0*.*d";
          hours = -v[5];
        } else if (v[5] < 0) {
          format = "%0*.*d,%0*.*d,%0*.*d,%0*.*d,%0*.*d,-%0*.*d,%0*.*d";
          hours = -v[5];
        } else if (v[5] == 0 && texts[5][0] == '-' && v[6] != 0) {
          format = "%0*.*d,%0*.*d,%0*.*d,%0*.*d,%0*.*d,%0*.*d,-%0*.*d";
        }
        std::snprintf(expected, sizeof expected, format, D(0), D(0), v[0], D(1), D(1), v[1], D(2), D(2), v[2], D(3),
                      D(3), v[3], D(4), D(4), v[4], D(5), D(5), hours, D(6), D(6), v[6]);
        break;
      }
      default: break;
    }
    char got[128];
    Usr_FormatDateTime(entry, got, sizeof got);
    ASSERT_STREQ(got, expected) << "round " << round << " kind " << int(entry[interim::kDateKindAt]);
  }
}

#pragma GCC diagnostic pop

TEST(Utf8Conversions, CutToTheDestination) {
  char16_t wide[4];
  EXPECT_EQ(Usr_Utf8ToWide("h\xC3\xA9llo", 6, wide, 4), 3u);
  EXPECT_EQ(std::u16string(wide), u"h\u00e9l");
  char utf8[3];
  EXPECT_EQ(Usr_WideToUtf8(u"a\u00e9", utf8, sizeof utf8), 1u);  // no half character
  EXPECT_STREQ(utf8, "a");
  char16_t unterminated[8];
  EXPECT_EQ(Usr_Utf8ToWide("abcdefgh", 3, unterminated, 8), 3u);
}

}  // namespace
