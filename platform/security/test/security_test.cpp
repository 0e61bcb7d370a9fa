// Identity: SID texts, tokens of the process and of impersonating threads, user and account
// names, with the Win32 results callers rely on.
#include <plat/identity.h>
#include <plat/security_testing.h>
#include <plat/testing.h>
#include <win/error.h>
#include <win/memory.h>
#include <win/security.h>
#include <win/sync.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const std::u16string kDomainPrefix = u"S-1-5-21-2184215101-1785440226-3947160207-";

// The SID text of a token, read the way callers do: size call, then the call, then the text.
std::u16string TokenSidText(HANDLE token) {
  DWORD needed = 0;
  SetLastError(0);
  EXPECT_FALSE(GetTokenInformation(token, TokenUser, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  std::vector<BYTE> buf(needed);
  if (!GetTokenInformation(token, TokenUser, buf.data(), needed, &needed)) return u"<failed>";
  auto* user = reinterpret_cast<TOKEN_USER*>(buf.data());
  LPWSTR text = nullptr;
  if (!ConvertSidToStringSidW(user->User.Sid, &text)) return u"<failed>";
  std::u16string out(text);
  LocalFree(text);
  return out;
}

TEST(Sid, UidMapsToAStableText) {
  EXPECT_EQ(plat::SidTextOfUid(1000), kDomainPrefix + u"1000");
  EXPECT_EQ(plat::SidTextOfUid(0), kDomainPrefix + u"0");
  EXPECT_EQ(plat::SidTextOfUid(4294967295u), kDomainPrefix + u"4294967295");
}

TEST(Sid, TextOfHandMadeSids) {
  struct Case {
    std::vector<BYTE> bytes;
    const char16_t* text;
  } cases[] = {
      {{1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0}, u"S-1-5-18"},
      {{1, 0, 0, 0, 0, 0, 0, 1}, u"S-1-1"},
      {{1, 1, 0, 0x12, 0, 0, 0, 5, 1, 0, 0, 0}, u"S-1-0x001200000005-1"},
      {{1, 2, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0},
       u"S-1-4294967295-4294967295-0"},
  };
  for (const auto& c : cases) {
    LPWSTR text = nullptr;
    ASSERT_TRUE(ConvertSidToStringSidW(const_cast<BYTE*>(c.bytes.data()), &text));
    EXPECT_EQ(std::u16string(text), c.text);
    EXPECT_EQ(GetLengthSid(const_cast<BYTE*>(c.bytes.data())), c.bytes.size());
    LocalFree(text);
  }
  BYTE badRevision[12] = {2, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0};
  BYTE tooMany[8] = {1, 16, 0, 0, 0, 0, 0, 5};
  for (BYTE* bad : {badRevision, tooMany}) {
    LPWSTR text = reinterpret_cast<LPWSTR>(1);
    EXPECT_FALSE(ConvertSidToStringSidW(bad, &text));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SID));
    EXPECT_EQ(text, nullptr);
  }
}

TEST(Sid, OnlyWellFormedTextsNameAHive) {
  struct Case {
    const char16_t* text;
    bool ok;
  } cases[] = {
      {u"S-1-5-21-1-2-3-1000", true},   {u"S-1-5", true},
      {u"S-1-5-", false},               {u"S-1--5", false},
      {u"s-1-5-18", false},             {u"S-2-5-18", false},
      {u"S-1-5-18/../x", false},        {u"S-1-5-4294967296", false},
      {u"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15", true},
      {u"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16", false},
      {u"", false},                     {u".DEFAULT", false},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::IsSidText(c.text), c.ok) << win::Utf16ToUtf8(c.text);
}

