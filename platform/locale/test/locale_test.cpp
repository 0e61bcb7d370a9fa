// Locale answers: the user's locale id, the country code and the measurement system, checked
// against glibc's own locale tool as well as against the values Windows gives.
#include <plat/testing.h>
#include <win/error.h>
#include <win/locale.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>
#include <string>

namespace {

std::string Info(LCID lcid, LCTYPE type) {
  char16_t buf[16];
  int n = GetLocaleInfoW(lcid, type, buf, 16);
  return n > 0 ? win::Utf16ToUtf8(buf) : "<failed " + std::to_string(GetLastError()) + ">";
}

// What glibc's `locale` program says for a locale: {int_prefix, measurement}.
std::pair<std::string, std::string> GlibcSays(const std::string& name) {
  std::string cmd = "LC_ALL=" + name + ".UTF-8 locale int_prefix measurement 2>/dev/null";
  std::pair<std::string, std::string> out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char line[64];
    if (fgets(line, sizeof line, p)) out.first = std::string(line).substr(0, std::string(line).find('\n'));
    if (fgets(line, sizeof line, p)) out.second = std::string(line).substr(0, std::string(line).find('\n'));
    pclose(p);
  }
  return out;
}

struct Case {
  const char* name;
  LCID lcid;
  const char* country;
  const char* measure;
};
constexpr Case kCases[] = {
    {"ja_JP", 0x0411, "81", "0"},
    {"en_US", 0x0409, "1", "1"},
    {"de_DE", 0x0407, "49", "0"},
    {"en_GB", 0x0809, "44", "0"},
};

TEST(Locale, UserLocaleAnswersAsGlibcAndWindowsDo) {
  for (const Case& c : kCases) {
    plat::testing::ScopedSetting locale("LOCALE", c.name);
    EXPECT_EQ(GetUserDefaultLCID(), c.lcid) << c.name;
    const std::string country = Info(GetUserDefaultLCID(), LOCALE_ICOUNTRY);
    const std::string measure = Info(LOCALE_USER_DEFAULT, LOCALE_IMEASURE);
    EXPECT_EQ(country, c.country) << c.name;
    EXPECT_EQ(measure, c.measure) << c.name;
    auto [prefix, measurement] = GlibcSays(c.name);
    ASSERT_FALSE(prefix.empty()) << "glibc's locale program gave nothing for " << c.name;
    EXPECT_EQ(country, prefix) << c.name;
    EXPECT_EQ(measure, measurement == "2" ? "1" : "0") << c.name;
  }
}

TEST(Locale, ExplicitIdsAnswerForTheirOwnLocale) {
  plat::testing::ScopedSetting locale("LOCALE", "en_US");
  for (const Case& c : kCases) {
    EXPECT_EQ(Info(c.lcid, LOCALE_ICOUNTRY), c.country) << c.name;
    EXPECT_EQ(Info(c.lcid, LOCALE_IMEASURE | LOCALE_NOUSEROVERRIDE), c.measure) << c.name;
  }
}

TEST(Locale, LocaleWithoutAnIdIsTheCustomDefault) {
  plat::testing::ScopedSetting locale("LOCALE", "af_ZA.UTF-8");
  EXPECT_EQ(GetUserDefaultLCID(), static_cast<LCID>(LOCALE_CUSTOM_DEFAULT));
  EXPECT_EQ(Info(GetUserDefaultLCID(), LOCALE_ICOUNTRY), GlibcSays("af_ZA").first);
}

// Sets environment variables for a scope and puts the old ones back.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(std::vector<std::pair<std::string, const char*>> vars) {
    for (auto& [name, value] : vars) {
      const char* old = std::getenv(name.c_str());
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      if (value) setenv(name.c_str(), value, 1);
      else unsetenv(name.c_str());
    }
  }
  ~ScopedEnvironment() {
    for (auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Locale, WithoutTheSettingEachCategoryFollowsTheEnvironment) {
  ScopedEnvironment env({{"VLDR_LOCALE", nullptr}, {"LC_ALL", nullptr}, {"LC_TELEPHONE", nullptr},
                         {"LANG", "de_DE.UTF-8"}, {"LC_MEASUREMENT", "en_US.UTF-8"}});
  EXPECT_EQ(GetUserDefaultLCID(), 0x0407u);
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY), "49");
  EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_IMEASURE), "1");
}

TEST(Locale, SizesTypesAndUnknownLocales) {
  plat::testing::ScopedSetting locale("LOCALE", "ja_JP");
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, nullptr, 0), 3);
  char16_t buf[3];
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, buf, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, buf, 3), 3);
  EXPECT_EQ(std::u16string(buf), u"81");
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, 0x0002 /* LOCALE_SLANGUAGE */, buf, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  EXPECT_EQ(GetLocaleInfoW(0x7777, LOCALE_ICOUNTRY, buf, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  plat::testing::ScopedSetting missing("LOCALE", "xx_NOWHERE");
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY, buf, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
