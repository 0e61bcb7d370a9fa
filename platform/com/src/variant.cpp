// VARIANT life cycle: clearing what a value owns and making owning copies.
#include <win/dispatch.h>
#include <win/variant.h>

#include <cstring>

namespace {
// Type tags whose value is plain data (nothing to free, copied bit for bit).
bool IsPlainType(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY:
    case VT_DATE: case VT_ERROR: case VT_BOOL: case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4:
    case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
      return true;
    // Strings, interfaces, VT_VARIANT, arrays and tags with VT_BYREF set land here.
    default:
      return false;
  }
}

bool IsKnownType(VARTYPE vt) {
  // The flag is stripped before the test: 0x4003 counts as a reference to VT_I4. VT_VARIANT is
  // accepted only by reference, and array tags not at all.
  if (vt & VT_BYREF) return IsPlainType(vt & ~VT_BYREF) || (vt & ~VT_BYREF) == VT_BSTR ||
                            (vt & ~VT_BYREF) == VT_UNKNOWN || (vt & ~VT_BYREF) == VT_DISPATCH ||
                            (vt & ~VT_BYREF) == VT_VARIANT;
  return IsPlainType(vt) || vt == VT_BSTR || vt == VT_UNKNOWN || vt == VT_DISPATCH;
}
}  // namespace

extern "C" {
void WINAPI VariantInit(VARIANT* v) {
  if (!v) return;
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
  // This member spans the whole 8-byte union, so every other member reads as zero too.
  v->llVal = 0;
}

HRESULT WINAPI VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  if (!IsKnownType(v->vt)) return DISP_E_BADVARTYPE;
  // By-reference tags such as 0x4008 match none of the cases, so what they point to is not freed.
  switch (v->vt) {
    case VT_BSTR:
      SysFreeString(v->bstrVal);
      break;
    case VT_UNKNOWN:
      if (v->punkVal) v->punkVal->Release();
      break;
    case VT_DISPATCH:
      if (v->pdispVal) v->pdispVal->Release();
      break;
    default:
      break;
  }
  VariantInit(v);
  return S_OK;
}

HRESULT WINAPI VariantCopy(VARIANT* dst, const VARIANT* src) {
  if (!dst || !src) return E_INVALIDARG;
  if (!IsKnownType(src->vt)) return DISP_E_BADVARTYPE;
  // Must come before the clear, which would free the very value being copied.
  if (dst == src) return S_OK;
  // From here on dst is empty, and it stays so if the string copy fails.
  HRESULT hr = VariantClear(dst);
  if (FAILED(hr)) return hr;
  VARIANT copy;
  // Copies all 16 bytes whichever member is in use; owned values are then duplicated or referenced
  // below.
  std::memcpy(&copy, src, sizeof copy);
  switch (src->vt) {
    case VT_BSTR:
      if (src->bstrVal) {
        // Copying by byte length keeps embedded zeros and odd lengths.
        copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(src->bstrVal),
                                             SysStringByteLen(src->bstrVal));
        if (!copy.bstrVal) return E_OUTOFMEMORY;
      }
      break;
    case VT_UNKNOWN:
      if (copy.punkVal) copy.punkVal->AddRef();
      break;
    case VT_DISPATCH:
      if (copy.pdispVal) copy.pdispVal->AddRef();
      break;
    default:
      break;
  }
  std::memcpy(dst, &copy, sizeof copy);
  return S_OK;
}
}
