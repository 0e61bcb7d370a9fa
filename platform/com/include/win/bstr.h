// BSTR: the text type of COM interfaces.
//
// A BSTR points at UTF-16 text that is preceded by its length in bytes (a DWORD) and followed by
// a terminator; it may hold embedded NULs. A null BSTR reads as the empty text everywhere.
// Blocks come from the COM task allocator's failure-injectable pool (plat/com_testing.h).
#pragma once

#include <win/types.h>

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;

extern "C" {
// A copy of a terminated text; null for a null text or when no memory is left.
PLATAPI BSTR WINAPI SysAllocString(const OLECHAR* text);
// A BSTR of `length` characters copied from text (zero-filled when text is null).
PLATAPI BSTR WINAPI SysAllocStringLen(const OLECHAR* text, UINT length);
// A BSTR of `length` bytes copied from bytes (zero-filled when bytes is null), terminated.
PLATAPI BSTR WINAPI SysAllocStringByteLen(LPCSTR bytes, UINT length);
// Replaces *bstr with a copy of text; FALSE (and *bstr unchanged) when no memory is left.
PLATAPI INT WINAPI SysReAllocString(BSTR* bstr, const OLECHAR* text);
PLATAPI INT WINAPI SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT length);
PLATAPI void WINAPI SysFreeString(BSTR bstr);
// Length in characters / in bytes; 0 for a null BSTR.
PLATAPI UINT WINAPI SysStringLen(BSTR bstr);
PLATAPI UINT WINAPI SysStringByteLen(BSTR bstr);
}

namespace win {
// Number of BSTRs allocated and not yet freed in the process (for leak checks in tests).
PLATAPI size_t LiveBstrCount();
}  // namespace win
