// Per-user registry keys (user_key.h).
#include "cache/user_key.h"

#include "cache/sid_text.h"

#include <win/error.h>
#include <win/sync.h>
#include <win/security.h>

#include <string>
#include <vector>

namespace {

// Characters of a SID text: "S-1-" + a 14-character authority + 15 sub-authorities of 11.
constexpr DWORD kSidTextChars = 200;

LSTATUS OpenUnder(HKEY root, BOOL create, const std::u16string& path, HKEY* key) {
  if (create)
    return RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key, nullptr);
  return RegOpenKeyExW(root, path.c_str(), 0, KEY_ALL_ACCESS, key);
}

std::u16string UnderSid(const WCHAR* sid, LPCWSTR subKey) {
  std::u16string path(sid);
  if (subKey && *subKey) {
    path += u'\\';
    path += subKey;
  }
  return path;
}

bool Empty(LPCWSTR s) { return !s || !*s; }

}  // namespace

LSTATUS Reg_OpenUserKey(BOOL create, LPCWSTR subKey, HKEY* key) {
  if (!key) return ERROR_INVALID_PARAMETER;
  *key = nullptr;
  HANDLE token = nullptr;
  if (OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &token)) {
    WCHAR sid[kSidTextChars] = {};
    DWORD count = kSidTextChars;
    const DWORD got = Sid_TextFromToken(token, sid, &count);
    CloseHandle(token);
    if (got == ERROR_SUCCESS) return OpenUnder(HKEY_USERS, create, UnderSid(sid, subKey), key);
  }
  return OpenUnder(HKEY_CURRENT_USER, create, subKey ? subKey : u"", key);
}

LSTATUS Reg_OpenAccountKey(LPCWSTR user, LPCWSTR domain, BOOL create, LPCWSTR subKey, HKEY* key, BOOL qualified) {
  if (!key) return ERROR_INVALID_PARAMETER;
  *key = nullptr;
  if (Empty(user) || Empty(domain)) return ERROR_INVALID_PARAMETER;
  std::u16string account = qualified ? std::u16string(domain) + u'\\' + user : std::u16string(user);
  DWORD sidBytes = 0, domainChars = 0;
  SID_NAME_USE use{};
  if (LookupAccountNameW(domain, account.c_str(), nullptr, &sidBytes, nullptr, &domainChars, &use))
    return ERROR_INVALID_PARAMETER;
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return GetLastError();
  std::vector<BYTE> sid(sidBytes);
  std::vector<WCHAR> domainName(domainChars + 1);
  if (!LookupAccountNameW(domain, account.c_str(), sid.data(), &sidBytes, domainName.data(), &domainChars, &use))
    return GetLastError();
  WCHAR text[kSidTextChars] = {};
  DWORD count = kSidTextChars;
  if (const DWORD got = Sid_ToText(sid.data(), static_cast<DWORD>(sid.size()), text, &count)) return got;
  return OpenUnder(HKEY_USERS, create, UnderSid(text, subKey), key);
}

LSTATUS Reg_OpenAccountKeyAnyForm(LPCWSTR user, LPCWSTR domain, BOOL create, LPCWSTR subKey, HKEY* key) {
  const LSTATUS plain = Reg_OpenAccountKey(user, domain, create, subKey, key, FALSE);
  if (plain == ERROR_SUCCESS) return plain;
  return Reg_OpenAccountKey(user, domain, create, subKey, key, TRUE);
}
