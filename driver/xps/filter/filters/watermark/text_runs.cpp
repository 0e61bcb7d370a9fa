// The text runs' default answer for the font part of a run (see text_runs.h).
#include "text_runs.h"

namespace xpswmk {

HRESULT TextRuns::GetFontPart(LPCWSTR, PageResource** part, BSTR* faceName, LONG* style) {
  if (!part || !faceName || !style) return E_POINTER;
  *part = nullptr;
  *faceName = nullptr;
  *style = kStyleRegular;
  return E_NOTIMPL;
}

}  // namespace xpswmk
