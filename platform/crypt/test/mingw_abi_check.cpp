// Compiled with the mingw-w64 i686 compiler only (-fsyntax-only): our Base64 flags agree with the
// cryptography library's header.
#include <windows.h>
#include <wincrypt.h>

static_assert(CRYPT_STRING_BASE64 == 0x00000001, "CRYPT_STRING_BASE64");
static_assert(CRYPT_STRING_NOCRLF == 0x40000000, "CRYPT_STRING_NOCRLF");
static_assert(sizeof(&CryptBinaryToStringA) == 4 && sizeof(&CryptStringToBinaryA) == 4, "entry points");
