// HostFromUrl: the cracker of wininet.dll, else the library's own reading of the URL.
//
// The own reading takes the text after the first "//" up to the next "/" and gives its host by
// the authority rules (user information dropped up to the last "@", the port cut, the brackets
// of an IPv6 literal stripped), with percent escapes of ASCII characters decoded as the cracker
// does under ICU_DECODE, so both roads give one host for one URL.
#include "host_from_url.h"

#include "address_text.h"
#include "../system_module.h"

#include <win/text.h>
#include <win/wininet.h>

#include <algorithm>
#include <string>

namespace {

constexpr DWORD kCrackedHostChars = 260;

int Hex(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

std::u16string DecodeAsciiEscapes(std::u16string_view s) {
  std::u16string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'%' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
      const int v = Hex(s[i + 1]) * 16 + Hex(s[i + 2]);
      if (v > 0 && v < 0x80) {
        out.push_back(static_cast<char16_t>(v));
        i += 2;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

std::u16string CrackedHost(const char16_t* url) {
  SystemModule wininet(u"wininet.dll");
  auto crack = wininet.Get<InternetCrackUrlWFn>("InternetCrackUrlW");
  if (!crack) return {};
  char16_t host[kCrackedHostChars] = {};
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host;
  parts.dwHostNameLength = kCrackedHostChars;
  if (!crack(url, 0, ICU_DECODE, &parts)) return {};
  // A bracketed IPv6 literal is handed on bare, as the own reading gives it.
  return Addr_HostOfAuthority(std::u16string_view(host, win::StrLenBounded(host, kCrackedHostChars)));
}

std::u16string OwnHost(std::u16string_view url) {
  const size_t slashes = url.find(u"//");
  if (slashes == std::u16string_view::npos) return {};
  url.remove_prefix(slashes + 2);
  return Addr_HostOfAuthority(DecodeAsciiEscapes(url.substr(0, url.find(u'/'))));
}

}  // namespace

bool HostFromUrl(const char16_t* url, char16_t* buffer, DWORD size) {
  if (!url || !buffer || size == 0) return false;
  std::u16string host = CrackedHost(url);
  if (host.empty()) host = OwnHost(url);
  if (host.empty()) return false;
  host.resize(std::min<size_t>(host.size(), size - 1));
  win::StrCopy(buffer, size, host.c_str());
  return true;
}
