// Globally unique identifiers: GUID, IID and CLSID, their comparison, and the way a header
// declares the identifier of a class or of an interface.
//
// Identifiers are `inline constexpr` objects, so every module that includes a header holds the
// same value without one defining library. An interface declared with VLDR_DECLARE_IID also gets
// an InterfaceTraits entry, through which win::IidOf<I>() finds its identifier at compile time
// (a query for an interface without a declared identifier does not compile).
#pragma once

#include <win/types.h>

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
static_assert(sizeof(GUID) == 16);

using IID = GUID;
using CLSID = GUID;
using LPGUID = GUID*;
using LPIID = IID*;
using LPCLSID = CLSID*;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

constexpr bool IsEqualGUID(REFGUID a, REFGUID b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
constexpr bool IsEqualIID(REFIID a, REFIID b) { return IsEqualGUID(a, b); }
constexpr bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return IsEqualGUID(a, b); }
constexpr bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
#define IID_NULL GUID_NULL
#define CLSID_NULL GUID_NULL

// Defines a named identifier (a CLSID, a property set, ...) at namespace scope.
#define VLDR_DEFINE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
  inline constexpr GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}

namespace win {
// Specialised for every interface declared with VLDR_DECLARE_IID; left undefined otherwise.
template <typename Interface>
struct InterfaceTraits;

template <typename Interface>
constexpr const IID& IidOf() {
  return InterfaceTraits<Interface>::iid;
}
}  // namespace win

// Declares IID_<Interface> and binds it to the interface type. Use at global namespace scope,
// after the interface's declaration.
#define VLDR_DECLARE_IID(Interface, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
  VLDR_DEFINE_GUID(IID_##Interface, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8);  \
  namespace win {                                                              \
  template <>                                                                  \
  struct InterfaceTraits<::Interface> {                                        \
    static constexpr const IID& iid = ::IID_##Interface;                       \
  };                                                                           \
  }
