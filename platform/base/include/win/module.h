// Modules: loading libraries by path, their entry points and file names.
//
// A library is an ELF shared object that keeps its Windows file name. LoadLibraryW takes an
// absolute path, or a bare file name (no separator) that is looked up in the system folder and
// nowhere else: never in the current directory, on PATH or LD_LIBRARY_PATH. With no system
// folder set, a bare name fails with ERROR_MOD_NOT_FOUND; so does a relative path. A module's DllMain is run from an ELF constructor and destructor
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
// The system folder, where the operating system's own libraries lie (the setting SYSTEM_DIR,
// without a trailing separator). Returns the length without the terminator; a buffer too small
// gets nothing and the result is the size needed including the terminator. With no system
// folder set, 0 and ERROR_PATH_NOT_FOUND: callers then do without the system's libraries.
PLATAPI UINT WINAPI GetSystemDirectoryW(LPWSTR buffer, UINT size);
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
// handle as its instance. Use once per module. A module still loaded when the process ends is
// detached after the C++ objects of every library were destroyed, so the platform keeps its own
// tables (memory, handles, modules, settings, GDI and window objects, resources, hives) in objects
// that are never destroyed: a detach at the end of the process still finds them.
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
