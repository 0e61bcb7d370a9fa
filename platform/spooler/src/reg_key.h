// A registry key handle owned for a scope, and bounded readers of the values the spooler keeps.
// What the registry hands back is outside input: every text has a length limit and a type.
#pragma once

#include <plat/registry.h>
#include <win/registry.h>

#include <string>
#include <vector>

namespace plat::spool {

class RegKey {
 public:
  RegKey() = default;
  ~RegKey() {
    if (key_) RegCloseKey(key_);
  }
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  HKEY* Out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// A REG_SZ value of at most maxChars characters (cut at its first NUL). ERROR_INVALID_DATA for
// another type or a longer text.
LONG ReadText(HKEY key, const char16_t* name, size_t maxChars, std::u16string* out);
// A REG_DWORD value of exactly 4 bytes.
LONG ReadDword(HKEY key, const char16_t* name, DWORD* out);

// Every value of an open key read in one transaction (one consistent state of the key, one
// store access), then taken by name with the same checks as ReadText and ReadDword.
class KeyValues {
 public:
  LONG Read(HKEY key) { return RegistryValues(key, &values_); }
  // The values of the key that subKey names below key, found and read in one transaction.
  LONG Read(HKEY key, const char16_t* subKey) { return RegistryValues(key, subKey, &values_); }
  // ERROR_FILE_NOT_FOUND when the key has no such value.
  LONG Text(const char16_t* name, size_t maxChars, std::u16string* out) const;
  LONG Dword(const char16_t* name, DWORD* out) const;

 private:
  const RegistryValue* Find(const char16_t* name) const;
  std::vector<RegistryValue> values_;
};
LONG WriteText(HKEY key, const char16_t* name, const std::u16string& text);
LONG WriteDword(HKEY key, const char16_t* name, DWORD value);

}  // namespace plat::spool
