// Files: open, read, write, seek and size through handles, as the Win32 file API has them.
#pragma once

#include <win/types.h>

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u
#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u

extern "C" {
PLATAPI HANDLE WINAPI CreateFileW(LPCWSTR path, DWORD access, DWORD share, void* security,
                                  DWORD disposition, DWORD flags, HANDLE templateFile);
PLATAPI BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read,
                             void* overlapped);
PLATAPI BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                              void* overlapped);
PLATAPI DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
PLATAPI DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh);
PLATAPI BOOL WINAPI DeleteFileW(LPCWSTR path);
PLATAPI DWORD WINAPI GetFileAttributesW(LPCWSTR path);
PLATAPI BOOL WINAPI CreateDirectoryW(LPCWSTR path, void* security);

// ANSI forms: the path is text of the ANSI code page (CP_ACP).
PLATAPI HANDLE WINAPI CreateFileA(LPCSTR path, DWORD access, DWORD share, void* security,
                                  DWORD disposition, DWORD flags, HANDLE templateFile);
PLATAPI BOOL WINAPI DeleteFileA(LPCSTR path);

// The calling user's own temporary folder, with a trailing separator: a folder of the user's
// under the layer's root folder (<root>/temp/<uid>/), created on first use and kept private to
// the user (no one else may list or enter it), never the machine's shared /tmp. The length
// without the terminator, or the size needed (terminator included) when the buffer is short; 0
// with the last error when the folder cannot be made private.
PLATAPI DWORD WINAPI GetTempPathW(DWORD size, LPWSTR buffer);
PLATAPI DWORD WINAPI GetTempPathA(DWORD size, LPSTR buffer);
// "<path><first three characters of prefix><hex number>.tmp" into `name` (MAX_PATH characters).
// With `unique` 0 a free number is chosen and the file is made (empty, CREATE_NEW); otherwise the
// name is only formed. The number used, 0 on failure (ERROR_DIRECTORY when `path` is not a
// folder, ERROR_BUFFER_OVERFLOW when the name would not fit).
PLATAPI UINT WINAPI GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR name);

// Reads an INI file. Sections and keys are found without regard to case; blanks around keys and
// values are trimmed and one pair of matching quotes around a value is dropped. With a key name,
// the value (or `defaultValue`, trailing blanks trimmed) cut to size - 1 characters; the result
// is the count copied. With no key name, the section's key names (with no section name, the
// section names), each ended by a NUL and the list by a second NUL; when they do not fit the list
// is cut, ended by two NULs and the result is size - 2. A file that is missing or cannot be
// opened for shared reading reads as empty.
PLATAPI DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue,
                                              LPSTR buffer, DWORD size, LPCSTR fileName);
}
