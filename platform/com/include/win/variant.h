// VARIANT: the tagged value that COM properties and arguments travel in.
//
// The record is laid out as on Windows: the type tag and three reserved words, then an 8-byte
// union at offset 8, 16 bytes in all with 8-byte alignment (i386 Linux would otherwise align the
// 64-bit members to 4). VariantClear frees what the value owns (a BSTR, an interface reference);
// VariantCopy makes an owning copy.
#pragma once

#include <win/bstr.h>
#include <win/hresult.h>
#include <win/unknown.h>

struct IDispatch;

using VARTYPE = WORD;
using VARIANT_BOOL = SHORT;
#define VARIANT_TRUE static_cast<VARIANT_BOOL>(-1)
#define VARIANT_FALSE static_cast<VARIANT_BOOL>(0)

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
};

struct alignas(8) VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONGLONG llVal;
    ULONGLONG ullVal;
    LONG lVal;
    ULONG ulVal;
    INT intVal;
    UINT uintVal;
    SHORT iVal;
    USHORT uiVal;
    CHAR cVal;
    BYTE bVal;
    float fltVal;
    double dblVal;
    double date;
    VARIANT_BOOL boolVal;
    SCODE scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    VARIANT* pvarVal;
    void* byref;
    BYTE raw[8];
  };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;
static_assert(sizeof(VARIANT) == 16 && alignof(VARIANT) == 8);
static_assert(offsetof(VARIANT, vt) == 0 && offsetof(VARIANT, lVal) == 8 &&
              offsetof(VARIANT, dblVal) == 8 && offsetof(VARIANT, bstrVal) == 8);

#define V_VT(v) ((v)->vt)
#define V_BSTR(v) ((v)->bstrVal)
#define V_UNKNOWN(v) ((v)->punkVal)
#define V_DISPATCH(v) ((v)->pdispVal)
#define V_I4(v) ((v)->lVal)
#define V_BOOL(v) ((v)->boolVal)

extern "C" {
// Sets the value empty without looking at what it held.
PLATAPI void WINAPI VariantInit(VARIANT* v);
// Frees what the value owns and sets it empty. DISP_E_BADVARTYPE for a type tag the layer does
// not know (the value is left as it was).
PLATAPI HRESULT WINAPI VariantClear(VARIANT* v);
// Clears dst, then copies src into it: a BSTR is duplicated, an interface gets a reference; a
// by-reference value is copied as the reference. E_OUTOFMEMORY when a BSTR cannot be copied.
PLATAPI HRESULT WINAPI VariantCopy(VARIANT* dst, const VARIANT* src);
}
