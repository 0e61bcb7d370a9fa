// The text of a user's SID ("S-1-5-21-…"), as the per-user registry hive is named: from
// ConvertSidToStringSidW of the system folder's ADVAPI32.DLL, or, when that library or call is
// not there or fails, formatted here from the SID's bytes.
#pragma once

#include <win/types.h>

// Texts of a buffer of `*count` characters: the text and its terminator when they fit
// (*count = the text's length), else ERROR_INSUFFICIENT_BUFFER with *count = the characters
// needed with the terminator. A null count gives ERROR_INVALID_PARAMETER, a malformed SID
// (revision not 1, more than 15 sub-authorities, or more than `sidBytes`) ERROR_INVALID_SID.
DWORD Sid_FormatText(const BYTE* sid, DWORD sidBytes, WCHAR* buffer, DWORD* count);
DWORD Sid_ToText(const BYTE* sid, DWORD sidBytes, WCHAR* buffer, DWORD* count);
// The SID text of the token's user (TOKEN_QUERY needed).
DWORD Sid_TextFromToken(HANDLE token, WCHAR* buffer, DWORD* count);
