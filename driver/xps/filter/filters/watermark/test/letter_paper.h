// Test support: US Letter at 600 dots per inch (816 x 1056 in 1/96 inch) as the page's input
// paper, with 100-dot side margins and a chosen top margin and printable height.
#pragma once

#include "ticket/paper_info.h"

namespace xpswmk::testing {

inline xpsfw::PaperInfoPair LetterPaper(LONG marginYDots = 100, LONG printableHeightDots = 6400) {
  xpsfw::PaperInfoPair pair;
  xpsfw::PaperInfo& p = pair.input;
  p.widthDots = 5100;
  p.heightDots = 6600;
  p.printableWidthDots = 4900;
  p.printableHeightDots = printableHeightDots;
  p.marginXDots = 100;
  p.marginYDots = marginYDots;
  return pair;
}

}  // namespace xpswmk::testing
