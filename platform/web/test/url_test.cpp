// The URL cracker: components, percent decoding, default ports and the buffer rules.
#include <plat/url.h>

#include <cstddef>
#include <win/error.h>

#include <gtest/gtest.h>

#include <string>

namespace {

#define VLDR_ABI(expr, value) static_assert((expr) == (value), #expr);
#include "win_abi.inc"
#undef VLDR_ABI

struct Cracked {
  BOOL ok;
  std::u16string scheme, host, user, password, path, extra;
  int nScheme;
  WORD port;
};

Cracked Crack(const char16_t* url, DWORD flags) {
  char16_t scheme[16], host[64], user[32], password[32], path[64], extra[64];
  URL_COMPONENTSW c{};
  c.dwStructSize = sizeof c;
  c.lpszScheme = scheme, c.dwSchemeLength = 16;
  c.lpszHostName = host, c.dwHostNameLength = 64;
  c.lpszUserName = user, c.dwUserNameLength = 32;
  c.lpszPassword = password, c.dwPasswordLength = 32;
  c.lpszUrlPath = path, c.dwUrlPathLength = 64;
  c.lpszExtraInfo = extra, c.dwExtraInfoLength = 64;
  Cracked r{};
  r.ok = plat::CrackUrl(url, 0, flags, &c);
  if (r.ok) r = {TRUE, scheme, host, user, password, path, extra, c.nScheme, c.nPort};
  return r;
}

TEST(CrackUrl, SplitsEveryComponent) {
  struct Case {
    const char16_t* url;
    DWORD flags;
    Cracked expected;
  } cases[] = {
      {u"http://10.1.2.3/ipp/print", 0, {TRUE, u"http", u"10.1.2.3", u"", u"", u"/ipp/print", u"", INTERNET_SCHEME_HTTP, 80}},
      {u"https://[fe80::1]:8443/a?b=1#c", 0,
       {TRUE, u"https", u"[fe80::1]", u"", u"", u"/a", u"?b=1#c", INTERNET_SCHEME_HTTPS, 8443}},
      {u"http://user:p%40ss@printer.example:631", ICU_DECODE,
       {TRUE, u"http", u"printer.example", u"user", u"p@ss", u"", u"", INTERNET_SCHEME_HTTP, 631}},
      {u"http://a@b@host/x", 0, {TRUE, u"http", u"host", u"a@b", u"", u"/x", u"", INTERNET_SCHEME_HTTP, 80}},
      {u"http://%31%30.0.0.1/%7e", ICU_DECODE, {TRUE, u"http", u"10.0.0.1", u"", u"", u"/~", u"", INTERNET_SCHEME_HTTP, 80}},
      {u"http://%31%30.0.0.1/", 0, {TRUE, u"http", u"%31%30.0.0.1", u"", u"", u"/", u"", INTERNET_SCHEME_HTTP, 80}},
      {u"soap.udp://239.255.255.250:3702", 0, {TRUE, u"soap.udp", u"239.255.255.250", u"", u"", u"", u"", INTERNET_SCHEME_UNKNOWN, 3702}},
  };
  for (const auto& c : cases) {
    const Cracked r = Crack(c.url, c.flags);
    ASSERT_TRUE(r.ok) << std::string(c.url, c.url + std::char_traits<char16_t>::length(c.url));
    EXPECT_EQ(r.scheme, c.expected.scheme);
    EXPECT_EQ(r.host, c.expected.host);
    EXPECT_EQ(r.user, c.expected.user);
    EXPECT_EQ(r.password, c.expected.password);
    EXPECT_EQ(r.path, c.expected.path);
    EXPECT_EQ(r.extra, c.expected.extra);
    EXPECT_EQ(r.nScheme, c.expected.nScheme);
    EXPECT_EQ(r.port, c.expected.port);
  }
}

TEST(CrackUrl, RefusesWhatIsNoUrl) {
  struct Case {
    const char16_t* url;
    DWORD error;
  } cases[] = {
      {u"10.1.2.3", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
      {u"http://[fe80::1/x", ERROR_INTERNET_INVALID_URL},
      {u"http://host:99999/", ERROR_INTERNET_INVALID_URL},
      {u"http://host:8o/", ERROR_INTERNET_INVALID_URL},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(Crack(c.url, 0).ok);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

// Pointers into the URL when no buffer is given; a short buffer gets the size needed.
TEST(CrackUrl, PointsIntoTheUrlOrAsksForRoom) {
  const char16_t* url = u"http://printer.example:80/ipp";
  URL_COMPONENTSW c{};
  c.dwStructSize = sizeof c;
  c.dwHostNameLength = 1;
  c.dwUrlPathLength = 1;
  ASSERT_TRUE(plat::CrackUrl(url, 0, 0, &c));
  EXPECT_EQ(c.lpszHostName, url + 7);
  EXPECT_EQ(c.dwHostNameLength, 15u);
  EXPECT_EQ(std::u16string(c.lpszUrlPath, c.dwUrlPathLength), u"/ipp");
  EXPECT_EQ(c.lpszScheme, nullptr);  // not asked for

  char16_t small[4];
  URL_COMPONENTSW d{};
  d.dwStructSize = sizeof d;
  d.lpszHostName = small;
  d.dwHostNameLength = 4;
  SetLastError(0);
  EXPECT_FALSE(plat::CrackUrl(url, 0, 0, &d));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(d.dwHostNameLength, 16u);
  d.dwStructSize = 0;
  EXPECT_FALSE(plat::CrackUrl(url, 0, 0, &d));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
