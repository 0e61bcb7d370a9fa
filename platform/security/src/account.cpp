// Account names: the process's user, the names of Unix users, GetUserNameW and
// LookupAccountNameW over the Unix user database.
#include "sid_bytes.h"

#include <plat/identity.h>
#include <plat/settings.h>
#include <win/error.h>
#include <win/text.h>

#include <cstring>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kMaxAccountName = 256;

std::optional<plat::UserIdentity> FromPasswd(const char* name, uint32_t uid, bool byName) {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buf(16384);
  int rc = byName ? getpwnam_r(name, &entry, buf.data(), buf.size(), &found)
                  : getpwuid_r(uid, &entry, buf.data(), buf.size(), &found);
  if (rc != 0 || !found) return std::nullopt;
  return plat::UserIdentity{static_cast<uint32_t>(found->pw_uid), win::Utf8ToUtf16(found->pw_name)};
}

// Copies text and its terminator when the capacity (characters) allows; the two-call pattern.
BOOL CopyOut(const std::u16string& text, LPWSTR buffer, LPDWORD size) {
  const DWORD needed = static_cast<DWORD>(text.size() + 1);
  if (!buffer || *size < needed) {
    *size = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, text.c_str(), needed * sizeof(WCHAR));
  *size = needed;
  return TRUE;
}

}  // namespace

namespace plat {

UserIdentity IdentityOfUid(uint32_t uid) {
  if (auto who = FromPasswd(nullptr, uid, false)) return *who;
  return UserIdentity{uid, win::Widen("user" + std::to_string(uid))};
}

UserIdentity ProcessUser() { return IdentityOfUid(static_cast<uint32_t>(geteuid())); }

std::u16string DomainName() {
  if (auto d = Setting("DOMAIN"); d && !d->empty()) return win::Utf8ToUtf16(*d);
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0 || !host[0]) return u"WORKGROUP";
  std::string h(host);
  if (auto dot = h.find('.'); dot != std::string::npos) h.resize(dot);
  for (char& c : h)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return win::Utf8ToUtf16(h);
}

}  // namespace plat

extern "C" {

BOOL WINAPI GetUserNameW(LPWSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return CopyOut(plat::ThreadUser().name, buffer, size);
}

BOOL WINAPI LookupAccountNameW(LPCWSTR, LPCWSTR accountName, PSID sid, LPDWORD sidSize,
                               LPWSTR domainName, LPDWORD domainSize, PSID_NAME_USE use) {
  if (!accountName || !sidSize || !domainSize) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string account(accountName, win::StrLenBounded(accountName, kMaxAccountName + 1));
  const std::u16string domain = plat::DomainName();
  if (auto slash = account.find(u'\\'); slash != std::u16string::npos) {
    if (!win::StrEqualNoCase(account.substr(0, slash).c_str(), domain.c_str())) {
      SetLastError(ERROR_NONE_MAPPED);
      return FALSE;
    }
    account.erase(0, slash + 1);
  }
  if (account.empty() || account.size() > kMaxAccountName) {
    SetLastError(ERROR_NONE_MAPPED);
    return FALSE;
  }
  auto who = FromPasswd(win::Utf16ToUtf8(account).c_str(), 0, true);
  if (!who) {
    SetLastError(ERROR_NONE_MAPPED);
    return FALSE;
  }
  std::vector<BYTE> bytes = plat::detail::SidOfUid(who->uid);
  const DWORD sidNeeded = static_cast<DWORD>(bytes.size());
  const DWORD domainNeeded = static_cast<DWORD>(domain.size() + 1);
  if (!sid || *sidSize < sidNeeded || !domainName || *domainSize < domainNeeded) {
    *sidSize = sidNeeded;
    *domainSize = domainNeeded;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(sid, bytes.data(), bytes.size());
  *sidSize = sidNeeded;
  std::memcpy(domainName, domain.c_str(), domainNeeded * sizeof(WCHAR));
  *domainSize = domainNeeded - 1;
  if (use) *use = SidTypeUser;
  return TRUE;
}

}  // extern "C"
