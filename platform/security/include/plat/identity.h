// The layer's identity service: which user the calling process and thread run as, the stable SID
// text of a Unix user, and logon tokens for hosts that act for another user.
#pragma once

#include <win/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace plat {

struct UserIdentity {
  uint32_t uid = 0;
  std::u16string name;
};

// The process's own user (the effective uid).
PLATAPI UserIdentity ProcessUser();
// The user the calling thread runs as: the impersonated user, else the process's user.
PLATAPI UserIdentity ThreadUser();
// The identity of a Unix user (its name from the user database, else "user<uid>").
PLATAPI UserIdentity IdentityOfUid(uint32_t uid);

// SID text of a Unix user: S-1-5-21-<the machine's fixed domain>-<uid>.
PLATAPI std::u16string SidTextOfUid(uint32_t uid);
// True when the text is a well-formed SID text ("S-1-" and decimal parts, at most 15
// sub-authorities, each fitting 32 bits), so it can safely name a hive.
PLATAPI bool IsSidText(std::u16string_view text);
// The SID's text in a LocalAlloc'd block (ConvertSidToStringSidW's body), for the system-folder
// library that serves the same call.
PLATAPI BOOL SidToStringSid(void* sid, char16_t** text);
// The domain name accounts are qualified with (setting DOMAIN, else the host name in capitals).
PLATAPI std::u16string DomainName();

// A logon token for a Unix user with full access, as a host hands one to the code it runs on
// behalf of that user. Close it with CloseHandle.
PLATAPI HANDLE CreateUserToken(uint32_t uid);

}  // namespace plat
