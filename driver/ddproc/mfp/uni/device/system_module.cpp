// Libraries of the system folder by full path (system_module.h).
#include "system_module.h"

#include <win/sync.h>
#include <win/text.h>

#include <string>

HMODULE Dev_LoadSystemLibrary(const char16_t* fileName) {
  char16_t folder[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  std::u16string path(folder, n);
  if (path.back() != u'/') path.push_back(u'/');
  path += fileName;
  if (path.size() >= MAX_PATH) return nullptr;
  return LoadLibraryW(path.c_str());
}

SystemModule::SystemModule(const char16_t* fileName) : module_(Dev_LoadSystemLibrary(fileName)) {}

SystemModule::~SystemModule() {
  if (module_) FreeLibrary(module_);
}

OsVersion Os_GetVersion() {
  OSVERSIONINFOW v{};
  v.dwOSVersionInfoSize = sizeof v;
  OsVersion out;
  if (GetVersionExW(&v)) out = {v.dwPlatformId, v.dwMajorVersion, v.dwMinorVersion};
  return out;
}
