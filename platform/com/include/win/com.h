// The COM library: apartments, object creation from the class table, the task allocator,
// identifiers and their text, and the file-time clock. Includes every COM type header, so that
// code using COM includes this one header.
//
// Apartments are a per-thread count: the first CoInitializeEx of a thread gives S_OK, later ones
// with the same model S_FALSE (each needs its CoUninitialize), one with the other model
// RPC_E_CHANGED_MODE (not counted). CoCreateInstance needs an initialised thread
// (CO_E_NOTINITIALIZED otherwise) and finds classes in the process-wide table that the layer's
// services fill (plat/com.h); an unknown class gives REGDB_E_CLASSNOTREG.
#pragma once

#include <win/bstr.h>
#include <win/dispatch.h>
#include <win/guid.h>
#include <win/hresult.h>
#include <win/stream.h>
#include <win/unknown.h>
#include <win/variant.h>

enum COINIT : DWORD {
  COINIT_MULTITHREADED = 0x0,
  COINIT_APARTMENTTHREADED = 0x2,
  COINIT_DISABLE_OLE1DDE = 0x4,
  COINIT_SPEED_OVER_MEMORY = 0x8,
};

enum CLSCTX : DWORD {
  CLSCTX_INPROC_SERVER = 0x1,
  CLSCTX_INPROC_HANDLER = 0x2,
  CLSCTX_LOCAL_SERVER = 0x4,
  CLSCTX_REMOTE_SERVER = 0x10,
  CLSCTX_ALL = 0x17,
  CLSCTX_INPROC = 0x3,
  CLSCTX_SERVER = 0x15,
};

extern "C" {
PLATAPI HRESULT WINAPI CoInitializeEx(LPVOID reserved, DWORD coInit);
PLATAPI HRESULT WINAPI CoInitialize(LPVOID reserved);
PLATAPI void WINAPI CoUninitialize();

PLATAPI HRESULT WINAPI CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid,
                                        LPVOID* out);

// Task memory: blocks that cross interfaces (names in STATSTG, identifier texts). Blocks above
// 0x7FFF0000 bytes fail; tests can make allocations fail (plat/com_testing.h).
PLATAPI LPVOID WINAPI CoTaskMemAlloc(SIZE_T bytes);
PLATAPI LPVOID WINAPI CoTaskMemRealloc(LPVOID block, SIZE_T bytes);
PLATAPI void WINAPI CoTaskMemFree(LPVOID block);

// A new random (version 4) identifier.
PLATAPI HRESULT WINAPI CoCreateGuid(GUID* guid);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case, in a CoTaskMemAlloc block.
PLATAPI HRESULT WINAPI StringFromCLSID(REFCLSID clsid, LPOLESTR* text);
PLATAPI HRESULT WINAPI StringFromIID(REFIID iid, LPOLESTR* text);
// The same text into a caller's buffer; returns the characters written with the terminator (39),
// or 0 when the buffer holds fewer than 39.
PLATAPI int WINAPI StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity);
// Parses the braced form (hex digits of either case); CO_E_CLASSSTRING when malformed.
PLATAPI HRESULT WINAPI CLSIDFromString(LPCOLESTR text, LPCLSID clsid);

// The current time as a FILETIME (100-ns units since 1 January 1601 UTC).
PLATAPI HRESULT WINAPI CoFileTimeNow(FILETIME* time);
}

#define CO_E_CLASSSTRING VLDR_HR(0x800401F3)
