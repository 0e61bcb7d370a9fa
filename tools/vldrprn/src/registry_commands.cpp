// Registry commands in the manner of the platform's own registry tool: a key written as its
// root (HKLM, HKCU, HKU or their long names) and path, values typed as in typed_value.h.
#include "commands.h"
#include "messages.h"
#include "typed_value.h"
#include "value_source.h"

#include <win/error.h>
#include <win/registry.h>
#include <win/text.h>

#include <iostream>
#include <vector>

namespace vldrprn {
namespace {

struct Root {
  const char* shortName;
  const char* longName;
  HKEY key;
};
const Root kRoots[] = {
    {"HKLM", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKCU", "HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKU", "HKEY_USERS", HKEY_USERS},
};

struct KeyName {
  HKEY root = nullptr;
  std::string rootName;
  std::u16string path;
};

bool ParseKey(const std::string& text, KeyName* out) {
  const size_t cut = text.find('\\');
  const std::string head = text.substr(0, cut);
  for (const Root& r : kRoots)
    if (win::StrEqualNoCase(head.c_str(), r.shortName) || win::StrEqualNoCase(head.c_str(), r.longName)) {
      out->root = r.key;
      out->rootName = r.longName;
      out->path = cut == std::string::npos ? u"" : win::Utf8ToUtf16(text.substr(cut + 1));
      return true;
    }
  return false;
}

class Key {
 public:
  ~Key() {
    if (k_) RegCloseKey(k_);
  }
  HKEY* Out() { return &k_; }
  HKEY get() const { return k_; }

 private:
  HKEY k_ = nullptr;
};

std::string Shown(const KeyName& k) {
  return k.path.empty() ? k.rootName : k.rootName + "\\" + win::Utf16ToUtf8(k.path);
}

void PrintValue(const std::u16string& name, DWORD type, const std::vector<BYTE>& data) {
  std::cout << "    " << (name.empty() ? "(default)" : win::Utf16ToUtf8(name)) << "    " << TypeName(type)
            << "    " << FormatData(type, data.data(), data.size()) << "\n";
}

int QueryOne(const Key& key, const std::string& what, const std::u16string& name) {
  DWORD type = 0, size = 0;
  LONG rc = RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size);
  std::vector<BYTE> data(size);
  if (rc == ERROR_SUCCESS) rc = RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, data.data(), &size);
  if (rc != ERROR_SUCCESS) return Fail("cannot read value \"" + win::Utf16ToUtf8(name) + "\" of " + what, rc);
  data.resize(size);
  PrintValue(name, type, data);
  return 0;
}

int QueryAll(const Key& key, const std::string& what) {
  DWORD maxName = 0, maxData = 0, maxSub = 0;
  LONG rc = RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, &maxSub, nullptr, nullptr, &maxName,
                             &maxData, nullptr, nullptr);
  if (rc != ERROR_SUCCESS) return Fail("cannot read " + what, rc);
  std::cout << what << "\n";
  for (DWORD i = 0;; ++i) {
    std::vector<char16_t> name(maxName + 1);
    std::vector<BYTE> data(maxData + 1);
    DWORD nameSize = static_cast<DWORD>(name.size()), dataSize = static_cast<DWORD>(data.size()), type = 0;
    rc = RegEnumValueW(key.get(), i, name.data(), &nameSize, nullptr, &type, data.data(), &dataSize);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS) return Fail("cannot read the values of " + what, rc);
    data.resize(dataSize);
    PrintValue(std::u16string(name.data(), nameSize), type, data);
  }
  for (DWORD i = 0;; ++i) {
    std::vector<char16_t> name(maxSub + 1);
    DWORD nameSize = static_cast<DWORD>(name.size());
    rc = RegEnumKeyExW(key.get(), i, name.data(), &nameSize, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) return 0;
    if (rc != ERROR_SUCCESS) return Fail("cannot read the subkeys of " + what, rc);
    std::cout << what << "\\" << win::Utf16ToUtf8(std::u16string(name.data(), nameSize)) << "\n";
  }
}

}  // namespace

int RegQuery(const CommandLine& line) {
  if (line.words.empty() || line.words.size() > 2) return Usage("reg query takes KEY [VALUE]");
  KeyName k;
  if (!ParseKey(line.words[0], &k)) return Usage("\"" + line.words[0] + "\" does not begin with HKLM, HKCU or HKU");
  Key key;
  LONG rc = RegOpenKeyExW(k.root, k.path.c_str(), 0, KEY_READ, key.Out());
  if (rc != ERROR_SUCCESS) return Fail("cannot open " + Shown(k), rc);
  if (line.words.size() == 2) return QueryOne(key, Shown(k), win::Utf8ToUtf16(line.words[1]));
  return QueryAll(key, Shown(k));
}

int RegSet(const CommandLine& line) {
  if (line.words.size() < 3) return Usage("reg set takes KEY VALUE TYPE DATA (or --file PATH)");
  KeyName k;
  if (!ParseKey(line.words[0], &k)) return Usage("\"" + line.words[0] + "\" does not begin with HKLM, HKCU or HKU");
  auto type = ParseType(line.words[2]);
  if (!type) return Usage("\"" + line.words[2] + "\" is not a value type (REG_SZ, REG_DWORD, ...)");
  int exit = 0;
  auto data = ValueData(line, *type, 3, &exit);
  if (!data) return exit;
  Key key;
  LONG rc = RegCreateKeyExW(k.root, k.path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Out(), nullptr);
  if (rc != ERROR_SUCCESS) return Fail("cannot create " + Shown(k), rc);
  rc = RegSetValueExW(key.get(), win::Utf8ToUtf16(line.words[1]).c_str(), 0, *type, data->data(),
                      static_cast<DWORD>(data->size()));
  if (rc != ERROR_SUCCESS) return Fail("cannot set \"" + line.words[1] + "\" in " + Shown(k), rc);
  return 0;
}

int RegDelete(const CommandLine& line) {
  if (line.words.empty() || line.words.size() > 2) return Usage("reg delete takes KEY [VALUE]");
  KeyName k;
  if (!ParseKey(line.words[0], &k)) return Usage("\"" + line.words[0] + "\" does not begin with HKLM, HKCU or HKU");
  if (line.words.size() == 1) {
    if (k.path.empty()) return Usage("a root key cannot be deleted");
    LONG rc = RegDeleteTreeW(k.root, k.path.c_str());
    return rc == ERROR_SUCCESS ? 0 : Fail("cannot delete " + Shown(k), rc);
  }
  Key key;
  LONG rc = RegOpenKeyExW(k.root, k.path.c_str(), 0, KEY_ALL_ACCESS, key.Out());
  if (rc == ERROR_SUCCESS) rc = RegDeleteValueW(key.get(), win::Utf8ToUtf16(line.words[1]).c_str());
  return rc == ERROR_SUCCESS ? 0 : Fail("cannot delete \"" + line.words[1] + "\" of " + Shown(k), rc);
}

}  // namespace vldrprn
