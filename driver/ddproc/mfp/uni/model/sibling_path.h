// Paths of the files that lie beside VLDRPROC: its model data and the driver's sibling modules.
// The system never searches for them; it always names VLDRPROC's own folder.
#pragma once

#include <win/types.h>

// Builds the path of `siblingName` in the folder of VLDRPROC's own module: the module's path with
// its last component replaced by the sibling's name. `ownName` is VLDRPROC's own file name as the
// callers know it; the folder is taken from the module path itself, whatever the module is called.
// The path is copied into `dest` (MAX_PATH characters) when one is given. Returns FALSE, with an
// empty `dest`, when the module path is unknown or the sibling path does not fit in MAX_PATH
// characters: such a file is then not loaded at all.
BOOL Mod_BuildSiblingPath(WCHAR* dest, LPCWSTR ownName, LPCWSTR siblingName);
// The same for an explicit module path (the part that does the work; kept apart for tests).
BOOL Mod_BuildSiblingPathFrom(WCHAR* dest, LPCWSTR modulePath, LPCWSTR siblingName);

// The folder of VLDRPROC's own module, without a trailing separator, into `dest` (`capacity`
// characters). FALSE, with an empty `dest`, when the module path is unknown or the folder does
// not fit: it is never cut.
BOOL Mod_GetModuleFolder(WCHAR* dest, DWORD capacity);
// The same for an explicit module path.
BOOL Mod_ModuleFolderFrom(WCHAR* dest, DWORD capacity, LPCWSTR modulePath);
