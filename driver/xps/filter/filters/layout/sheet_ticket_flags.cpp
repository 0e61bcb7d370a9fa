// Applying the sheet ticket's bits to a ticket DOM (see sheet_ticket_flags.h).
#include "sheet_ticket_flags.h"

#include "layout_ticket_writers.h"

namespace xpslayout {
namespace {

using Dom = IXMLDOMDocument2*;
using V = const SheetTicketValues&;

// Runs the second edit only when the first succeeded.
HRESULT Then(HRESULT first, HRESULT (*second)(Dom), Dom d) { return FAILED(first) ? first : second(d); }

// One bit and the edit it stands for. The edits are lambdas without captures, since only those
// convert to a plain function pointer; all they need comes in through the arguments.
struct FlagRow {
  uint32_t bit;
  HRESULT (*apply)(Dom, V);
};

// The rows in the order the bits are applied.
const FlagRow kRows[] = {
    {kTicketForceFrontSide, [](Dom d, V) { return WritePageForceFrontSide(d, 1); }},
    {kTicketOrientation,
     [](Dom d, V v) {
       // The page and the paper orientation are written from the same value so that they agree;
       // the second is tried only when the first succeeded.
       HRESULT hr = WritePageOrientation(d, v.portrait);
       return FAILED(hr) ? hr : WritePaperOrientation(d, v.portrait);
     }},
    {kTicketMediaSize, [](Dom d, V v) { return WritePageMediaSize(d, v.mediaSize); }},
    {kTicketMediaType, [](Dom d, V v) { return WritePageMediaType(d, v.mediaType); }},
    {kTicketInputBin, [](Dom d, V v) { return WritePageInputBin(d, v.inputBin); }},
    {kTicketOutputBin, [](Dom d, V v) { return WritePageOutputBin(d, v.outputBin); }},
    {kTicketBlankPage, [](Dom d, V) { return WriteInsertPageType(d, kBlankPage); }},
    {kTicketOutputPaper, [](Dom d, V v) { return WriteOutputPaperSize(d, v.outputPaper); }},
    {kTicketRemoveOrientation, [](Dom d, V) { return Then(RemovePageOrientation(d), RemovePaperOrientation, d); }},
    {kTicketRemoveMediaSize, [](Dom d, V) { return RemovePageMediaSize(d); }},
    {kTicketRemoveOutputPaper, [](Dom d, V) { return RemoveOutputPaperSize(d); }},
    {kTicketOneSided,
     [](Dom d, V) {
       HRESULT hr = WritePageDuplex(d, kOneSided);
       return FAILED(hr) ? hr : WriteDuplexType(d, kSimplex);
     }},
    {kTicketRemoveDuplex, [](Dom d, V) { return Then(RemovePageDuplex(d), RemoveDuplexType, d); }},
    {kTicketRemoveForceFrontSide, [](Dom d, V) { return RemovePageForceFrontSide(d); }},
};

}  // namespace

// The order of the table decides, not the value of the bits. Rows that write a feature stand
// before the rows that remove it, so with both orientation bits set the orientation is written and
// then removed.
HRESULT ApplySheetTicketFlags(IXMLDOMDocument2* ticket, uint32_t flags, const SheetTicketValues& values) {
  if (!ticket) return E_POINTER;
  for (const FlagRow& row : kRows) {
    if (!(flags & row.bit)) continue;
    HRESULT hr = row.apply(ticket, values);
    // A failure to force the front side is passed over and the remaining rows still run. Any other
    // failure stops at once and leaves the earlier edits in the DOM, which WriteSheetTicket then
    // does not attach.
    if (FAILED(hr) && row.bit != kTicketForceFrontSide) return hr;
  }
  return S_OK;
}

}  // namespace xpslayout
