// The user's locale id and GetLocaleInfoW over glibc's LC_TELEPHONE and LC_MEASUREMENT data.
#include "lcid_table.h"

#include <plat/settings.h>
#include <win/error.h>
#include <win/locale.h>
#include <win/text.h>

#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <optional>

namespace {

using plat::locale::LcidOfName;
using plat::locale::NameOfLcid;

// The name of the user's locale, as glibc would pick it for the telephone category.
std::string UserLocaleName() {
  if (auto s = plat::Setting("LOCALE"); s && !s->empty()) return *s;
  for (const char* var : {"LC_ALL", "LC_TELEPHONE", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return "C";
}

// "ja_JP.UTF-8@x" -> "ja_JP".
std::string BaseName(const std::string& name) { return name.substr(0, name.find_first_of(".@")); }

// Owns a glibc locale object.
class Locale {
 public:
  explicit Locale(locale_t l) : l_(l) {}
  ~Locale() {
    if (l_) freelocale(l_);
  }
  Locale(const Locale&) = delete;
  Locale& operator=(const Locale&) = delete;
  locale_t get() const { return l_; }

 private:
  locale_t l_;
};

constexpr int kMask = LC_TELEPHONE_MASK | LC_MEASUREMENT_MASK;

locale_t Open(const std::string& name) {
  for (const std::string& candidate : {name, BaseName(name) + ".UTF-8", BaseName(name)})
    if (locale_t l = newlocale(kMask, candidate.c_str(), nullptr)) return l;
  return nullptr;
}

// The answer for one locale and type, or none when glibc has no usable data.
std::optional<std::string> Answer(locale_t loc, LCTYPE type) {
  if (type == LOCALE_ICOUNTRY) {
    const char* prefix = nl_langinfo_l(_NL_TELEPHONE_INT_PREFIX, loc);
    const size_t n = prefix ? strnlen(prefix, 8) : 0;
    if (n == 0 || n > 6) return std::nullopt;
    for (size_t i = 0; i < n; ++i)
      if (prefix[i] < '0' || prefix[i] > '9') return std::nullopt;
    return std::string(prefix, n);
  }
  const char* m = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, loc);
  if (!m) return std::nullopt;
  if (m[0] == 1) return std::string("0");
  if (m[0] == 2) return std::string("1");
  return std::nullopt;
}

}  // namespace

extern "C" {

LCID WINAPI GetUserDefaultLCID() {
  LCID id = LcidOfName(BaseName(UserLocaleName()));
  return id ? id : LOCALE_CUSTOM_DEFAULT;
}

int WINAPI GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int count) {
  type &= ~LOCALE_NOUSEROVERRIDE;
  if (type != LOCALE_ICOUNTRY && type != LOCALE_IMEASURE) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  if (count < 0 || (count > 0 && !data)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool userDefault = locale == LOCALE_NEUTRAL || locale == LOCALE_USER_DEFAULT ||
                           locale == LOCALE_SYSTEM_DEFAULT || locale == LOCALE_CUSTOM_DEFAULT ||
                           locale == GetUserDefaultLCID();
  const auto setting = plat::Setting("LOCALE");
  const std::string name = !userDefault ? NameOfLcid(locale) : setting && !setting->empty() ? *setting : "";
  if (!userDefault && name.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The user's own locale without the setting: each category as glibc picks it from the
  // environment.
  Locale loc(name.empty() ? newlocale(kMask, "", nullptr) : Open(name));
  std::optional<std::string> answer = loc.get() ? Answer(loc.get(), type) : std::nullopt;
  if (!answer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string text = win::Widen(*answer);
  const int needed = static_cast<int>(text.size() + 1);
  if (count == 0) return needed;
  if (count < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(data, text.c_str(), needed * sizeof(WCHAR));
  return needed;
}

}  // extern "C"
