// The user's temporary folder and temporary file names.
//
// Windows gives every user a temporary folder of their own inside the user's profile, which
// other users cannot enter. The layer keeps the same promise under its root folder: one folder
// per user id, mode 0700, checked to be a real folder of the calling user each time it is
// handed out, so another user can neither read what is put there nor plant a link in its place.
#include "ansi_path.h"

#include <win/error.h>
#include <win/file.h>
#include <win/text.h>
#include <win/sync.h>
#include <plat/settings.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

DWORD MakeDir(const std::string& path, mode_t mode) {
  if (::mkdir(path.c_str(), mode) == 0 || errno == EEXIST) return ERROR_SUCCESS;
  return errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED;
}

// Makes a folder and the folders above it that are missing (the layer's root may lie under a
// per-user state folder that does not exist yet).
DWORD MakeDirs(const std::string& path, mode_t mode) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    if (DWORD rc = MakeDir(path.substr(0, slash), mode); rc != ERROR_SUCCESS) return rc;
  return MakeDir(path, mode);
}

// The user's folder, made and checked; empty with the last error set when it cannot be trusted.
std::string UserTempFolder() {
  const std::string root = plat::RootFolder();
  if (DWORD rc = MakeDirs(root, 0755); rc != ERROR_SUCCESS) {
    SetLastError(rc);
    return {};
  }
  const std::string temp = root + "/temp";
  const std::string mine = temp + "/" + std::to_string(::getuid());
  for (const auto& [dir, mode] : {std::pair{root, mode_t{0755}}, {temp, mode_t{0755}}, {mine, mode_t{0700}}}) {
    if (DWORD rc = MakeDir(dir, mode); rc != ERROR_SUCCESS) {
      SetLastError(rc);
      return {};
    }
  }
  struct stat st{};
  if (::lstat(mine.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return {};
  }
  if ((st.st_mode & 077) != 0 && ::chmod(mine.c_str(), 0700) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return {};
  }
  return mine + "/";
}

template <typename C>
DWORD Hand(const std::basic_string<C>& text, DWORD size, C* buffer) {
  if (!buffer || size < text.size() + 1) return static_cast<DWORD>(text.size() + 1);
  text.copy(buffer, text.size());
  buffer[text.size()] = C{};
  return static_cast<DWORD>(text.size());
}

}  // namespace

extern "C" {

DWORD WINAPI GetTempPathW(DWORD size, LPWSTR buffer) {
  const std::string folder = UserTempFolder();
  if (folder.empty()) return 0;
  return Hand(win::Utf8ToUtf16(folder), size, buffer);
}

DWORD WINAPI GetTempPathA(DWORD size, LPSTR buffer) {
  const std::string folder = UserTempFolder();
  if (folder.empty()) return 0;
  const std::string ansi = plat::files::AnsiText(win::Utf8ToUtf16(folder));
  if (ansi.empty()) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  return Hand(ansi, size, buffer);
}

UINT WINAPI GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR name) {
  std::u16string widePath;
  if (!name || !plat::files::AnsiPath(path, &widePath)) {
    SetLastError(name ? ERROR_DIRECTORY : ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (GetFileAttributesW(widePath.c_str()) != FILE_ATTRIBUTE_DIRECTORY) {
    SetLastError(ERROR_DIRECTORY);
    return 0;
  }
  std::string stem = path;
  if (stem.back() != '/' && stem.back() != '\\') stem.push_back('/');
  if (prefix) stem.append(prefix, win::StrLenBounded(prefix, 3));
  auto form = [&](UINT n) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", n & 0xFFFFu);
    return stem + hex + ".tmp";
  };
  if (form(0xFFFF).size() >= MAX_PATH) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  if (unique != 0) {
    win::StrCopy(name, MAX_PATH, form(unique).c_str());
    return unique & 0xFFFFu;
  }
  // A number from the process and the clock, then the next free one (never 0).
  UINT n = (static_cast<UINT>(::getpid()) * 2654435761u + GetTickCount()) & 0xFFFFu;
  for (UINT tries = 0; tries < 0xFFFFu; ++tries, n = (n + 1) & 0xFFFFu) {
    if (n == 0) continue;
    const std::string candidate = form(n);
    HANDLE f = CreateFileA(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
      CloseHandle(f);
      win::StrCopy(name, MAX_PATH, candidate.c_str());
      return n;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return 0;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

}  // extern "C"
