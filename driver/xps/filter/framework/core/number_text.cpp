// NumberText: a number written with the framework's one precision, six decimals. The format is
// made in two steps ("%%.%uf" with the precision, then the number) so that the precision is one
// constant.
#include "core/number_text.h"

#include "core/wide_string_buffer.h"
#include "core/xd_exception.h"

namespace xpsfw {

namespace {
constexpr unsigned kDecimals = 6;
}

NumberText::NumberText(double x) { SetNumber(x); }

void NumberText::SetNumber(double x) {
  WideStringBuffer format;
  format.Format(u"%%.%uf", kDecimals);
  WideStringBuffer text;
  text.Format(format.Text(), x);
  if (FAILED(Assign(text.Text()))) throw CXDException(E_OUTOFMEMORY);
}

}  // namespace xpsfw
