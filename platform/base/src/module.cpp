// Modules over the dynamic loader. A module handle is the loader's handle of the shared object.
#include <win/error.h>
#include <win/module.h>
#include <win/text.h>
#include <plat/handles.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <unistd.h>

namespace {

bool IsAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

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

}  // namespace

extern "C" {

HMODULE WINAPI LoadLibraryW(LPCWSTR path) { return LoadLibraryExW(path, nullptr, 0); }

HMODULE WINAPI LoadLibraryExW(LPCWSTR path, HANDLE reserved, DWORD flags) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string native = plat::NativePath(path);
  if (!IsAbsolute(native)) {
    // The system always names the folder of what it loads; nothing is searched for.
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
  void* sym = dlsym(module, name);
  if (!sym) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(sym);
}

DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  std::string path;
  if (!module) {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    path.assign(buf, static_cast<size_t>(n));
  } else {
    struct link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name || !*map->l_name) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    char real[PATH_MAX];
    path = realpath(map->l_name, real) ? std::string(real) : std::string(map->l_name);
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
