// Fuzz target: the texts the layer parses for the registry and its callers. The first byte picks
// the parser: a registry key path and value name (split, checked against the limits, folded), a
// SID text (and SID bytes turned into text), or the Windows version setting that GetVersionExW
// reads. Each parser must answer within its limits, and what it accepts must hold together.
#include "key_name.h"

#include <plat/identity.h>
#include <plat/testing.h>
#include <win/memory.h>
#include <win/security.h>
#include <win/sync.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::u16string Wide(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  return text;
}

void KeyPath(const uint8_t* data, size_t size) {
  const std::u16string path = Wide(data, size);
  std::vector<std::u16string> parts;
  if (plat::reg::SplitPath(path.c_str(), &parts) == 0) {
    // The parts joined again give the path up to its first NUL, less one trailing backslash.
    std::u16string joined, expected(path.c_str());
    for (const auto& p : parts) {
      if (p.empty() || p.size() > plat::reg::kMaxKeyNameLen) __builtin_trap();
      joined += (joined.empty() && &p == &parts.front() ? u"" : u"\\") + p;
    }
    if (!expected.empty() && expected.back() == u'\\') expected.pop_back();
    if (joined != expected || parts.size() > plat::reg::kMaxDepth) __builtin_trap();
  }
  std::u16string value;
  if (plat::reg::ValueName(path.c_str(), &value) && value.size() > plat::reg::kMaxValueNameLen) __builtin_trap();
  if (plat::reg::Fold(path).size() != path.size()) __builtin_trap();
}

void Sid(const uint8_t* data, size_t size) {
  const std::u16string text = Wide(data, size);
  plat::IsSidText(text);
  // The same bytes as a SID record, when they hold as many sub-authorities as it says.
  if (size >= 8 && size >= 8 + 4u * data[1]) {
    std::vector<uint8_t> record(data, data + size);
    LPWSTR shown = nullptr;
    if (ConvertSidToStringSidW(record.data(), &shown)) {
      if (!plat::IsSidText(std::u16string_view(shown)) && record[0] == 1) {
        // A valid record's text is a SID text, unless its authority needs more than 32 bits.
        if (record[2] == 0 && record[3] == 0) __builtin_trap();
      }
      LocalFree(shown);
    }
  }
}

void Version(const uint8_t* data, size_t size) {
  plat::testing::SetSetting("WINVER", std::string(reinterpret_cast<const char*>(data), size).c_str());
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info))) __builtin_trap();
  if (info.szCSDVersion[127] != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  switch (data[0] % 3) {
    case 0: KeyPath(data + 1, size - 1); break;
    case 1: Sid(data + 1, size - 1); break;
    default: Version(data + 1, size - 1); break;
  }
  return 0;
}
