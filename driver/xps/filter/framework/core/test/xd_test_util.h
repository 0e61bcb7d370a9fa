// Helpers of the framework's tests: the HRESULT a CXDException carries out of a call.
#pragma once

#include "core/xd_exception.h"

#include <string>

namespace xpsfw::test {

// S_OK when body returns normally, else the code of the CXDException it throws.
template <typename Body>
HRESULT ThrownCode(Body&& body) {
  try {
    body();
    return S_OK;
  } catch (const CXDException& e) {
    return e.hr;
  }
}

inline std::string Narrow(const char16_t* s) {
  std::string out;
  for (; s && *s; ++s) out.push_back(*s < 0x80 ? static_cast<char>(*s) : '?');
  return out;
}

}  // namespace xpsfw::test
