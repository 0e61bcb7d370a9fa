// The print-with-black job settings and their reader. The job's ticket switches the function on
// with the private feature JobZQdmPrintWithBlackForFilter (option "ON") and chooses what turns
// black with its sub-feature JobZQdmPrintWithBlackTargetForFilter: "Text" (Glyphs elements),
// "TextAndGraphics" (every element) or "All" (which leaves the pages as they are).
#pragma once

#include "ticket/print_ticket_reader.h"

#include <win/types.h>

namespace xpsblack {

enum PrintWithBlackTarget : LONG { kTargetText = 0, kTargetTextAndGraphics = 1, kTargetAll = 2 };

struct PrintWithBlackSettings {
  LONG enabled = 0;
  LONG target = kTargetTextAndGraphics;
};

inline constexpr char16_t kPrintWithBlackFeature[] = u"JobZQdmPrintWithBlackForFilter";
inline constexpr char16_t kPrintWithBlackTargetFeature[] = u"JobZQdmPrintWithBlackTargetForFilter";

// The filter's own ticket reader: the shared readers plus the print-with-black settings.
class PrintWithBlackTicketReader : public xpsfw::PrintTicketReader {
 public:
  using PrintTicketReader::PrintTicketReader;

  // Reads both features into *settings: enabled when the option is exactly "ON" and the target
  // one of the three names (its index); a target of another name disables. Either feature absent:
  // disabled, S_OK. Any other failure is returned with the settings unchanged.
  HRESULT GetPrintWithBlackSettings(PrintWithBlackSettings* settings) const;
};

}  // namespace xpsblack
