// The layer's URL splitter: "scheme://[user[:password]@]host[:port][/path][?query|#fragment]",
// the host a name, an IPv4 address or a bracketed IPv6 literal. CrackUrl has the contract of
// InternetCrackUrlW (win/wininet.h) and is what the wininet.dll stand-in answers with.
#pragma once

#include <win/wininet.h>

#include <string>

namespace plat {

struct UrlParts {
  std::u16string scheme, user, password, host, path, extra;
  size_t schemeAt = 0, userAt = 0, passwordAt = 0, hostAt = 0, pathAt = 0, extraAt = 0;  // offsets in the URL
  bool hasPort = false;
  WORD port = 0;
};

// False for a text that has no "scheme:" or "scheme://", a bad port or an unclosed "[".
PLATAPI bool SplitUrl(std::u16string_view url, UrlParts* parts);
// Percent escapes (%XX, as UTF-8) replaced by the characters they stand for.
PLATAPI std::u16string DecodeUrlText(std::u16string_view text);
// InternetCrackUrlW: a length of 0 means a NUL-terminated URL. Failures: ERROR_INVALID_PARAMETER,
// ERROR_INTERNET_UNRECOGNIZED_SCHEME, ERROR_INTERNET_INVALID_URL, ERROR_INSUFFICIENT_BUFFER (the
// length then holds the size needed, terminator included).
PLATAPI BOOL WINAPI CrackUrl(LPCWSTR url, DWORD urlLength, DWORD flags, URL_COMPONENTSW* parts);

}  // namespace plat
