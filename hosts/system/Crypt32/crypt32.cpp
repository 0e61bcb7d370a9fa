// Crypt32.dll: the Base64 conversions over the layer's codec.
#include <plat/base64.h>
#include <win/wincrypt.h>

extern "C" VLDR_EXPORT BOOL WINAPI CryptBinaryToStringA(const BYTE* binary, DWORD binaryBytes, DWORD flags, LPSTR text,
                                                        DWORD* textChars) {
  return plat::crypt::BinaryToString(binary, binaryBytes, flags, text, textChars);
}

extern "C" VLDR_EXPORT BOOL WINAPI CryptStringToBinaryA(LPCSTR text, DWORD textChars, DWORD flags, BYTE* binary,
                                                        DWORD* binaryBytes, DWORD* skip, DWORD* usedFlags) {
  return plat::crypt::StringToBinary(text, textChars, flags, binary, binaryBytes, skip, usedFlags);
}

static_assert(sizeof(CryptBinaryToStringAFn) == sizeof(&CryptBinaryToStringA));
static_assert(sizeof(CryptStringToBinaryAFn) == sizeof(&CryptStringToBinaryA));
