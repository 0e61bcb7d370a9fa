// The Base64 conversions of the cryptography library as callers use them. The library itself
// (Crypt32.dll) is a module of the system folder that callers load at run time and whose
// functions they resolve by name; the layer's codec behind it is plat/base64.h.
#pragma once

#include <win/types.h>

// Base64 without header lines: the encoder breaks the text into lines of 64 characters, each
// ended by CR LF (the last one too); the decoder takes CR and LF anywhere and refuses any
// other character outside the alphabet and its padding.
#define CRYPT_STRING_BASE64 0x00000001u
// Encoder only: no line breaks at all.
#define CRYPT_STRING_NOCRLF 0x40000000u

// Two-call pattern: without an output buffer, *size receives the room needed (the encoder
// counts the terminating NUL); with one too small, the call fails with ERROR_MORE_DATA and writes
// nothing; on success *size is what was written (the encoder not counting the NUL). Text outside
// the alphabet fails with ERROR_INVALID_DATA, unknown flags with ERROR_INVALID_PARAMETER.
using CryptBinaryToStringAFn = BOOL(WINAPI*)(const BYTE* binary, DWORD binaryBytes, DWORD flags, LPSTR text,
                                             DWORD* textChars);
// A length of 0 means the text ends at its NUL. *skip (when given) receives 0 and *usedFlags
// CRYPT_STRING_BASE64.
using CryptStringToBinaryAFn = BOOL(WINAPI*)(LPCSTR text, DWORD textChars, DWORD flags, BYTE* binary,
                                             DWORD* binaryBytes, DWORD* skip, DWORD* usedFlags);
