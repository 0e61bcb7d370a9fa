// Language tags matched on the whole LANGID, and the key comparison over the longer length.
#include "text/key_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs tables of inputs through both functions, with null as the expected tag where no row may
// match. 0x2D is the primary-language part of 0x42D and must still find nothing, just as 0x411
// must not fall back to the row for 0x11.
TEST(KeyText, LanguageTagsMatchTheWholeLangId) {
  struct Case {
    WORD id;
    const char16_t* tag;
  } cases[] = {
      {0x09, u"EN"}, {0x409, u"EN-US"}, {0x809, u"EN-GB"}, {0x11, u"JA"}, {0x411, nullptr},  // no full row for Japanese
      {0x0C, u"FR"}, {0x40C, nullptr},  {0x804, u"ZH-CN"}, {0x04, nullptr}, {0x42D, u"EU-ES"}, {0x2D, nullptr},
      {0x0F, u"IS"}, {0x0000, nullptr}, {0xFFFF, nullptr},
  };
  for (const auto& c : cases) {
    const char16_t* tag = Lang_TagFromLangId(c.id);
    if (!c.tag) {
      EXPECT_EQ(tag, nullptr) << std::hex << c.id;
    } else {
      // ASSERT, because building a string from a null tag below would be undefined.
      ASSERT_NE(tag, nullptr) << std::hex << c.id;
      EXPECT_EQ(std::u16string(tag), c.tag);
    }
  }
}

TEST(KeyText, KeysCompareWithoutCaseOverTheLongerLength) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"Option", "OPTION", true}, {"Opt", "Option", false}, {"Option", "Opt", false}, {"", "", true},
      {"a", "", false},           {nullptr, nullptr, true}, {nullptr, "", false},   {"InTray1", "intray1", true},
  };
  // The function returns 0 for equal, hence the comparison with 0. Null texts are replaced before
  // they are streamed into the message.
  for (const auto& c : cases) EXPECT_EQ(Str_EqualNoCase(c.a, c.b) == 0, c.equal) << (c.a ? c.a : "null") << "/" << (c.b ? c.b : "null");
}

}  // namespace