TEST(Token, ProcessTokenNamesTheProcessUser) {
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  EXPECT_EQ(TokenSidText(token), plat::SidTextOfUid(static_cast<uint32_t>(geteuid())));
  EXPECT_TRUE(CloseHandle(token));
  DWORD needed = 0;
  EXPECT_FALSE(GetTokenInformation(token, TokenUser, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Token, ThreadWithoutImpersonationHasNoToken) {
  HANDLE token = reinterpret_cast<HANDLE>(1);
  EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &token));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_TOKEN));
  EXPECT_EQ(token, nullptr);
  EXPECT_FALSE(OpenThreadToken(reinterpret_cast<HANDLE>(0x1234), TOKEN_QUERY, FALSE, &token));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Token, ImpersonationIsPerThreadAndScoped) {
  {
    plat::testing::ScopedImpersonation as(4242, u"alice");
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &token));
    EXPECT_EQ(TokenSidText(token), kDomainPrefix + u"4242");
    CloseHandle(token);
    char16_t name[16];
    DWORD size = 16;
    ASSERT_TRUE(GetUserNameW(name, &size));
    EXPECT_EQ(std::u16string(name), u"alice");
    EXPECT_EQ(size, 6u);

    bool otherHasToken = true;
    std::thread([&] {
      HANDLE t = nullptr;
      otherHasToken = OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &t) != FALSE;
    }).join();
    EXPECT_FALSE(otherHasToken);
  }
  HANDLE token = nullptr;
  EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &token));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_TOKEN));
}

TEST(Token, HostTokenImpersonatesUntilRevert) {
  HANDLE logon = plat::CreateUserToken(31337);
  ASSERT_NE(logon, nullptr);
  ASSERT_TRUE(ImpersonateLoggedOnUser(logon));
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token));
  EXPECT_EQ(TokenSidText(token), kDomainPrefix + u"31337");
  CloseHandle(token);
  EXPECT_EQ(plat::ThreadUser().uid, 31337u);
  EXPECT_TRUE(RevertToSelf());
  EXPECT_EQ(plat::ThreadUser().uid, static_cast<uint32_t>(geteuid()));
  CloseHandle(logon);
  // "No token" (-1), a closed token and a token without the rights are refused.
  EXPECT_FALSE(ImpersonateLoggedOnUser(INVALID_HANDLE_VALUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(ImpersonateLoggedOnUser(logon));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  HANDLE weak = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &weak));
  EXPECT_FALSE(ImpersonateLoggedOnUser(weak));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(weak);
}

TEST(Token, QueryNeedsTheQueryRight) {
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_IMPERSONATE, &token));
  DWORD needed = 0;
  EXPECT_FALSE(GetTokenInformation(token, TokenUser, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(token);
}

TEST(Account, UserNameTwoCallPattern) {
  const std::u16string expected = plat::ProcessUser().name;
  DWORD size = 0;
  EXPECT_FALSE(GetUserNameW(nullptr, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(size, expected.size() + 1);
  std::vector<char16_t> name(size);
  ASSERT_TRUE(GetUserNameW(name.data(), &size));
  EXPECT_EQ(std::u16string(name.data()), expected);
  EXPECT_FALSE(GetUserNameW(name.data(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(Account, LookupByPlainAndQualifiedName) {
  plat::testing::ScopedSetting domain("DOMAIN", "PRINTHOST");
  struct Case {
    const char16_t* account;
    bool found;
  } cases[] = {
      {u"root", true}, {u"PRINTHOST\\root", true}, {u"printhost\\root", true},
      {u"OTHER\\root", false}, {u"no-such-user-here", false}, {u"", false},
  };
  for (const auto& c : cases) {
    DWORD sidSize = 0, domainSize = 0;
    SID_NAME_USE use{};
    BOOL ok = LookupAccountNameW(u"PRINTHOST", c.account, nullptr, &sidSize, nullptr, &domainSize, &use);
    EXPECT_FALSE(ok);
    if (!c.found) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NONE_MAPPED)) << win::Utf16ToUtf8(c.account);
      continue;
    }
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(domainSize, 10u);
    std::vector<BYTE> sid(sidSize);
    std::vector<char16_t> dom(domainSize);
    ASSERT_TRUE(LookupAccountNameW(nullptr, c.account, sid.data(), &sidSize, dom.data(), &domainSize, &use));
    EXPECT_EQ(std::u16string(dom.data()), u"PRINTHOST");
    EXPECT_EQ(domainSize, 9u);
    EXPECT_EQ(use, SidTypeUser);
    LPWSTR text = nullptr;
    ASSERT_TRUE(ConvertSidToStringSidW(sid.data(), &text));
    EXPECT_EQ(std::u16string(text), kDomainPrefix + u"0");
    LocalFree(text);
  }
}

}  // namespace
