// The readers of a session's capability record and the language code.
#include "tessera/tessera_language.h"
#include "tessera/tessera_session.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(TesseraReaders, PlaceAndAccountTrackCodes) {
  const struct {
    const char* text;
    size_t length;  // bytes written into the field, terminator included when it is there
    DWORD place;
    DWORD account;
  } cases[] = {
      {"None", 5, 1, 1},
      {"Server", 7, 2, 0},
      {"Device", 7, 3, 0},
      {"MiddleServer", 13, 4, 0},
      {"DeviceAndServer", 16, 5, 0},
      {"DeviceAndExtServer", 19, 6, 0},
      {"AccountPassword", 16, 0, 2},
      {"Password", 9, 0, 3},
      {"OnWithUserAuthentication", 25, 0, 4},
      {"UserSelection", 14, 0, 5},
      {"none", 5, 0, 0},
      {"Nonesuch", 9, 0, 0},
      {"", 1, 0, 0},
  };
  for (const auto& c : cases) {
    TsraSession s = {};
    std::memcpy(s.authCapability + kTsraAuthPlace, c.text, c.length);
    std::memcpy(s.authCapability + kTsraAuthAccountTrack, c.text, c.length);
    EXPECT_EQ(Tsra_GetAuthPlaceCode(&s), c.place) << c.text;
    EXPECT_EQ(Tsra_GetAccountTrackCode(&s), c.account) << c.text;
  }
  EXPECT_EQ(Tsra_GetAuthPlaceCode(nullptr), 0u);
}

TEST(TesseraReaders, LanguageCodes) {
  const struct {
    const char16_t* tag;
    DWORD size;
    const char* code;
  } cases[] = {
      {u"ZH-TW", 32, "Zh_Tw"}, {u"zh-cn", 32, "Zh_Cn"}, {u"EN", 32, "En"},     {u"PT-BR", 32, "PT-BR"},
      {u"HE", 32, "he"},       {u"km", 32, "km"},       {u"other", 32, "Other"}, {u"", 32, ""},
      {u"ZH-TW", 3, "Zh"},     {u"Zh_Tw", 32, "Zh_Tw"},
  };
  for (const auto& c : cases) {
    char buffer[32];
    std::memset(buffer, 'x', sizeof buffer);
    Tsra_LanguageCodeFor(c.tag, buffer, c.size);
    EXPECT_STREQ(buffer, c.code);
    for (DWORD i = static_cast<DWORD>(std::strlen(c.code)); i < c.size; ++i) ASSERT_EQ(buffer[i], 0) << "zeroed";
  }
  char buffer[8] = "x";
  Tsra_GetLanguageCode(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "") << "the tag is the empty text until the back ends supply it";
  EXPECT_STREQ(reinterpret_cast<const char*>(Tsra_GetLanguageTag()), "");
}

}  // namespace
