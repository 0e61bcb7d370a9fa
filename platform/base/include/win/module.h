// Modules: loading libraries by path, their entry points and file names.
//
// A library is an ELF shared object that keeps its Windows file name. LoadLibraryW takes an
// absolute path only: the system names the folder of every module it loads, and a bare name is
// never looked up on a search path or in the current directory (it fails with
// ERROR_MOD_NOT_FOUND). A module's DllMain is run from an ELF constructor and destructor
// (VLDR_DLL_ENTRY below), with the module's own handle as its instance.
#pragma once

#include <win/types.h>

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

extern "C" {
PLATAPI HMODULE WINAPI LoadLibraryW(LPCWSTR path);
PLATAPI HMODULE WINAPI LoadLibraryExW(LPCWSTR path, HANDLE reserved, DWORD flags);
PLATAPI BOOL WINAPI FreeLibrary(HMODULE module);
PLATAPI FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name);
// Full path of the module (null: the running program); the two-call pattern of Windows: a short
// buffer receives the cut, terminated path and ERROR_INSUFFICIENT_BUFFER.
PLATAPI DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
// Handle of a module that is already loaded, by absolute path (no reference added).
PLATAPI HMODULE WINAPI GetModuleHandleW(LPCWSTR path);
}

namespace win {
// The module that contains an address (a handle the module's code can use as its instance).
PLATAPI HMODULE ModuleFromAddress(const void* address);
// Looks a symbol up with a typed result.
template <typename Fn>
Fn GetProc(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
}  // namespace win

using DllMainFn = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

// Runs the module's DllMain at load and unload as Windows' loader would, with the module's own
// handle as its instance. Use once per module.
#define VLDR_DLL_ENTRY(entry)                                                            \
  namespace {                                                                            \
  HINSTANCE g_vldrDllInstance = nullptr;                                                 \
  void VldrDllAnchor() {}                                                                \
  __attribute__((constructor)) void VldrDllAttach() {                                    \
    g_vldrDllInstance = win::ModuleFromAddress(reinterpret_cast<const void*>(&VldrDllAnchor)); \
    entry(g_vldrDllInstance, DLL_PROCESS_ATTACH, nullptr);                               \
  }                                                                                      \
  __attribute__((destructor)) void VldrDllDetach() {                                     \
    entry(g_vldrDllInstance, DLL_PROCESS_DETACH, nullptr);                               \
  }                                                                                      \
  }
