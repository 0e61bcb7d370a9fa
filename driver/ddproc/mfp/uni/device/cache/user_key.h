// The per-user registry key of the calling thread's user, and of a named account. A thread that
// runs with a token (impersonating a user) reaches that user's hive as HKEY_USERS\<SID text>;
// a thread without one, or whose SID text cannot be had, uses HKEY_CURRENT_USER. Keys are
// opened, or with the create flag created, with KEY_ALL_ACCESS. Results are Win32 codes.
#pragma once

#include <win/registry.h>
#include <win/types.h>

// `subKey` may be null or empty (the hive's root for the user). A null `key` gives
// ERROR_INVALID_PARAMETER.
LSTATUS Reg_OpenUserKey(BOOL create, LPCWSTR subKey, HKEY* key);
// The hive of the account `user` (qualified: "domain\user") looked up on `domain`, then
// `subKey` in it. Empty or null names give ERROR_INVALID_PARAMETER.
LSTATUS Reg_OpenAccountKey(LPCWSTR user, LPCWSTR domain, BOOL create, LPCWSTR subKey, HKEY* key, BOOL qualified);
// The plain user name first, then the qualified form.
LSTATUS Reg_OpenAccountKeyAnyForm(LPCWSTR user, LPCWSTR domain, BOOL create, LPCWSTR subKey, HKEY* key);
