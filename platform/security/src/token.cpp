// Access tokens and per-thread impersonation.
//
// A token handle names a user and carries the access it was opened with. A thread impersonates
// by holding the identity of a token in thread-local state; OpenThreadToken hands out a new
// handle to that identity, and without impersonation the thread has no token (ERROR_NO_TOKEN),
// which is how callers tell "act for the process's user" from "act for someone else".
#include "sid_bytes.h"

#include <plat/handles.h>
#include <plat/identity.h>
#include <plat/security_testing.h>
#include <win/error.h>

#include <cstring>
#include <optional>

namespace {

const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));
const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));

struct Token : plat::KernelObject {
  Token(plat::UserIdentity who, DWORD granted) : user(std::move(who)), access(granted) {}
  int Kind() const override { return plat::kKindToken; }
  plat::UserIdentity user;
  DWORD access;
};

thread_local std::optional<plat::UserIdentity> t_impersonating;

BOOL HandOut(plat::UserIdentity user, DWORD access, HANDLE* token) {
  *token = plat::RegisterHandle(std::make_shared<Token>(std::move(user), access));
  if (!*token) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

namespace plat {

UserIdentity ThreadUser() { return t_impersonating ? *t_impersonating : ProcessUser(); }

HANDLE CreateUserToken(uint32_t uid) {
  HANDLE h = nullptr;
  HandOut(IdentityOfUid(uid), TOKEN_ALL_ACCESS, &h);
  return h;
}

namespace testing {
ScopedImpersonation::ScopedImpersonation(uint32_t uid, std::u16string name) {
  had_ = t_impersonating.has_value();
  if (had_) previous_ = *t_impersonating;
  UserIdentity who = IdentityOfUid(uid);
  if (!name.empty()) who.name = std::move(name);
  t_impersonating = std::move(who);
}

ScopedImpersonation::~ScopedImpersonation() {
  if (had_)
    t_impersonating = previous_;
  else
    t_impersonating.reset();
}
}  // namespace testing

}  // namespace plat

extern "C" {

HANDLE WINAPI GetCurrentProcess() { return kCurrentProcess; }
HANDLE WINAPI GetCurrentThread() { return kCurrentThread; }

BOOL WINAPI OpenProcessToken(HANDLE process, DWORD access, HANDLE* token) {
  if (!token) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *token = nullptr;
  if (process != kCurrentProcess) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return HandOut(plat::ProcessUser(), access, token);
}

BOOL WINAPI OpenThreadToken(HANDLE thread, DWORD access, BOOL, HANDLE* token) {
  if (!token) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *token = nullptr;
  if (thread != kCurrentThread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!t_impersonating) {
    SetLastError(ERROR_NO_TOKEN);
    return FALSE;
  }
  return HandOut(*t_impersonating, access, token);
}

BOOL WINAPI GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS infoClass, LPVOID info,
                                DWORD length, PDWORD returnLength) {
  auto t = plat::Lookup<Token>(token, plat::kKindToken);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!returnLength) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!(t->access & TOKEN_QUERY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (infoClass != TokenUser) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<BYTE> sid = plat::detail::SidOfUid(t->user.uid);
  const DWORD needed = static_cast<DWORD>(sizeof(TOKEN_USER) + sid.size());
  *returnLength = needed;
  if (!info || length < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  auto* out = static_cast<BYTE*>(info);
  std::memcpy(out + sizeof(TOKEN_USER), sid.data(), sid.size());
  TOKEN_USER head{{out + sizeof(TOKEN_USER), 0}};
  std::memcpy(out, &head, sizeof head);
  return TRUE;
}

BOOL WINAPI ImpersonateLoggedOnUser(HANDLE token) {
  auto t = plat::Lookup<Token>(token, plat::kKindToken);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if ((t->access & (TOKEN_IMPERSONATE | TOKEN_QUERY)) != (TOKEN_IMPERSONATE | TOKEN_QUERY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  t_impersonating = t->user;
  return TRUE;
}

BOOL WINAPI RevertToSelf() {
  t_impersonating.reset();
  return TRUE;
}

}  // extern "C"
