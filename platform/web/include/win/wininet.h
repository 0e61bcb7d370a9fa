// The URL cracker of the internet library: its record, flags and schemes. The library itself
// (wininet.dll) is a module of the system folder that callers load at run time and whose
// InternetCrackUrlW they resolve by name; the layer's own splitter behind it is plat/url.h.
#pragma once

#include <win/types.h>

#define ICU_ESCAPE 0x80000000u
#define ICU_DECODE 0x10000000u

#define INTERNET_SCHEME_UNKNOWN (-1)
#define INTERNET_SCHEME_FTP 1
#define INTERNET_SCHEME_HTTP 3
#define INTERNET_SCHEME_HTTPS 4
#define INTERNET_SCHEME_FILE 5

#define INTERNET_MAX_HOST_NAME_LENGTH 256

#define ERROR_INTERNET_INVALID_URL 12005L
#define ERROR_INTERNET_UNRECOGNIZED_SCHEME 12006L

using INTERNET_PORT = WORD;
using INTERNET_SCHEME = int;

// Each component is asked for by a non-zero length: with a buffer, it is copied there (decoded
// under ICU_DECODE) and the length becomes the characters copied; without one, the pointer is
// set into the URL and the length to the component's. nScheme and nPort are always set.
struct URL_COMPONENTSW {
  DWORD dwStructSize;
  LPWSTR lpszScheme;
  DWORD dwSchemeLength;
  INTERNET_SCHEME nScheme;
  LPWSTR lpszHostName;
  DWORD dwHostNameLength;
  INTERNET_PORT nPort;
  LPWSTR lpszUserName;
  DWORD dwUserNameLength;
  LPWSTR lpszPassword;
  DWORD dwPasswordLength;
  LPWSTR lpszUrlPath;
  DWORD dwUrlPathLength;
  LPWSTR lpszExtraInfo;
  DWORD dwExtraInfoLength;
};
static_assert(sizeof(URL_COMPONENTSW) == 60 && offsetof(URL_COMPONENTSW, nPort) == 24 &&
              offsetof(URL_COMPONENTSW, lpszUserName) == 28 && offsetof(URL_COMPONENTSW, dwExtraInfoLength) == 56);

// InternetCrackUrlW as callers resolve it from wininet.dll.
using InternetCrackUrlWFn = BOOL(WINAPI*)(LPCWSTR url, DWORD urlLength, DWORD flags, URL_COMPONENTSW* parts);
