// The filters' COM boundary: a body's HRESULT, the code of a CXDException it
// throws, or E_OUTOFMEMORY for a standard exception (the containers' allocations), so that no
// exception reaches a caller outside the module.
#pragma once

#include "core/xd_exception.h"

#include <exception>
#include <utility>

namespace xpsfw {

template <typename Body>
HRESULT AtComBoundary(Body&& body) {
  try {
    return CatchXD(std::forward<Body>(body));
  } catch (const std::exception&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace xpsfw
