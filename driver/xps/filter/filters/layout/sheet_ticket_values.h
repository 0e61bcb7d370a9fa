// SheetTicketValues: the values the layout filter writes into the tickets it makes (job,
// document and sheet tickets): the output paper, orientation, binding, the Print Schema media
// size, input and output bins, media type and the duplex keywords of the job. Built from a
// LayoutSettings; the record owns its texts.
#pragma once

#include "layout_settings.h"
#include "ticket/paper_info.h"

namespace xpslayout {

enum PublicDuplex : LONG { kOneSided = 0, kTwoSidedShortEdge = 1, kTwoSidedLongEdge = 2 };

struct SheetTicketValues {
  xpsfw::PaperInfo outputPaper;
  LONG orientation = kPortrait;
  LONG bindingSide = kSideAuto;
  LONG bindingEdge = kEdgePlain;
  LONG portrait = 1;  // what the orientation writers take
  xpsfw::MediaSizeInfo mediaSize;
  TraySelection inputBin;
  LONG jobDuplex = kOneSided;       // set by the job rewrite only
  LONG documentDuplex = kOneSided;  // set by the job rewrite only
  LONG mediaType = 0;
  LONG outputBin = 0;
};

// Copies that report a text that could not be copied (E_OUTOFMEMORY) instead of leaving it
// empty.
HRESULT CopyPaperInfo(const xpsfw::PaperInfo& from, xpsfw::PaperInfo* to);
HRESULT CopyTraySelection(const TraySelection& from, TraySelection* to);

// The values of a settings record: its output paper, orientation and filter binding; the media
// size named by the paper's device name in its namespace, or by the paper name ("FBA4TAB" and
// "FBLETTERTAB" in the private maker namespace, others as Print Schema keywords; user papers as
// "CustomMediaSize"), in micrometres; its input tray, output tray and media type. The duplex
// fields stay OneSided. E_OUTOFMEMORY when a text cannot be copied.
HRESULT BuildSheetTicketValues(const LayoutSettings& settings, SheetTicketValues* values);

}  // namespace xpslayout
