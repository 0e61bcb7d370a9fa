// Modules over the dynamic loader. A module handle is the loader's handle of the shared object.
#include <win/error.h>
#include <win/module.h>
#include <win/text.h>
#include <plat/handles.h>
#include <plat/settings.h>
#include <plat/testing.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <set>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

bool IsAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }
bool IsBareName(const std::string& p) { return !p.empty() && p.find('/') == std::string::npos && p != "." && p != ".."; }

// The system folder as a native path without trailing separators; empty when none is set.
std::string SystemFolder() {
  std::string dir = plat::SettingOr("SYSTEM_DIR", "");
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return IsAbsolute(dir) ? dir : std::string();
}

DWORD CopyPath(const std::string& native, LPWSTR buffer, DWORD size) {
  std::u16string wide = win::Utf8ToUtf16(native);
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (wide.size() + 1 > size) {
    // As Windows: the cut path fills the buffer, terminated, and the result is the size.
    std::memcpy(buffer, wide.data(), (size - 1) * sizeof(char16_t));
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, wide.data(), wide.size() * sizeof(char16_t));
  buffer[wide.size()] = 0;
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(wide.size());
}

// A module's file name is the one it was loaded under, as the loader records it: the program's
// from /proc/self/exe, a library's resolved from the loader's name for it. Both are resolved
// once per loaded object (a library is known by its link map and the name recorded in it), so
// that asking again costs no file-system calls.
std::string ProgramPath() {
  static const std::string path = [] {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  }();
  return path;
}

std::string LibraryPath(const struct link_map* map) {
  struct Resolved {
    const struct link_map* map;
    std::string loaderName;  // a link map reused after an unload names another library
    std::string path;
  };
  static std::mutex lock;
  static std::vector<Resolved>& resolved = *new std::vector<Resolved>();  // one entry per link map ever asked about
  std::lock_guard<std::mutex> g(lock);
  auto known = std::find_if(resolved.begin(), resolved.end(), [&](const Resolved& r) { return r.map == map; });
  if (known != resolved.end() && known->loaderName == map->l_name) return known->path;
  char real[PATH_MAX];
  std::string path = realpath(map->l_name, real) ? std::string(real) : std::string(map->l_name);
  if (known != resolved.end())
    *known = {map, map->l_name, path};
  else
    resolved.push_back({map, map->l_name, path});
  return path;
}

}  // namespace

namespace {
std::mutex g_hiddenLock;
std::set<std::string>& HiddenExports() {
  static std::set<std::string>& names = *new std::set<std::string>();
  return names;
}
bool IsHiddenExport(LPCSTR name) {
  if ((reinterpret_cast<uintptr_t>(name) >> 16) == 0) return false;
  std::lock_guard<std::mutex> g(g_hiddenLock);
  return !HiddenExports().empty() && HiddenExports().count(name) != 0;
}
}  // namespace

namespace plat::testing {
void HideExport(const std::string& name, bool hidden) {
  std::lock_guard<std::mutex> g(g_hiddenLock);
  if (hidden) HiddenExports().insert(name);
  else HiddenExports().erase(name);
}
std::mutex g_callLock;
std::vector<std::string>& g_calls = *new std::vector<std::string>();
void RecordModuleCall(const std::string& call) {
  std::lock_guard<std::mutex> g(g_callLock);
  g_calls.push_back(call);
}
std::vector<std::string> ModuleCalls() {
  std::lock_guard<std::mutex> g(g_callLock);
  return g_calls;
}
void ClearModuleCalls() {
  std::lock_guard<std::mutex> g(g_callLock);
  g_calls.clear();
}
}  // namespace plat::testing

extern "C" {

HMODULE WINAPI LoadLibraryW(LPCWSTR path) { return LoadLibraryExW(path, nullptr, 0); }

HMODULE WINAPI LoadLibraryExW(LPCWSTR path, HANDLE reserved, DWORD flags) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string native = plat::NativePath(path);
  if (IsBareName(native)) {
    // A bare name is one of the system's own libraries: only the system folder is looked in.
    std::string dir = SystemFolder();
    if (dir.empty()) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
    native = dir + "/" + native;
  }
  if (!IsAbsolute(native)) {
    // Anything else names its folder in full; nothing is searched for.
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  void* h = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    SetLastError(access(native.c_str(), F_OK) == 0 ? ERROR_DLL_INIT_FAILED : ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return static_cast<HMODULE>(h);
}

BOOL WINAPI FreeLibrary(HMODULE module) {
  if (!module) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return dlclose(module) == 0 ? TRUE : FALSE;
}


FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
  if (!module || !name) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void* sym = IsHiddenExport(name) ? nullptr : dlsym(module, name);
  if (!sym) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(sym);
}

DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  std::string path;
  if (!module) {
    path = ProgramPath();
  } else {
    struct link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name || !*map->l_name) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    path = LibraryPath(map);
  }
  if (path.empty()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return CopyPath(path, buffer, size);
}

HMODULE WINAPI GetModuleHandleW(LPCWSTR path) {
  if (!path) return nullptr;
  std::string native = plat::NativePath(path);
  if (!IsAbsolute(native)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  void* h = dlopen(native.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!h) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  dlclose(h);  // no reference is kept, as on Windows
  return static_cast<HMODULE>(h);
}

UINT WINAPI GetSystemDirectoryW(LPWSTR buffer, UINT size) {
  std::string dir = SystemFolder();
  if (dir.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  std::u16string wide = win::Utf8ToUtf16(dir);
  if (!buffer || wide.size() + 1 > size) return static_cast<UINT>(wide.size() + 1);
  std::memcpy(buffer, wide.data(), wide.size() * sizeof(char16_t));
  buffer[wide.size()] = 0;
  return static_cast<UINT>(wide.size());
}

}  // extern "C"

namespace win {

HMODULE ModuleFromAddress(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return nullptr;
  void* h = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  if (!h) return nullptr;
  dlclose(h);
  return static_cast<HMODULE>(h);
}

}  // namespace win
