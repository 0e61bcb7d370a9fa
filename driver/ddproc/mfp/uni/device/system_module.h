// A library of the system folder, loaded by its full path for a scope and freed when the scope
// ends, with typed look-ups of its entry points. Without a system folder, or without the
// library in it, nothing is loaded and every look-up gives null: callers go on without it.
#pragma once

#include <win/module.h>
#include <win/sync.h>
#include <win/types.h>

// Loads a library of the system folder by its full path (no reference is kept here); null
// without a system folder, without the library, or for a path of MAX_PATH characters or more.
HMODULE Dev_LoadSystemLibrary(const char16_t* fileName);

class SystemModule {
 public:
  explicit SystemModule(const char16_t* fileName);
  ~SystemModule();
  SystemModule(const SystemModule&) = delete;
  SystemModule& operator=(const SystemModule&) = delete;

  bool loaded() const { return module_ != nullptr; }
  template <typename Fn>
  Fn Get(const char* name) const {
    return module_ ? win::GetProc<Fn>(module_, name) : nullptr;
  }

 private:
  HMODULE module_ = nullptr;
};

// The Windows version the layer reports.
struct OsVersion {
  DWORD platform = 0, major = 0, minor = 0;
  bool IsNt() const { return platform == VER_PLATFORM_WIN32_NT; }
  bool AtLeast(DWORD maj, DWORD min) const { return major > maj || (major == maj && minor >= min); }
};
OsVersion Os_GetVersion();
