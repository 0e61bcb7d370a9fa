// Bounded registry readers and the writers that match them.
#include "reg_key.h"

#include <win/error.h>

#include <vector>

namespace plat::spool {

LONG ReadText(HKEY key, const char16_t* name, size_t maxChars, std::u16string* out) {
  out->clear();
  DWORD type = 0, size = 0;
  LONG rc = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
  if (rc != ERROR_SUCCESS) return rc;
  if (type != REG_SZ || size > (maxChars + 1) * sizeof(char16_t)) return ERROR_INVALID_DATA;
  std::vector<char16_t> text(size / sizeof(char16_t) + 1, u'\0');
  rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
  if (rc != ERROR_SUCCESS) return rc == ERROR_MORE_DATA ? ERROR_INVALID_DATA : rc;
  const size_t units = size / sizeof(char16_t);
  size_t len = 0;
  while (len < units && text[len]) ++len;
  if (len > maxChars) return ERROR_INVALID_DATA;
  out->assign(text.data(), len);
  return ERROR_SUCCESS;
}

LONG ReadDword(HKEY key, const char16_t* name, DWORD* out) {
  DWORD type = 0, value = 0, size = sizeof value;
  LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  if (rc == ERROR_MORE_DATA) return ERROR_INVALID_DATA;
  if (rc != ERROR_SUCCESS) return rc;
  if (type != REG_DWORD || size != sizeof value) return ERROR_INVALID_DATA;
  *out = value;
  return ERROR_SUCCESS;
}

LONG WriteText(HKEY key, const char16_t* name, const std::u16string& text) {
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
}

LONG WriteDword(HKEY key, const char16_t* name, DWORD value) {
  return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

}  // namespace plat::spool
