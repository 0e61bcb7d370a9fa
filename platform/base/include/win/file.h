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
PLATAPI DWORD WINAPI GetTempPathW(DWORD size, LPWSTR buffer);
}
