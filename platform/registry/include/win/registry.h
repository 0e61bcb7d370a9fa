// The registry: predefined root keys, keys opened by handle, typed values.
//
// HKEY_LOCAL_MACHINE is the machine's hive, HKEY_CURRENT_USER the hive of the process's user, and
// HKEY_USERS holds one hive per user, named by the user's SID text; a thread that impersonates
// reaches the impersonated user's hive as HKEY_USERS\<SID>. Key and value names compare without
// regard to case and keep the case they were created with. Every write is atomic and durable,
// also against other processes using the same hive at the same time.
//
// Results are Win32 codes (LSTATUS). Beyond the usual ones: ERROR_INVALID_HANDLE for a handle
// that is not an open key; ERROR_KEY_DELETED for a handle whose key was deleted; ERROR_BADDB for
// a hive database that is corrupt or not a hive; ERROR_CANTOPEN, ERROR_CANTREAD and
// ERROR_CANTWRITE when a hive cannot be opened, read or written (plat/registry.h tells why).
#pragma once

#include <win/types.h>

#ifndef ERROR_BAD_PATHNAME
#define ERROR_BAD_PATHNAME 161L
#endif
#ifndef ERROR_BADDB
#define ERROR_BADDB 1009L
#endif

using LSTATUS = LONG;
using REGSAM = DWORD;
using PHKEY = HKEY*;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u)))

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_DWORD_LITTLE_ENDIAN 4u
#define REG_DWORD_BIG_ENDIAN 5u
#define REG_LINK 6u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u
#define REG_QWORD_LITTLE_ENDIAN 11u

#define DELETE 0x00010000u
#define READ_CONTROL 0x00020000u
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#define KEY_READ 0x00020019u
#define KEY_EXECUTE 0x00020019u
#define KEY_WRITE 0x00020006u
#define KEY_ALL_ACCESS 0x000F003Fu

#define REG_OPTION_NON_VOLATILE 0x0000u
#define REG_OPTION_VOLATILE 0x0001u
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

extern "C" {
// Opens or creates every missing key of the path (one atomic write); the disposition tells
// which. Creating needs KEY_CREATE_SUB_KEY on the parent handle.
PLATAPI LSTATUS WINAPI RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass,
                                       DWORD options, REGSAM access, void* security,
                                       PHKEY result, LPDWORD disposition);
PLATAPI LSTATUS WINAPI RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access,
                                     PHKEY result);
PLATAPI LSTATUS WINAPI RegCloseKey(HKEY key);
// The two-call pattern: no data buffer reports the size; a short one gives ERROR_MORE_DATA with
// the needed size. A missing value is ERROR_FILE_NOT_FOUND. Data comes back as stored.
PLATAPI LSTATUS WINAPI RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved,
                                        LPDWORD type, LPBYTE data, LPDWORD dataSize);
PLATAPI LSTATUS WINAPI RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type,
                                      const BYTE* data, DWORD dataSize);
PLATAPI LSTATUS WINAPI RegDeleteValueW(HKEY key, LPCWSTR valueName);
// Deletes a key without subkeys (ERROR_ACCESS_DENIED when it has some).
PLATAPI LSTATUS WINAPI RegDeleteKeyW(HKEY key, LPCWSTR subKey);
// Deletes the subkey with everything below it; a null subkey empties the key itself.
PLATAPI LSTATUS WINAPI RegDeleteTreeW(HKEY key, LPCWSTR subKey);
// Subkeys in name order, values in the order they were first set; ERROR_NO_MORE_ITEMS past the
// end; a short name or data buffer gives ERROR_MORE_DATA. Name sizes are in characters.
PLATAPI LSTATUS WINAPI RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize,
                                     LPDWORD reserved, LPWSTR keyClass, LPDWORD classSize,
                                     FILETIME* lastWrite);
PLATAPI LSTATUS WINAPI RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize,
                                     LPDWORD reserved, LPDWORD type, LPBYTE data,
                                     LPDWORD dataSize);
// Counts and longest names (characters, no terminator) and data (bytes) of a key.
PLATAPI LSTATUS WINAPI RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classSize,
                                        LPDWORD reserved, LPDWORD subKeys, LPDWORD maxSubKeyLen,
                                        LPDWORD maxClassLen, LPDWORD values,
                                        LPDWORD maxValueNameLen, LPDWORD maxValueLen,
                                        LPDWORD securityDescriptorSize, FILETIME* lastWrite);
}
