// Addr_FromPortName (port_name_address.h). The host of a URL port name is taken by the same
// authority rules as a WSD location's: an address with its port number ("10.1.2.3:631") or with
// user information is of no use to any caller.
#include "port_name_address.h"

#include "address_text.h"
#include "../system_module.h"

#include <win/text.h>

#include <string>
#include <string_view>
#include <algorithm>

namespace {

constexpr char16_t kIppPath[] = u"/ipp";

bool StartsNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (win::ToLowerAscii(text[i]) != win::ToLowerAscii(prefix[i])) return false;
  return true;
}

// The host of an http(s) port name; empty when it is no such name or its path is not IPP's.
std::u16string UrlHost(std::u16string_view name) {
  for (std::u16string_view scheme : {std::u16string_view(u"http://"), std::u16string_view(u"https://")}) {
    if (!StartsNoCase(name, scheme)) continue;
    std::u16string_view rest = name.substr(scheme.size());
    const size_t slash = rest.find(u'/');
    if (slash != std::u16string_view::npos && !StartsNoCase(rest.substr(slash), kIppPath)) return {};
    return Addr_HostOfAuthority(rest.substr(0, slash));
  }
  return {};
}

}  // namespace

bool Addr_FromPortName(const char16_t* port, char* buffer, DWORD size, DWORD* needed) {
  if (!port) return false;
  const std::u16string_view name(port);
  const OsVersion os = Os_GetVersion();
  const bool nt4 = os.IsNt() && os.major == 4;
  if (!nt4) {
    const std::u16string host = UrlHost(name);
    if (!host.empty()) {
      if (buffer) std::fill(buffer, buffer + size, '\0');
      return Addr_StoreAnsi(host, buffer, size, needed);
    }
    if (StartsNoCase(name, u"http://") || StartsNoCase(name, u"https://")) return false;
  }
  if (name.substr(0, 2) != u"\\\\") return false;
  std::u16string_view server = name.substr(2);
  server = server.substr(0, server.find(u'\\'));
  if (buffer) std::fill(buffer, buffer + size, '\0');
  return Addr_StoreAnsi(server, buffer, size, needed);
}
