// Paper records read from the tickets: PaperInfo (one paper: name, device name, size in 0.01 mm,
// size, printable size and margins in device dots), PaperInfoPair (the input paper the document
// was laid out for and the output sheet, with the UsePaperSize and PaperSizeTwice flags) and
// MediaSizeInfo (a Print Schema media size in micrometres with its name).
#pragma once

#include "core/com_bstr.h"

#include <win/types.h>

namespace xpsfw {

// Dots per inch of a resolution index (0: 600, 1: 1200).
inline constexpr int kResolutionDpi[] = {600, 1200};

struct PrintableArea {
  double left, top, width, height;  // 1/96 inch
};

class PaperInfo {
 public:
  // An A4 sheet at 600 dpi with 100-dot margins.
  PaperInfo() = default;
  PaperInfo(const PaperInfo& other) = default;
  PaperInfo& operator=(const PaperInfo& other) = default;

  void SwapAxes();
  bool SameAs(const PaperInfo& other) const;
  bool IsUserPaper() const;
  bool IsTabPaper() const;
  bool IsValid() const;
  // The printable rectangle in 1/96 inch at the index's resolution; nothing for a null out or an
  // unknown index.
  void GetPrintableArea(int resolutionIndex, PrintableArea* area) const;
  // farMarginX/YDots from the size, the near margin and the printable size.
  void ComputeFarMargins();

  ComBstr paperName;
  LONG nameKind = 1;
  ComBstr deviceName;
  LONG width = 21000, height = 29700;
  LONG widthDots = 4960, heightDots = 7015;
  LONG printableWidthDots = 4760, printableHeightDots = 6815;
  LONG marginXDots = 100, marginYDots = 100;
  LONG farMarginXDots = 100, farMarginYDots = 100;
};

struct PaperInfoPair {
  PaperInfo input;
  PaperInfo output;
  LONG outputIsInput = 0;
  LONG outputIsTwiceInput = 0;
};

struct MediaSizeInfo {
  LONG width = 210000;
  LONG height = 279000;
  ComBstr name{u"_Undefined_"};
  // Set by the code that fills the record; starts as the keywords kind so that it is never read
  // unset.
  LONG nameKind = 1;
};

}  // namespace xpsfw
