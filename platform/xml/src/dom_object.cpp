// Conversions between the DOM's COM arguments and the tree's UTF-8 text, and finding the node
// data behind an interface pointer.
#include "dom_object.h"

#include <win/text.h>

#include <cstdio>

namespace plat::xml {

std::string FromBstr(const OLECHAR* text) {
  if (!text) return std::string();
  return win::Utf16ToUtf8(std::u16string_view(text, win::StrLen(text)));
}

HRESULT ToBstr(const std::string& utf8, BSTR* out) {
  if (!out) return E_POINTER;
  // The length is passed on explicitly, so a NUL inside the text is kept. Empty text still yields
  // an allocated BSTR of length 0, so a null result means that allocation failed.
  std::u16string wide = win::Utf8ToUtf16(utf8);
  *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT ToBstrVariant(const std::string& utf8, VARIANT* out) {
  if (!out) return E_POINTER;
  // VariantInit only marks the variant as empty and does not free an earlier value. The type is
  // set after the conversion succeeds, so a failure leaves an empty variant.
  VariantInit(out);
  BSTR b = nullptr;
  HRESULT hr = ToBstr(utf8, &b);
  if (FAILED(hr)) return hr;
  out->vt = VT_BSTR;
  out->bstrVal = b;
  return S_OK;
}

bool VariantText(const VARIANT& value, std::string* text) {
  char number[32];
  switch (value.vt) {
    case VT_BSTR: *text = FromBstr(value.bstrVal); return true;
    case VT_I2: std::snprintf(number, sizeof number, "%d", value.iVal); break;
    case VT_I4:
    case VT_INT: std::snprintf(number, sizeof number, "%ld", static_cast<long>(value.lVal)); break;
    case VT_UI2: std::snprintf(number, sizeof number, "%u", value.uiVal); break;
    case VT_UI4:
    case VT_UINT: std::snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(value.ulVal)); break;
    // Any other type, including a by-reference one, is refused with *text unchanged.
    default: return false;
  }
  *text = number;
  return true;
}

NodeCore* CoreOf(IUnknown* object) {
  if (!object) return nullptr;
  void* core = nullptr;
  if (FAILED(object->QueryInterface(kNodeCoreId, &core))) return nullptr;
  // The pointer is borrowed: it is valid only while the caller holds the object.
  return static_cast<NodeCore*>(core);
}

}  // namespace plat::xml
