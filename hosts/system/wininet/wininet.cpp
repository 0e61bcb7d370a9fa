// wininet.dll: InternetCrackUrlW over the layer's URL splitter.
#include <plat/url.h>
#include <win/wininet.h>

extern "C" VLDR_EXPORT BOOL WINAPI InternetCrackUrlW(LPCWSTR url, DWORD urlLength, DWORD flags, URL_COMPONENTSW* parts) {
  return plat::CrackUrl(url, urlLength, flags, parts);
}

static_assert(sizeof(InternetCrackUrlWFn) == sizeof(&InternetCrackUrlW));
