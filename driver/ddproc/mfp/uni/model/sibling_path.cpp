// Sibling paths: VLDRPROC's module folder joined with a sibling's file name.
#include "sibling_path.h"

#include "module_handles.h"

#include <win/module.h>
#include <win/text.h>

namespace {

// The length of the folder part of a module path, its last separator included (both kinds are
// accepted, as module paths may carry either); 0 when the path is unknown, too long or names no
// folder.
size_t FolderLength(LPCWSTR modulePath) {
  if (!modulePath) return 0;
  size_t length = win::StrLenBounded(modulePath, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 0;
  size_t folder = length;
  while (folder > 0 && modulePath[folder - 1] != u'/' && modulePath[folder - 1] != u'\\') --folder;
  return folder;
}

}  // namespace

BOOL Mod_BuildSiblingPathFrom(WCHAR* dest, LPCWSTR modulePath, LPCWSTR siblingName) {
  if (dest) dest[0] = 0;
  if (!siblingName || !*siblingName) return FALSE;
  size_t folder = FolderLength(modulePath);
  if (folder == 0) return FALSE;
  size_t nameLength = win::StrLenBounded(siblingName, MAX_PATH);
  if (folder + nameLength >= MAX_PATH) return FALSE;
  if (dest) {
    for (size_t i = 0; i < folder; ++i) dest[i] = modulePath[i];
    for (size_t i = 0; i < nameLength; ++i) dest[folder + i] = siblingName[i];
    dest[folder + nameLength] = 0;
  }
  return TRUE;
}

BOOL Mod_BuildSiblingPath(WCHAR* dest, LPCWSTR ownName, LPCWSTR siblingName) {
  (void)ownName;
  if (dest) dest[0] = 0;
  WCHAR own[MAX_PATH] = {};
  DWORD n = GetModuleFileNameW(Mod_GetInstance(), own, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return FALSE;  // a cut module path names no real folder
  return Mod_BuildSiblingPathFrom(dest, own, siblingName);
}

BOOL Mod_ModuleFolderFrom(WCHAR* dest, DWORD capacity, LPCWSTR modulePath) {
  if (!dest || capacity == 0) return FALSE;
  dest[0] = 0;
  size_t folder = FolderLength(modulePath);
  // The folder without its separator, unless the separator is all there is (the root).
  size_t keep = folder > 1 ? folder - 1 : folder;
  if (keep == 0 || keep >= capacity) return FALSE;
  for (size_t i = 0; i < keep; ++i) dest[i] = modulePath[i];
  dest[keep] = 0;
  return TRUE;
}

BOOL Mod_GetModuleFolder(WCHAR* dest, DWORD capacity) {
  if (dest && capacity) dest[0] = 0;
  WCHAR own[MAX_PATH] = {};
  DWORD n = GetModuleFileNameW(Mod_GetInstance(), own, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return FALSE;
  return Mod_ModuleFolderFrom(dest, capacity, own);
}
