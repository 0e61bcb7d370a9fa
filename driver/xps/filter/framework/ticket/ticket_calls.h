// Small helpers of the ticket code around COM calls: BSTR and VARIANT arguments, and the one
// wrapper that turns what the ticket operations throw back into an HRESULT.
#pragma once

#include "core/com_bstr.h"
#include "core/xd_exception.h"

#include <win/com.h>

#include <new>
#include <utility>

namespace xpsfw::ticket {

// Runs an operation body: a CXDException gives its HRESULT, memory exhaustion E_OUTOFMEMORY.
template <typename Body>
HRESULT Guard(Body&& body) {
  try {
    return std::forward<Body>(body)();
  } catch (const CXDException& e) {
    return e.hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// A BSTR argument holding t; throws E_OUTOFMEMORY.
inline ComBstr Arg(const char16_t* t) {
  ComBstr b;
  b.Attach(AllocBstrOrThrow(t ? t : u""));
  return b;
}

// A VARIANT that borrows a BSTR (not cleared by the caller).
inline VARIANT BstrVariant(BSTR b) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = b;
  return v;
}

inline VARIANT IntVariant(LONG i) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = i;
  return v;
}

// The text of a VARIANT's BSTR into a holder (a non-BSTR value reads as no text).
inline HRESULT VariantToBstr(const VARIANT& v, ComBstr* out) {
  if (v.vt != VT_BSTR) {
    out->Empty();
    return S_OK;
  }
  return out->Assign(v.bstrVal);
}

// Owns a VARIANT and clears it on scope exit.
class OwnedVariant {
 public:
  OwnedVariant() { VariantInit(&v_); }
  ~OwnedVariant() { VariantClear(&v_); }
  OwnedVariant(const OwnedVariant&) = delete;
  OwnedVariant& operator=(const OwnedVariant&) = delete;
  VARIANT* Put() { VariantClear(&v_); return &v_; }
  const VARIANT& Get() const { return v_; }

 private:
  VARIANT v_;
};

}  // namespace xpsfw::ticket
