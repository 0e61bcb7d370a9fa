// Sibling paths: VLDRPROC's module folder joined with a sibling's file name.
#include "sibling_path.h"

#include "module_handles.h"

#include <win/module.h>
#include <win/text.h>

BOOL Mod_BuildSiblingPathFrom(WCHAR* dest, LPCWSTR modulePath, LPCWSTR siblingName) {
  if (dest) dest[0] = 0;
  if (!modulePath || !siblingName || !*siblingName) return FALSE;
  size_t length = win::StrLenBounded(modulePath, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return FALSE;
  // The folder ends at the last separator; both kinds are accepted, as module paths may carry
  // either.
  size_t folder = length;
  while (folder > 0 && modulePath[folder - 1] != u'/' && modulePath[folder - 1] != u'\\') --folder;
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
