// Bounded registry readers and the writers that match them.
#include "reg_key.h"

#include <win/error.h>
#include <win/text.h>

#include <cstring>
#include <vector>

namespace plat::spool {
namespace {

// The checks of a stored text: REG_SZ, at most maxChars characters before its first NUL (and no
// more bytes than such a text and its NUL).
LONG TextOf(DWORD type, const BYTE* data, size_t size, size_t maxChars, std::u16string* out) {
  out->clear();
  if (type != REG_SZ || size > (maxChars + 1) * sizeof(char16_t)) return ERROR_INVALID_DATA;
  const size_t units = size / sizeof(char16_t);
  std::u16string text(units, u'\0');
  if (units) std::memcpy(text.data(), data, units * sizeof(char16_t));
  size_t len = 0;
  while (len < units && text[len]) ++len;
  if (len > maxChars) return ERROR_INVALID_DATA;
  out->assign(text.data(), len);
  return ERROR_SUCCESS;
}

LONG DwordOf(DWORD type, const BYTE* data, size_t size, DWORD* out) {
  if (type != REG_DWORD || size != sizeof(DWORD)) return ERROR_INVALID_DATA;
  std::memcpy(out, data, sizeof(DWORD));
  return ERROR_SUCCESS;
}

}  // namespace

LONG ReadText(HKEY key, const char16_t* name, size_t maxChars, std::u16string* out) {
  out->clear();
  // One read into room for the longest text allowed: a longer value answers ERROR_MORE_DATA.
  std::vector<BYTE> data((maxChars + 1) * sizeof(char16_t));
  DWORD type = 0, size = static_cast<DWORD>(data.size());
  LONG rc = RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
  if (rc == ERROR_MORE_DATA) return ERROR_INVALID_DATA;
  if (rc != ERROR_SUCCESS) return rc;
  return TextOf(type, data.data(), size, maxChars, out);
}

LONG ReadDword(HKEY key, const char16_t* name, DWORD* out) {
  DWORD type = 0, value = 0, size = sizeof value;
  LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  if (rc == ERROR_MORE_DATA) return ERROR_INVALID_DATA;
  if (rc != ERROR_SUCCESS) return rc;
  return DwordOf(type, reinterpret_cast<const BYTE*>(&value), size, out);
}

const RegistryValue* KeyValues::Find(const char16_t* name) const {
  for (const auto& v : values_)
    if (win::StrEqualNoCase(v.name.c_str(), name)) return &v;
  return nullptr;
}

LONG KeyValues::Text(const char16_t* name, size_t maxChars, std::u16string* out) const {
  out->clear();
  const RegistryValue* v = Find(name);
  if (!v) return ERROR_FILE_NOT_FOUND;
  return TextOf(v->type, v->data.data(), v->data.size(), maxChars, out);
}

LONG KeyValues::Dword(const char16_t* name, DWORD* out) const {
  const RegistryValue* v = Find(name);
  if (!v) return ERROR_FILE_NOT_FOUND;
  return DwordOf(v->type, v->data.data(), v->data.size(), out);
}

LONG WriteText(HKEY key, const char16_t* name, const std::u16string& text) {
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
}

LONG WriteDword(HKEY key, const char16_t* name, DWORD value) {
  return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

}  // namespace plat::spool
