// The URL splitter and the cracker over it (plat/url.h).
#include <plat/url.h>

#include <win/error.h>
#include <win/text.h>

#include <string>

namespace plat {
namespace {

struct SchemeRow {
  const char16_t* name;
  INTERNET_SCHEME scheme;
  WORD port;
};
constexpr SchemeRow kSchemes[] = {
    {u"http", INTERNET_SCHEME_HTTP, 80}, {u"https", INTERNET_SCHEME_HTTPS, 443},
    {u"ftp", INTERNET_SCHEME_FTP, 21},   {u"file", INTERNET_SCHEME_FILE, 0},
};

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool SchemeChar(char16_t c, bool first) {
  const bool alpha = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  return alpha || (!first && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'));
}

// One component into the caller's record under the cracker's rules.
bool Give(std::u16string_view value, size_t at, LPCWSTR url, bool decode, LPWSTR* buffer, DWORD* length) {
  if (*length == 0) return true;
  if (!*buffer) {
    *buffer = const_cast<LPWSTR>(url + at);
    *length = static_cast<DWORD>(value.size());
    return true;
  }
  const std::u16string text = decode ? DecodeUrlText(value) : std::u16string(value);
  if (text.size() + 1 > *length) {
    *length = static_cast<DWORD>(text.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  text.copy(*buffer, text.size());
  (*buffer)[text.size()] = u'\0';
  *length = static_cast<DWORD>(text.size());
  return true;
}

}  // namespace

std::u16string DecodeUrlText(std::u16string_view text) {
  std::string bytes = win::Utf16ToUtf8(text);
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '%' && i + 2 < bytes.size() && HexValue(bytes[i + 1]) >= 0 && HexValue(bytes[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(bytes[i + 1]) * 16 + HexValue(bytes[i + 2])));
      i += 2;
    } else {
      out.push_back(bytes[i]);
    }
  }
  return win::Utf8ToUtf16(out);
}

bool SplitUrl(std::u16string_view url, UrlParts* p) {
  *p = UrlParts{};
  size_t colon = 0;
  while (colon < url.size() && SchemeChar(url[colon], colon == 0)) ++colon;
  if (colon == 0 || colon >= url.size() || url[colon] != u':') return false;
  p->scheme = std::u16string(url.substr(0, colon));
  size_t i = colon + 1;
  if (url.substr(i, 2) != u"//") {  // "mailto:x" and the like: all of it is the path
    p->path = std::u16string(url.substr(i));
    p->pathAt = i;
    return true;
  }
  i += 2;
  size_t authorityEnd = url.find_first_of(u"/?#", i);
  if (authorityEnd == std::u16string_view::npos) authorityEnd = url.size();
  std::u16string_view authority = url.substr(i, authorityEnd - i);
  // The user information runs up to the last "@" of the authority.
  if (const size_t at = authority.rfind(u'@'); at != std::u16string_view::npos) {
    std::u16string_view info = authority.substr(0, at);
    const size_t sep = info.find(u':');
    p->user = std::u16string(info.substr(0, sep));
    p->userAt = i;
    if (sep != std::u16string_view::npos) {
      p->password = std::u16string(info.substr(sep + 1));
      p->passwordAt = i + sep + 1;
    }
    i += at + 1;
    authority = authority.substr(at + 1);
  }
  size_t hostLen;
  if (!authority.empty() && authority.front() == u'[') {
    const size_t close = authority.find(u']');
    if (close == std::u16string_view::npos) return false;
    hostLen = close + 1;
  } else {
    hostLen = authority.find(u':');
    if (hostLen == std::u16string_view::npos) hostLen = authority.size();
  }
  p->host = std::u16string(authority.substr(0, hostLen));
  p->hostAt = i;
  std::u16string_view rest = authority.substr(hostLen);
  if (!rest.empty()) {
    if (rest.front() != u':') return false;
    rest.remove_prefix(1);
    if (!rest.empty()) {
      DWORD port = 0;
      for (char16_t c : rest) {
        if (c < u'0' || c > u'9') return false;
        port = port * 10 + (c - u'0');
        if (port > 65535) return false;
      }
      p->hasPort = true;
      p->port = static_cast<WORD>(port);
    }
  }
  size_t extra = url.find_first_of(u"?#", authorityEnd);
  if (extra == std::u16string_view::npos) extra = url.size();
  p->path = std::u16string(url.substr(authorityEnd, extra - authorityEnd));
  p->pathAt = authorityEnd;
  p->extra = std::u16string(url.substr(extra));
  p->extraAt = extra;
  return true;
}

BOOL WINAPI CrackUrl(LPCWSTR url, DWORD urlLength, DWORD flags, URL_COMPONENTSW* parts) {
  if (!url || !parts || parts->dwStructSize != sizeof(URL_COMPONENTSW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string_view text(url, urlLength ? urlLength : win::StrLen(url));
  UrlParts p;
  if (!SplitUrl(text, &p)) {
    SetLastError(text.find(u':') == std::u16string_view::npos ? ERROR_INTERNET_UNRECOGNIZED_SCHEME
                                                               : ERROR_INTERNET_INVALID_URL);
    return FALSE;
  }
  parts->nScheme = INTERNET_SCHEME_UNKNOWN;
  WORD port = 0;
  for (const auto& row : kSchemes)
    if (win::StrEqualNoCase(p.scheme.c_str(), row.name)) {
      parts->nScheme = row.scheme;
      port = row.port;
    }
  parts->nPort = p.hasPort ? p.port : port;
  const bool decode = (flags & ICU_DECODE) != 0;
  return Give(p.scheme, p.schemeAt, url, false, &parts->lpszScheme, &parts->dwSchemeLength) &&
         Give(p.host, p.hostAt, url, decode, &parts->lpszHostName, &parts->dwHostNameLength) &&
         Give(p.user, p.userAt, url, decode, &parts->lpszUserName, &parts->dwUserNameLength) &&
         Give(p.password, p.passwordAt, url, decode, &parts->lpszPassword, &parts->dwPasswordLength) &&
         Give(p.path, p.pathAt, url, decode, &parts->lpszUrlPath, &parts->dwUrlPathLength) &&
         Give(p.extra, p.extraAt, url, decode, &parts->lpszExtraInfo, &parts->dwExtraInfoLength);
}

}  // namespace plat
