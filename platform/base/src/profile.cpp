// GetPrivateProfileStringA: the values, key names and section names of an INI file.
//
// The file is read whole through the layer's own CreateFileW with shared reading and writing
// allowed, as Windows opens profile files, so a writer that holds the file with no sharing keeps
// readers out until it has finished. Lines are "[section]", "key=value", or ";" comments; a line
// before the first section belongs to none and is never found.
#include "ansi_path.h"

#include <win/error.h>
#include <win/file.h>
#include <win/sync.h>
#include <win/text.h>

#include <string>
#include <string_view>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Entry {
  std::string key, value;
};
struct Section {
  std::string name;
  std::vector<Entry> entries;
};

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (win::ToLowerAscii(a[i]) != win::ToLowerAscii(b[i])) return false;
  return true;
}

// The file's bytes; false when it is missing or cannot be opened for shared reading.
bool ReadWhole(const char* fileName, std::string* bytes) {
  std::u16string wide;
  if (!plat::files::AnsiPath(fileName, &wide)) return false;
  HANDLE f = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  char chunk[4096];
  DWORD got = 0;
  bool ok = true;
  while ((ok = ReadFile(f, chunk, sizeof chunk, &got, nullptr)) && got > 0) bytes->append(chunk, got);
  CloseHandle(f);
  return ok;
}

std::vector<Section> Parse(std::string_view text) {
  std::vector<Section> sections;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      sections.push_back({std::string(Trim(line.substr(1, close == std::string_view::npos ? close : close - 1))), {}});
      continue;
    }
    if (sections.empty()) continue;
    const size_t eq = line.find('=');
    Entry e{std::string(Trim(line.substr(0, eq))), {}};
    if (eq != std::string_view::npos) e.value = std::string(Unquote(Trim(line.substr(eq + 1))));
    sections.back().entries.push_back(std::move(e));
  }
  return sections;
}

// Names each ended by a NUL and the list by a second one; cut to size - 2 with two NULs.
DWORD CopyList(const std::vector<std::string_view>& names, LPSTR buffer, DWORD size) {
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::string list;
  for (auto n : names) list.append(n).push_back('\0');
  if (list.size() + 1 > size) {
    list.resize(size - 2);
    std::memcpy(buffer, list.data(), list.size());
    buffer[size - 2] = buffer[size - 1] = '\0';
    return size - 2;
  }
  std::memcpy(buffer, list.data(), list.size());
  buffer[list.size()] = '\0';
  if (list.empty()) buffer[1] = '\0';
  return static_cast<DWORD>(list.empty() ? 0 : list.size());
}

DWORD CopyValue(std::string_view value, LPSTR buffer, DWORD size) {
  const size_t n = std::min<size_t>(value.size(), size - 1);
  if (n) std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

}  // namespace

extern "C" DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                                 DWORD size, LPCSTR fileName) {
  if (!buffer || size == 0) return 0;
  std::string bytes;
  const bool read = ReadWhole(fileName, &bytes);
  const std::vector<Section> sections = read ? Parse(bytes) : std::vector<Section>{};
  if (!section) {
    std::vector<std::string_view> names;
    for (const auto& s : sections) names.push_back(s.name);
    return CopyList(names, buffer, size);
  }
  const Section* found = nullptr;
  for (const auto& s : sections)
    if (EqualNoCase(s.name, section)) {
      found = &s;
      break;
    }
  if (!key) {
    std::vector<std::string_view> names;
    if (found)
      for (const auto& e : found->entries) names.push_back(e.key);
    return CopyList(names, buffer, size);
  }
  if (found)
    for (const auto& e : found->entries)
      if (EqualNoCase(e.key, key)) return CopyValue(e.value, buffer, size);
  SetLastError(ERROR_FILE_NOT_FOUND);
  std::string_view fallback = defaultValue ? std::string_view(defaultValue) : std::string_view{};
  while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t')) fallback.remove_suffix(1);
  return CopyValue(fallback, buffer, size);
}
