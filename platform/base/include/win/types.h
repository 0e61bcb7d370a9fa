// Base types of the Win32 subset that the system's code is written against.
//
// Everything is built for 32-bit x86 (ILP32): pointers, handles, LONG and DWORD are 4 bytes, as
// in the deliverables, so records laid out with pointers at fixed offsets hold as written.
// WCHAR is char16_t: text is UTF-16 throughout, never wchar_t.
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 4, "the system is built for 32-bit x86 only");

#if defined(__i386__)
#define WINAPI __attribute__((stdcall))
#else
#define WINAPI
#endif
#define CALLBACK WINAPI
#define APIENTRY WINAPI
#define STDMETHODCALLTYPE WINAPI

// Marks a function that a module exports; the module's version script decides the final set.
#define VLDR_EXPORT __attribute__((visibility("default")))

// Declares a platform service function (exported from the platform's shared libraries).
#define PLATAPI VLDR_EXPORT

using BOOL = int32_t;
using BOOLEAN = uint8_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using INT = int32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using CHAR = char;
using UCHAR = unsigned char;
using WCHAR = char16_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using DWORD64 = uint64_t;
using INT_PTR = int32_t;
using UINT_PTR = uint32_t;
using LONG_PTR = int32_t;
using ULONG_PTR = uint32_t;
using DWORD_PTR = uint32_t;
using SIZE_T = uint32_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using LCID = DWORD;
using LANGID = WORD;

using LPVOID = void*;
using LPCVOID = const void*;
using PVOID = void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using PDWORD = DWORD*;
using LPLONG = LONG*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using PWSTR = WCHAR*;
using PCWSTR = const WCHAR*;

// Handles are opaque 32-bit values; each kind is its own type as with STRICT on Windows.
#define VLDR_DECLARE_HANDLE(name) \
  struct name##__ { int unused; }; \
  using name = name##__*

using HANDLE = void*;
VLDR_DECLARE_HANDLE(HINSTANCE);
using HMODULE = HINSTANCE;
VLDR_DECLARE_HANDLE(HWND);
VLDR_DECLARE_HANDLE(HKEY);
VLDR_DECLARE_HANDLE(HDC);
VLDR_DECLARE_HANDLE(HBITMAP);
VLDR_DECLARE_HANDLE(HICON);
VLDR_DECLARE_HANDLE(HFONT);
VLDR_DECLARE_HANDLE(HBRUSH);
VLDR_DECLARE_HANDLE(HPEN);
VLDR_DECLARE_HANDLE(HMENU);
VLDR_DECLARE_HANDLE(HRSRC);
using HGDIOBJ = void*;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;
using FARPROC = int(WINAPI*)();

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define MAX_PATH 260
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))
#define INFINITE 0xFFFFFFFFu

#define MAKEWORD(a, b) (static_cast<WORD>((static_cast<BYTE>(a)) | (static_cast<WORD>(static_cast<BYTE>(b)) << 8)))
#define MAKELONG(a, b) (static_cast<LONG>((static_cast<WORD>(a)) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xFFFF))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xFFFF))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xFF))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xFF))

struct POINT { LONG x; LONG y; };
struct SIZE { LONG cx; LONG cy; };
struct RECT { LONG left; LONG top; LONG right; LONG bottom; };
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct FILETIME { DWORD dwLowDateTime; DWORD dwHighDateTime; };
struct SYSTEMTIME {
  WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};
static_assert(sizeof(RECT) == 16 && sizeof(SYSTEMTIME) == 16);
