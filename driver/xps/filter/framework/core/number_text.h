// NumberText: a ComBstr holding a number as it is written into markup, with six decimals
// ("%.6f" in the C locale): 816 is "816.000000", -0.5 is "-0.500000".
#pragma once

#include "core/com_bstr.h"

namespace xpsfw {

class NumberText : public ComBstr {
 public:
  NumberText() = default;
  // SetNumber(x); throws CXDException as SetNumber does.
  explicit NumberText(double x);
  // Throws CXDException (E_OUTOFMEMORY) when the text cannot be made.
  void SetNumber(double x);
};

}  // namespace xpsfw
