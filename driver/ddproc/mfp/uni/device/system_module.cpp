// Libraries of the system folder by full path (system_module.h).
#include "system_module.h"

#include <win/sync.h>
#include <win/text.h>

#include <string>

SystemModule::SystemModule(const char16_t* fileName) {
  char16_t folder[MAX_PATH];
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  const std::u16string path = std::u16string(folder, n) + u"/" + fileName;
  module_ = LoadLibraryW(path.c_str());
}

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
