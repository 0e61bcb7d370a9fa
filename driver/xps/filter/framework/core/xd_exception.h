// CXDException: the one exception type of the filters. It carries a failure HRESULT from deep
// inside the framework to the COM method that returns it; every COM boundary catches it and
// returns its code. It is not a standard exception, so handlers for those do not catch it.
#pragma once

#include <win/hresult.h>

#include <utility>

namespace xpsfw {

class CXDException {
 public:
  explicit CXDException(HRESULT code) : hr(code) {}
  HRESULT hr;
};

// Throws a failure as CXDException; a success passes.
inline void ThrowIfFailed(HRESULT hr) {
  if (FAILED(hr)) throw CXDException(hr);
}

// Runs body at a COM boundary: its HRESULT, or the code of a CXDException it throws.
template <typename Body>
HRESULT CatchXD(Body&& body) {
  try {
    return std::forward<Body>(body)();
  } catch (const CXDException& e) {
    return e.hr;
  }
}

}  // namespace xpsfw
