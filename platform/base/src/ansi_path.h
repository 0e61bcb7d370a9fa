// ANSI (CP_ACP) paths of the files API turned into the wide paths the layer works with.
#pragma once

#include <win/error.h>
#include <win/text.h>

#include <string>

namespace plat::files {

// False with ERROR_PATH_NOT_FOUND for a null or empty path, ERROR_NO_UNICODE_TRANSLATION when
// the text is not of the code page.
inline bool AnsiPath(const char* path, std::u16string* wide) {
  if (!path || !*path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  const int n = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
  if (n <= 0) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return false;
  }
  wide->assign(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, path, -1, wide->data(), n);
  wide->resize(static_cast<size_t>(n - 1));
  return true;
}

// The wide text in the ANSI code page, empty when it has no form there.
inline std::string AnsiText(const std::u16string& wide) {
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, out.data(), n, nullptr, nullptr);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

}  // namespace plat::files
