// SheetTicketFlags: the bits that say which features an output ticket of the layout filter
// gets, and ApplySheetTicketFlags, which applies them to a loaded ticket DOM in the order of the
// sheet ticket: force front side, orientation, media size, media type, input bin, output bin,
// blank page, output paper, the three removals of orientation, media size and output paper,
// one-sided duplex, the removal of duplex and of force front side. The job and document
// rewrites add two bits of their own for the public duplex keywords.
#pragma once

#include "sheet_ticket_values.h"

#include <win/msxml.h>

#include <cstdint>

namespace xpslayout {

enum SheetTicketFlag : uint32_t {
  kTicketForceFrontSide = 0x1,         // PageForceFrontSide "ForceFrontSide" (result ignored)
  kTicketMediaSize = 0x2,              // PageMediaSize from mediaSize
  kTicketOrientation = 0x4,            // PageOrientation, then PageZQdmPaperOrientation, from portrait
  kTicketMediaType = 0x8,              // PageMediaType from mediaType
  kTicketInputBin = 0x10,              // PageInputBin from inputBin
  kTicketOutputBin = 0x20,             // PageOutputBin from outputBin
  kTicketBlankPage = 0x40,             // PageFilterInsertPageType "BlankPage"
  kTicketOneSided = 0x80,              // PageDuplex "OneSided", then PageZQdmDuplexType Simplex
  kTicketOutputPaper = 0x400,          // PageZQdmOutputPaperSize from outputPaper
  kTicketRemoveMediaSize = 0x1000,     // PageMediaSize removed
  kTicketRemoveOrientation = 0x2000,   // PageOrientation, then PageZQdmPaperOrientation removed
  kTicketRemoveOutputPaper = 0x4000,   // PageZQdmOutputPaperSize removed
  kTicketRemoveDuplex = 0x8000,        // PageDuplex, then PageZQdmDuplexType removed
  kTicketRemoveForceFrontSide = 0x10000,  // PageForceFrontSide removed
  kTicketJobDuplex = 0x20000,          // JobDuplexAllDocumentsContiguously from jobDuplex
  kTicketDocumentDuplex = 0x40000,     // DocumentDuplex from documentDuplex
};

// Half- and quarter-size output: the sheet's media size and output paper.
inline constexpr uint32_t kTicketReducedOutput = kTicketOutputPaper | kTicketMediaSize;

// Applies the sheet ticket's bits (the two duplex keyword bits are not among them) in their
// order. The force-front-side writer's result is ignored; the first other failure ends the
// sequence and is returned, and the caller then keeps the ticket it had instead of this DOM.
HRESULT ApplySheetTicketFlags(IXMLDOMDocument2* ticket, uint32_t flags, const SheetTicketValues& values);

}  // namespace xpslayout
