// The layer's RFC 4648 Base64 codec behind Crypt32.dll's CryptBinaryToStringA and
// CryptStringToBinaryA (their rules: win/wincrypt.h).
#pragma once

#include <win/wincrypt.h>

#include <string>
#include <string_view>

namespace plat::crypt {
PLATAPI BOOL BinaryToString(const BYTE* binary, DWORD binaryBytes, DWORD flags, LPSTR text, DWORD* textChars);
PLATAPI BOOL StringToBinary(LPCSTR text, DWORD textChars, DWORD flags, BYTE* binary, DWORD* binaryBytes, DWORD* skip,
                            DWORD* usedFlags);

// The codec itself: the text of `data` (lines of 64 characters ended by CR LF when `lineBreaks`),
// and the bytes of a text (CR and LF ignored); false for a text outside the alphabet, with
// misplaced or missing padding, or with non-zero bits after the last byte.
PLATAPI std::string Base64Encode(std::string_view data, bool lineBreaks);
PLATAPI bool Base64Decode(std::string_view text, std::string* data);
}  // namespace plat::crypt
