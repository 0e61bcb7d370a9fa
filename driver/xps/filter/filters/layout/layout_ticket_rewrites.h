// The job and document ticket rewrites of the layout filter's hooks: which features the new
// ticket of the FixedDocumentSequence and of each FixedDocument gets (the flags and values,
// decided from the settings read from the merged tickets), the edits on the part's own ticket
// DOM, and writing the result as a new PrintTicket part that replaces the part's own.
//
// A rewrite that cannot carry every feature its flags ask for keeps the part's own ticket: a
// writer that fails on the ticket ends the rewrite without writing. Only a writer that refused
// its value (E_INVALIDARG, the ticket untouched) is passed over where the output paper and
// duplex keywords are written.
#pragma once

#include "layout_settings.h"
#include "sheet_ticket_flags.h"
#include "sheet_ticket_values.h"

#include <win/msxml.h>
#include <win/xps_parts.h>

#include <cstdint>

namespace xpsfw {
class XpsFilterBase;
}

namespace xpslayout {

struct TicketRewrite {
  uint32_t flags = 0;
  SheetTicketValues values;
};

// PageZQdmFullBleed of a merged ticket: "ON" 1; "OFF", another option or none 0.
int ReadFullBleed(IXMLDOMDocument2* ticket);

// The media size bit of a level's papers: set when the output paper differs from the input
// paper (PaperInfo::SameAs), or is the same paper but a user paper or printed with full bleed.
uint32_t PaperRuleFlags(const xpsfw::PaperInfoPair& paper, int fullBleed);

// The job rewrite's flags and values: values from jobSettings; half-size output adds the
// reduced-output bits; an N-up duplex job outside booklet mode writes the public job duplex of
// the current filter binding's edge (long edge: TwoSidedLongEdge, short edge:
// TwoSidedShortEdge); booklet mode turns the orientation unless the N-up grid is turned and makes
// the job and document duplex TwoSidedShortEdge where the merged job ticket says otherwise; then
// the paper rule with the merged ticket's full bleed, and the output paper for "UsePaperSize".
HRESULT PlanJobRewrite(const LayoutSettings& jobSettings, const LayoutSettings& current, LONG halfSizeOutput,
                       LONG bookletMode, IXMLDOMDocument2* mergedJobTicket, TicketRewrite* plan);
// The document rewrite's: the reduced-output bits, the paper rule and the output paper, from the
// document's settings and merged ticket.
HRESULT PlanDocumentRewrite(const LayoutSettings& documentSettings, LONG halfSizeOutput,
                            IXMLDOMDocument2* mergedDocumentTicket, TicketRewrite* plan);

// The edits on a loaded ticket DOM. S_OK: the DOM is to be written; a failure: the part keeps
// its own ticket.
// Job: orientation (0x4), media size (0x2), output paper (0x400), job duplex (0x20000), document
// duplex (0x40000).
HRESULT RewriteJobTicketDom(IXMLDOMDocument2* ticket, uint32_t flags, const SheetTicketValues& values);
// Document: orientation, media size, output paper, then the removals 0x2000, 0x1000, 0x4000.
HRESULT RewriteDocumentTicketDom(IXMLDOMDocument2* ticket, uint32_t flags, const SheetTicketValues& values);

// The part forms: the part's own ticket is loaded, rewritten and written through the filter's
// WriteJobPrintTicket / WriteDocumentPrintTicket as a new part named "ZQLayout_PT_...xml".
// E_POINTER for a null filter or part. S_FALSE when the part has no ticket (nothing is written),
// and for the document with flags 0; a failure when the ticket cannot be loaded, rewritten or
// written (the part keeps its own ticket).
HRESULT RewriteJobTicket(xpsfw::XpsFilterBase* filter, IFixedDocumentSequence* sequence, uint32_t flags,
                         const SheetTicketValues& values);
HRESULT RewriteDocumentTicket(xpsfw::XpsFilterBase* filter, IFixedDocument* document, uint32_t flags,
                              const SheetTicketValues& values);

}  // namespace xpslayout
