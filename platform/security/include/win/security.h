// Security identifiers, access tokens, impersonation and account names.
//
// A user is identified by a SID whose text is stable for a Unix user: the machine's fixed domain
// part followed by the uid as the relative id (S-1-5-21-<domain>-<uid>). A thread runs as the
// process's user unless it impersonates another user through a token (a host hands one in, or a
// test makes one); the registry then reaches that user's hive under HKEY_USERS\<SID>.
#pragma once

#include <win/types.h>

#ifndef ERROR_NO_TOKEN
#define ERROR_NO_TOKEN 1008L
#endif
#define ERROR_NONE_MAPPED 1332L
#define ERROR_INVALID_SID 1337L

using ACCESS_MASK = DWORD;
using PSID = void*;

#define TOKEN_ASSIGN_PRIMARY 0x0001u
#define TOKEN_DUPLICATE 0x0002u
#define TOKEN_IMPERSONATE 0x0004u
#define TOKEN_QUERY 0x0008u
#define TOKEN_QUERY_SOURCE 0x0010u
#define TOKEN_ADJUST_PRIVILEGES 0x0020u
#define TOKEN_ADJUST_GROUPS 0x0040u
#define TOKEN_ADJUST_DEFAULT 0x0080u
#define TOKEN_ADJUST_SESSIONID 0x0100u
#define TOKEN_READ 0x00020008u
#define TOKEN_ALL_ACCESS 0x000F01FFu

#define SID_REVISION 1
#define SID_MAX_SUB_AUTHORITIES 15
#define SECURITY_MAX_SID_SIZE 68

struct SID_IDENTIFIER_AUTHORITY {
  BYTE Value[6];
};

// The head of a SID; SubAuthorityCount DWORDs follow from SubAuthority.
struct SID {
  BYTE Revision;
  BYTE SubAuthorityCount;
  SID_IDENTIFIER_AUTHORITY IdentifierAuthority;
  DWORD SubAuthority[1];
};
static_assert(sizeof(SID) == 12 && offsetof(SID, SubAuthority) == 8);

struct SID_AND_ATTRIBUTES {
  PSID Sid;
  DWORD Attributes;
};
struct TOKEN_USER {
  SID_AND_ATTRIBUTES User;
};
static_assert(sizeof(TOKEN_USER) == 8);

enum TOKEN_INFORMATION_CLASS { TokenUser = 1 };

enum SID_NAME_USE { SidTypeUser = 1, SidTypeGroup, SidTypeDomain, SidTypeAlias,
                    SidTypeWellKnownGroup, SidTypeDeletedAccount, SidTypeInvalid,
                    SidTypeUnknown, SidTypeComputer, SidTypeLabel };
using PSID_NAME_USE = SID_NAME_USE*;

extern "C" {
// Pseudo handles of the calling process and thread (no reference; closing them does nothing).
PLATAPI HANDLE WINAPI GetCurrentProcess();
PLATAPI HANDLE WINAPI GetCurrentThread();

// The process's token, or the thread's impersonation token (ERROR_NO_TOKEN when the thread does
// not impersonate). Only the pseudo handles above are accepted as process and thread. Close the
// token with CloseHandle.
PLATAPI BOOL WINAPI OpenProcessToken(HANDLE process, DWORD access, HANDLE* token);
PLATAPI BOOL WINAPI OpenThreadToken(HANDLE thread, DWORD access, BOOL openAsSelf, HANDLE* token);
// TokenUser only; the two-call size pattern (ERROR_INSUFFICIENT_BUFFER and the needed size). The
// token needs TOKEN_QUERY.
PLATAPI BOOL WINAPI GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS infoClass,
                                        LPVOID info, DWORD length, PDWORD returnLength);
// Makes the calling thread run as the token's user until RevertToSelf (TOKEN_IMPERSONATE and
// TOKEN_QUERY needed).
PLATAPI BOOL WINAPI ImpersonateLoggedOnUser(HANDLE token);
PLATAPI BOOL WINAPI RevertToSelf();

PLATAPI BOOL WINAPI IsValidSid(PSID sid);
PLATAPI DWORD WINAPI GetLengthSid(PSID sid);
// The SID's text in a LocalAlloc'd block that the caller frees with LocalFree.
PLATAPI BOOL WINAPI ConvertSidToStringSidW(PSID sid, LPWSTR* text);

// Name of the thread's user (the impersonated user while impersonating); size in characters
// with the terminator, two-call pattern.
PLATAPI BOOL WINAPI GetUserNameW(LPWSTR buffer, LPDWORD size);
// A user account by name ("user" or "DOMAIN\user", DOMAIN being this machine's domain name):
// its SID and domain, two-call pattern on both buffers; unknown accounts give ERROR_NONE_MAPPED.
PLATAPI BOOL WINAPI LookupAccountNameW(LPCWSTR systemName, LPCWSTR accountName, PSID sid,
                                       LPDWORD sidSize, LPWSTR domainName, LPDWORD domainSize,
                                       PSID_NAME_USE use);
}
