// The feature writers of the layout filter's output tickets. Each works on one loaded ticket DOM
// (a PrintTicket): it checks its value (E_INVALIDARG, the ticket untouched, for a value outside
// its range), makes sure the ticket declares the namespaces its names use (the Print Schema
// keywords, and XML Schema and XML Schema instance for typed values, under their usual prefixes
// psk, xsd and xsi, or ns0000 ... when such a prefix is taken), removes every feature of its name
// and appends the new feature to the ticket's root. Names are built with the ticket's own
// prefixes. A DOM failure is returned and may leave the feature removed without its
// replacement: callers then drop the DOM.
//
// The remove-only forms delete the feature (PageMediaSize also its two parameter initialisers);
// they succeed with S_FALSE when nothing was there.
#pragma once

#include "layout_settings.h"
#include "ticket/paper_info.h"

#include <win/msxml.h>

namespace xpslayout {

// Options of PageFilterInsertPageType.
enum InsertPageType : LONG { kSeparatorPage = 0, kBlankPage = 1, kCoverPage = 2 };

// psk:PageOrientation, Option psk:Landscape (0) or psk:Portrait (1).
HRESULT WritePageOrientation(IXMLDOMDocument2* ticket, LONG portrait);
// zqdm:PageZQdmPaperOrientation, Option zqdm:Landscape (0) or zqdm:Portrait (1).
HRESULT WritePaperOrientation(IXMLDOMDocument2* ticket, LONG portrait);
// psk:PageMediaSize with an Option named in the size's namespace kind: the width and height as
// integer scored properties, or for "CustomMediaSize" as parameter references with the two
// parameter initialisers psk:PageMediaSizeMediaSizeWidth/Height appended to the root. An empty
// name or a kind outside 0..3 gives E_INVALIDARG.
HRESULT WritePageMediaSize(IXMLDOMDocument2* ticket, const xpsfw::MediaSizeInfo& size);
// zqdm:PageZQdmOutputPaperSize with Option zqdm:<paper name>: the eight integer scored
// properties, then the device name as an xsd:QName in its kind's prefix when there is one. An
// empty paper name, or a device name of a kind outside 0..3, gives E_INVALIDARG.
HRESULT WriteOutputPaperSize(IXMLDOMDocument2* ticket, const xpsfw::PaperInfo& paper);
// psk:PageMediaType, Option psk:<media name> of the media type list (0..14).
HRESULT WritePageMediaType(IXMLDOMDocument2* ticket, LONG mediaType);
// psk:PageInputBin: Option the device name in its kind when the bin has one, else by index
// psk:AutoSelect, psk:Manual, zq:TRAY1 ... zq:TRAY9, zq:PITRAY1, zq:PITRAY2, zq:ManualDuplex
// (0..13).
HRESULT WritePageInputBin(IXMLDOMDocument2* ticket, const TraySelection& bin);
// psk:PageOutputBin, Option zq:Auto, zq:MAIN, zq:SUB, zq:Bin1 ... zq:Bin13 (0..15).
HRESULT WritePageOutputBin(IXMLDOMDocument2* ticket, LONG outputBin);
// psk:PageForceFrontSide, Option psk:ForceFrontSide for 1, psk:None for any other value.
HRESULT WritePageForceFrontSide(IXMLDOMDocument2* ticket, LONG force);
// zq:PageDuplex, Option zq:OneSided, zq:TwoSidedShortEdge or zq:TwoSidedLongEdge (0..2).
HRESULT WritePageDuplex(IXMLDOMDocument2* ticket, LONG duplex);
// zqdm:PageZQdmDuplexType, Option zqdm:Simplex (0) or zqdm:Duplex (1).
HRESULT WriteDuplexType(IXMLDOMDocument2* ticket, LONG duplexType);
// zq:PageFilterInsertPageType, Option zq:SeparatorPage, zq:BlankPage or zq:CoverPage (0..2). The
// feature is removed from both private namespaces first, so the ticket holds it once.
HRESULT WriteInsertPageType(IXMLDOMDocument2* ticket, LONG type);
// psk:JobDuplexAllDocumentsContiguously and psk:DocumentDuplex, Options psk:OneSided,
// psk:TwoSidedShortEdge, psk:TwoSidedLongEdge (0..2).
HRESULT WriteJobDuplexAllDocumentsContiguously(IXMLDOMDocument2* ticket, LONG duplex);
HRESULT WriteDocumentDuplex(IXMLDOMDocument2* ticket, LONG duplex);

HRESULT RemovePageOrientation(IXMLDOMDocument2* ticket);
HRESULT RemovePaperOrientation(IXMLDOMDocument2* ticket);
HRESULT RemovePageMediaSize(IXMLDOMDocument2* ticket);
HRESULT RemoveOutputPaperSize(IXMLDOMDocument2* ticket);
HRESULT RemovePageDuplex(IXMLDOMDocument2* ticket);
HRESULT RemoveDuplexType(IXMLDOMDocument2* ticket);
HRESULT RemovePageForceFrontSide(IXMLDOMDocument2* ticket);

// The selected option of psk:DocumentDuplex and psk:JobDuplexAllDocumentsContiguously as 0..2;
// ERROR_NOT_FOUND when absent; an unknown option leaves *duplex unchanged.
HRESULT ReadDocumentDuplex(IXMLDOMDocument2* ticket, LONG* duplex);
HRESULT ReadJobDuplexAllDocumentsContiguously(IXMLDOMDocument2* ticket, LONG* duplex);

}  // namespace xpslayout
