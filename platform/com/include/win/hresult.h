// COM result codes: HRESULT, the success and failure tests, and the codes the system returns and
// reads. An HRESULT is a signed 32-bit value whose sign bit marks a failure.
#pragma once

#include <win/types.h>

using HRESULT = LONG;
using SCODE = LONG;

// Defines the result codes and the macros that test, build and take apart an HRESULT. The sign bit
// carries failure, the bits above the low 16 the facility, and the low 16 the code, so the tests
// need just a signed comparison.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

#define SEVERITY_SUCCESS 0
#define SEVERITY_ERROR 1
#define FACILITY_NULL 0
#define FACILITY_RPC 1
#define FACILITY_DISPATCH 2
#define FACILITY_STORAGE 3
#define FACILITY_ITF 4
#define FACILITY_WIN32 7

// The parts are shifted as unsigned values to keep bit 31 out of signed arithmetic. Severity 1,
// facility 7 and code 5 give 0x80070005, the value of E_ACCESSDENIED.
#define MAKE_HRESULT(sev, fac, code) \
  static_cast<HRESULT>((static_cast<uint32_t>(sev) << 31) | (static_cast<uint32_t>(fac) << 16) | \
                       static_cast<uint32_t>(code))
#define HRESULT_CODE(hr) ((hr) & 0xFFFF)
// The mask also removes the copies of the sign bit that the right shift of a negative value brings
// in.
#define HRESULT_FACILITY(hr) (((hr) >> 16) & 0x1FFF)

namespace win {
// A Win32 error code as an HRESULT: 0 and negative values pass unchanged, others get the Win32
// facility and the failure bit.
constexpr HRESULT HResultFromWin32(LONG code) {
  // Letting negative values through makes a second conversion harmless: 5 becomes 0x80070005,
  // which is negative and comes back unchanged.
  return code <= 0 ? code
                   : static_cast<HRESULT>((static_cast<uint32_t>(code) & 0xFFFFu) | 0x80070000u);
}
}  // namespace win
#define HRESULT_FROM_WIN32(x) (::win::HResultFromWin32(static_cast<LONG>(x)))

// Pastes a u suffix onto the argument, so it must be a plain literal, not a macro or an
// expression.
#define VLDR_HR(x) static_cast<HRESULT>(x##u)

#define S_OK static_cast<HRESULT>(0)
// S_FALSE is positive and passes SUCCEEDED, so a comparison with S_OK is a stricter test than
// SUCCEEDED.
#define S_FALSE static_cast<HRESULT>(1)

#define E_UNEXPECTED VLDR_HR(0x8000FFFF)
#define E_NOTIMPL VLDR_HR(0x80004001)
#define E_NOINTERFACE VLDR_HR(0x80004002)
#define E_POINTER VLDR_HR(0x80004003)
#define E_ABORT VLDR_HR(0x80004004)
#define E_FAIL VLDR_HR(0x80004005)
#define E_PENDING VLDR_HR(0x8000000A)
#define E_BOUNDS VLDR_HR(0x8000000B)
#define E_ACCESSDENIED VLDR_HR(0x80070005)
#define E_HANDLE VLDR_HR(0x80070006)
#define E_OUTOFMEMORY VLDR_HR(0x8007000E)
#define E_INVALIDARG VLDR_HR(0x80070057)

#define RPC_E_CHANGED_MODE VLDR_HR(0x80010106)

#define DISP_E_UNKNOWNINTERFACE VLDR_HR(0x80020001)
#define DISP_E_MEMBERNOTFOUND VLDR_HR(0x80020003)
#define DISP_E_PARAMNOTFOUND VLDR_HR(0x80020004)
#define DISP_E_TYPEMISMATCH VLDR_HR(0x80020005)
#define DISP_E_UNKNOWNNAME VLDR_HR(0x80020006)
#define DISP_E_BADVARTYPE VLDR_HR(0x80020008)
#define DISP_E_EXCEPTION VLDR_HR(0x80020009)
#define DISP_E_OVERFLOW VLDR_HR(0x8002000A)
#define DISP_E_BADPARAMCOUNT VLDR_HR(0x8002000E)

#define STG_E_INVALIDFUNCTION VLDR_HR(0x80030001)
#define STG_E_FILENOTFOUND VLDR_HR(0x80030002)
#define STG_E_ACCESSDENIED VLDR_HR(0x80030005)
#define STG_E_INSUFFICIENTMEMORY VLDR_HR(0x80030008)
#define STG_E_INVALIDPOINTER VLDR_HR(0x80030009)
#define STG_E_WRITEFAULT VLDR_HR(0x8003001D)
#define STG_E_READFAULT VLDR_HR(0x8003001E)
#define STG_E_INVALIDPARAMETER VLDR_HR(0x80030057)
#define STG_E_MEDIUMFULL VLDR_HR(0x80030070)
#define STG_E_INVALIDFLAG VLDR_HR(0x800300FF)
#define STG_E_REVERTED VLDR_HR(0x80030102)

#define CLASS_E_NOAGGREGATION VLDR_HR(0x80040110)
#define CLASS_E_CLASSNOTAVAILABLE VLDR_HR(0x80040111)
#define REGDB_E_CLASSNOTREG VLDR_HR(0x80040154)
#define CO_E_NOTINITIALIZED VLDR_HR(0x800401F0)
