// The scenario reader and the record writer: what a well-formed file gives, and that every
// malformed line is refused with its file and line.
#include "call_script.h"
#include "record_writer.h"
#include "scenario.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using printer::Scenario;

TEST(Scenario, SectionsRowsAndTexts) {
  std::string error;
  auto s = Scenario::Parse(
      "# a printer\n"
      "[bdc.name]   # the name record\n"
      "row model=\"TX-63 \\\"e\\\"\" oid=1.3.6\n"
      "\n"
      "[bdc.option]\n"
      "row type=3 name=Tray3\n"
      "row type=0x10 name=\"a\\0b\\x41\"\n",
      "t.printer", &error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->sections().size(), 2u);
  const printer::Section* options = s->Find("bdc.option");
  ASSERT_NE(options, nullptr);
  ASSERT_EQ(options->rows.size(), 2u);
  EXPECT_EQ(*options->rows[1].Find("name"), std::string("a\0bA", 4));
  EXPECT_EQ(s->Where(options->rows[1]), "t.printer:7");
  EXPECT_EQ(*s->Find("bdc.name")->rows[0].Find("model"), "TX-63 \"e\"");
  EXPECT_EQ(s->Find("absent"), nullptr);
}

TEST(Scenario, MalformedLinesNameFileAndLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"row a=1\n", "f:1: row before the first section"},
      {"[s]\nrow a\n", "f:2: field \"a\" has no '='"},
      {"[s]\nrow a=\"open\n", "f:2: unterminated text"},
      {"[s]\n\nrow a=1 a=2\n", "f:3: field \"a\" given twice"},
      {"[s\n", "f:1: malformed section header"},
      {"[s] x\n", "f:1: text after the section header"},
      {"[s]\nline a=1\n", "f:2: unknown line kind \"line\""},
      {"[s]\nrow a=\"\\q\"\n", "f:2: unknown escape \\q"},
      {"[s]\nrow a=\"\\x4\"\n", "f:2: \\x needs two hexadecimal digits"},
      {"[s]\nrow a=b\"c\"\n", "f:2: quote inside a bare value"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Scenario::Parse(c.text, "f", &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(Scenario, Numbers) {
  EXPECT_EQ(printer::ParseNumber("-0x10"), -16);
  EXPECT_EQ(printer::ParseNumber("42"), 42);
  for (const char* bad : {"", "0x", "4a", "1.5", "--1", "99999999999999999999"})
    EXPECT_FALSE(printer::ParseNumber(bad)) << bad;
}

constexpr printer::FieldLayout kFields[] = {
    {"small", 0, printer::FieldKind::kU8},
    {"port", 2, printer::FieldKind::kU16},
    {"word", 4, printer::FieldKind::kU32},
    {"name", 8, printer::FieldKind::kText, 4},
    {"wide", 12, printer::FieldKind::kWide, 4},
    {"oid", 16, printer::FieldKind::kArcs, 8},
    {"words", 24, printer::FieldKind::kWords, 8},
};
constexpr printer::RecordLayout kLayout{"rec", 32, kFields};

TEST(RecordWriter, FieldsLandAtTheirOffsets) {
  std::string error;
  auto s = Scenario::Parse(
      "[rec]\nrow small=255 port=0x1234 word=-1 name=ABCD wide=\"\xC3\xA9x\" oid=1.<enterprise>.3 words=7,8\n", "f",
      &error);
  ASSERT_TRUE(s) << error;
  uint8_t record[32] = {};
  ASSERT_TRUE(printer::WriteRecord(kLayout, *s, s->Find("rec")->rows[0], record, &error)) << error;
  const uint8_t expected[32] = {0xFF, 0, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 'A', 'B', 'C', 'D', 0xE9, 0, 'x', 0,
                                1, 0, static_cast<uint8_t>(printer::EnterpriseNumber()),
                                static_cast<uint8_t>(printer::EnterpriseNumber() >> 8), 3, 0, 0, 0, 7, 0, 0, 0, 8, 0,
                                0, 0};
  EXPECT_EQ(std::memcmp(record, expected, sizeof record), 0);
}

TEST(RecordWriter, ValuesThatDoNotFitAreRefused) {
  const struct {
    const char* row;
    const char* error;
  } cases[] = {
      {"small=256", "f:2: field \"small\" not a 8-bit number"},
      {"name=ABCDE", "f:2: field \"name\" longer than its 4 bytes"},
      {"oid=1.2.3.4", "f:2: field \"oid\" more arcs than the field holds"},
      {"oid=1.70000", "f:2: field \"oid\" not a dotted OID of 16-bit arcs"},
      {"words=1,2,3", "f:2: field \"words\" not a list of at most 2 32-bit numbers"},
      {"colour=1", "f:2: [rec] has no field \"colour\""},
  };
  for (const auto& c : cases) {
    std::string error;
    auto s = Scenario::Parse(std::string("[rec]\nrow ") + c.row + "\n", "f", &error);
    ASSERT_TRUE(s) << error;
    uint8_t record[32] = {};
    EXPECT_FALSE(printer::WriteRecord(kLayout, *s, s->Find("rec")->rows[0], record, &error)) << c.row;
    EXPECT_EQ(error, c.error);
  }
}

TEST(CallScript, RowsApplyToTheirCallsAndLaterRowsWin) {
  std::string error;
  auto s = Scenario::Parse(
      "[script]\n"
      "row call=A result=1 delay=5\n"
      "row call=A at=2 result=-3 count=7 detail=\"busy\"\n"
      "row call=B grow=2\n",
      "f", &error);
  ASSERT_TRUE(s) << error;
  printer::CallScript first, second, other;
  ASSERT_TRUE(printer::ScriptFor(*s, "A", 1, &first, &error));
  ASSERT_TRUE(printer::ScriptFor(*s, "A", 2, &second, &error));
  ASSERT_TRUE(printer::ScriptFor(*s, "B", 9, &other, &error));
  EXPECT_EQ(first.result, 1);
  EXPECT_FALSE(first.count);
  EXPECT_EQ(second.result, -3);
  EXPECT_EQ(second.count, 7u);
  EXPECT_EQ(second.delayMs, 5u);
  EXPECT_EQ(second.detail, "busy");
  EXPECT_EQ(other.grow, 2u);

  auto bad = Scenario::Parse("[script]\nrow result=1\n", "f", &error);
  ASSERT_TRUE(bad);
  EXPECT_FALSE(printer::ScriptFor(*bad, "A", 1, &first, &error));
  EXPECT_EQ(error, "f:2: a script row names its call");
}

}  // namespace
