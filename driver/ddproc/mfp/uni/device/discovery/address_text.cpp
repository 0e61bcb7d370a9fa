// The shared rules of the address sources (address_text.h).
#include "address_text.h"

#include <win/error.h>
#include <win/text.h>

#include <vector>

bool Addr_StoreAnsi(std::u16string_view text, char* buffer, DWORD size, DWORD* needed) {
  if (text.empty()) return false;
  const std::u16string terminated(text);
  const int n = WideCharToMultiByte(CP_ACP, 0, terminated.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return false;
  const DWORD length = static_cast<DWORD>(n);
  if (needed) *needed = length;
  if (!buffer || length > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return true;
  }
  WideCharToMultiByte(CP_ACP, 0, terminated.c_str(), -1, buffer, static_cast<int>(size), nullptr, nullptr);
  return true;
}

std::u16string Addr_HostOfAuthority(std::u16string_view authority) {
  if (const size_t at = authority.rfind(u'@'); at != std::u16string_view::npos) authority.remove_prefix(at + 1);
  bool inBrackets = false;
  size_t end = 0;
  for (; end < authority.size(); ++end) {
    const char16_t c = authority[end];
    if (c == u'[') inBrackets = true;
    else if (c == u']') inBrackets = false;
    else if (c == u':' && !inBrackets) break;
  }
  authority = authority.substr(0, end);
  if (authority.size() >= 2 && authority.front() == u'[' && authority.back() == u']')
    authority = authority.substr(1, authority.size() - 2);
  return std::u16string(authority);
}

bool Addr_ReadRegText(HKEY key, const char16_t* name, DWORD maxBytes, std::u16string* text) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  if ((type != REG_SZ && type != REG_EXPAND_SZ) || size > maxBytes) return false;
  std::vector<char16_t> data(size / 2 + 1, u'\0');
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
    return false;
  data[size / 2] = u'\0';
  *text = data.data();
  return true;
}

bool Addr_ReadMachineText(const std::u16string& path, const char16_t* name, DWORD maxBytes, REGSAM access,
                          std::u16string* text) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, &key) != ERROR_SUCCESS) return false;
  const bool ok = Addr_ReadRegText(key, name, maxBytes, text);
  RegCloseKey(key);
  return ok;
}
