// The job and document ticket rewrites (see layout_ticket_rewrites.h).
#include "layout_ticket_rewrites.h"

#include "core/part_name_generator.h"
#include "filter/xps_filter_base.h"
#include "layout_ticket_writers.h"
#include "parts/load_xml_dom.h"
#include "ticket/feature_accessor.h"
#include "ticket/ticket_calls.h"

#include <win/comptr.h>

namespace xpslayout {
namespace {

using Dom = IXMLDOMDocument2*;
using V = const SheetTicketValues&;

// One row of a rewrite table: apply runs only when bit is set in the flags. It is a plain function
// pointer, so the lambdas in the tables must not capture anything; all they need comes in through
// the DOM and the values.
struct RewriteStep {
  uint32_t bit;
  HRESULT (*apply)(Dom, V);
  // The step may refuse its value (E_INVALIDARG, the ticket untouched) without ending the rewrite.
  bool mayRefuse;
};

// Writes the public and the private orientation feature from the same value, so that the two
// agree. A value other than 0 or 1 is refused by the first writer, before either feature is
// touched.
HRESULT Orientation(Dom d, V v) {
  HRESULT hr = WritePageOrientation(d, v.portrait);
  return FAILED(hr) ? hr : WritePaperOrientation(d, v.portrait);
}
HRESULT MediaSize(Dom d, V v) { return WritePageMediaSize(d, v.mediaSize); }
HRESULT OutputPaper(Dom d, V v) { return WriteOutputPaperSize(d, v.outputPaper); }

// Flag bits without a row here are ignored, so a removal bit in the job's flags has no effect on
// the job ticket.
const RewriteStep kJobSteps[] = {
    {kTicketOrientation, Orientation, false},
    {kTicketMediaSize, MediaSize, false},
    {kTicketOutputPaper, OutputPaper, true},
    {kTicketJobDuplex, [](Dom d, V v) { return WriteJobDuplexAllDocumentsContiguously(d, v.jobDuplex); }, true},
    {kTicketDocumentDuplex, [](Dom d, V v) { return WriteDocumentDuplex(d, v.documentDuplex); }, true},
};

// The removals come after the writers, so if a feature's write bit and its remove bit are both
// set, the feature ends up removed.
const RewriteStep kDocumentSteps[] = {
    {kTicketOrientation, Orientation, false},
    {kTicketMediaSize, MediaSize, false},
    {kTicketOutputPaper, OutputPaper, true},
    {kTicketRemoveOrientation,
     [](Dom d, V) {
       // A removal that finds nothing returns S_FALSE, which is not a failure, so the paper
       // orientation is still removed when the page orientation was absent.
       HRESULT hr = RemovePageOrientation(d);
       return FAILED(hr) ? hr : RemovePaperOrientation(d);
     },
     false},
    {kTicketRemoveMediaSize, [](Dom d, V) { return RemovePageMediaSize(d); }, false},
    {kTicketRemoveOutputPaper, [](Dom d, V) { return RemoveOutputPaperSize(d); }, false},
};

template <size_t N>
HRESULT RunSteps(const RewriteStep (&steps)[N], Dom ticket, uint32_t flags, V values) {
  if (!ticket) return E_POINTER;
  for (const RewriteStep& step : steps) {
    if (!(flags & step.bit)) continue;
    HRESULT hr = step.apply(ticket, values);
    // An empty paper name makes the output paper step return E_INVALIDARG, and the loop goes on;
    // an empty media size name returns the same code but ends the rewrite, because its row has
    // mayRefuse false. Other failures end it for every row, as the DOM may already be half edited.
    if (FAILED(hr) && !(step.mayRefuse && hr == E_INVALIDARG)) return hr;
  }
  return S_OK;
}

// Loads the part's own ticket, rewrites it and hands it to write under a new part name.
template <typename Part, typename Write>
HRESULT RewritePart(Part* part, uint32_t flags, V values, HRESULT (*rewrite)(Dom, uint32_t, V), Write&& write) {
  // Everything that can fail comes before write is called, so an early return leaves the part with
  // the ticket it had.
  xpsfw::PartNameGenerator names(u"Layout");
  xpsfw::ComBstr name;
  HRESULT hr = names.MakeName(xpsfw::kPartPrintTicket, name.Put());
  if (FAILED(hr)) return hr;
  win::ComPtr<IPartPrintTicket> own;
  hr = part->GetPrintTicket(own.Put());
  // A failed GetPrintTicket is treated like a missing ticket: the caller gets S_FALSE, not the
  // error.
  if (FAILED(hr) || !own) return S_FALSE;  // a part without a ticket keeps none
  win::ComPtr<IXMLDOMDocument2> dom;
  if (FAILED(hr = xpsfw::LoadXmlDomFromPart(own.Get(), dom.Put()))) return hr;
  if (FAILED(hr = rewrite(dom.Get(), flags, values))) return hr;
  return write(dom.Get(), name.Text());
}

}  // namespace

int ReadFullBleed(IXMLDOMDocument2* ticket) {
  if (!ticket) return 0;
  int on = 0;
  // A failed read counts as no full bleed, so callers get a plain 0 or 1 and have no error to
  // handle.
  HRESULT hr = xpsfw::ticket::Guard([&] { return xpsfw::FeatureAccessor(u"PageZQdmFullBleed", ticket).GetOnOff(&on); });
  return SUCCEEDED(hr) && on == 1 ? 1 : 0;
}

// Equal papers that are no user paper give 0 without full bleed and kTicketMediaSize with it. With
// differing papers the full bleed value is not looked at.
uint32_t PaperRuleFlags(const xpsfw::PaperInfoPair& paper, int fullBleed) {
  if (!paper.input.SameAs(paper.output)) return uint32_t{kTicketMediaSize};
  return paper.input.IsUserPaper() || fullBleed == 1 ? uint32_t{kTicketMediaSize} : 0u;
}

HRESULT PlanJobRewrite(const LayoutSettings& job, const LayoutSettings& current, LONG halfSizeOutput,
                       LONG bookletMode, IXMLDOMDocument2* merged, TicketRewrite* plan) {
  if (!merged || !plan) return E_POINTER;
  HRESULT hr = BuildSheetTicketValues(job, &plan->values);
  if (FAILED(hr)) return hr;
  uint32_t& flags = plan->flags;
  SheetTicketValues& v = plan->values;
  // Assigned, not or-ed, so flags left in a reused plan are dropped. The later rules only add
  // bits.
  flags = halfSizeOutput ? kTicketReducedOutput : 0u;
  // The N-up setting comes from the job, but duplex type and binding edge come from the current
  // settings. An edge kind other than long or short leaves the job duplex unwritten.
  if (!bookletMode && job.nup.IsNup() && current.duplexType != kSimplex) {
    if (current.bindingForFilter.edgeKind == kEdgeLong) {
      v.jobDuplex = kTwoSidedLongEdge;
      flags |= kTicketJobDuplex;
    } else if (current.bindingForFilter.edgeKind == kEdgeShort) {
      v.jobDuplex = kTwoSidedShortEdge;
      flags |= kTicketJobDuplex;
    }
  }
  if (bookletMode) {
    // The flag is set together with the flipped value: portrait 1 is written as 0 (Landscape), and
    // 0 as 1. With a rotated grid no orientation bit is added here.
    if (!job.nup.IsRotatedGrid()) {
      flags |= kTicketOrientation;
      v.portrait = v.portrait ? 0 : 1;
    }
    // A booklet is folded along the short edge of its sheets.
    if (SUCCEEDED(ReadJobDuplexAllDocumentsContiguously(merged, &v.jobDuplex)) && v.jobDuplex != kTwoSidedShortEdge) {
      v.jobDuplex = kTwoSidedShortEdge;
      flags |= kTicketJobDuplex;
    }
    if (SUCCEEDED(ReadDocumentDuplex(merged, &v.documentDuplex)) && v.documentDuplex != kTwoSidedShortEdge) {
      v.documentDuplex = kTwoSidedShortEdge;
      flags |= kTicketDocumentDuplex;
    }
  }
  flags |= PaperRuleFlags(job.paper, ReadFullBleed(merged));
  if (job.paper.outputIsInput) flags |= kTicketOutputPaper;
  return S_OK;
}

HRESULT PlanDocumentRewrite(const LayoutSettings& document, LONG halfSizeOutput, IXMLDOMDocument2* merged,
                            TicketRewrite* plan) {
  if (!merged || !plan) return E_POINTER;
  HRESULT hr = BuildSheetTicketValues(document, &plan->values);
  if (FAILED(hr)) return hr;
  plan->flags = halfSizeOutput ? kTicketReducedOutput : 0u;
  plan->flags |= PaperRuleFlags(document.paper, ReadFullBleed(merged));
  if (document.paper.outputIsInput) plan->flags |= kTicketOutputPaper;
  return S_OK;
}

HRESULT RewriteJobTicketDom(IXMLDOMDocument2* ticket, uint32_t flags, const SheetTicketValues& values) {
  return RunSteps(kJobSteps, ticket, flags, values);
}

HRESULT RewriteDocumentTicketDom(IXMLDOMDocument2* ticket, uint32_t flags, const SheetTicketValues& values) {
  return RunSteps(kDocumentSteps, ticket, flags, values);
}

// Unlike the document form this has no shortcut for flags 0: the job ticket is then loaded and
// written unchanged under a new part name.
HRESULT RewriteJobTicket(xpsfw::XpsFilterBase* filter, IFixedDocumentSequence* sequence, uint32_t flags,
                         const SheetTicketValues& values) {
  if (!filter || !sequence) return E_POINTER;
  return RewritePart(sequence, flags, values, RewriteJobTicketDom, [&](Dom dom, const char16_t* name) {
    return filter->WriteJobPrintTicket(dom, name, sequence);
  });
}

HRESULT RewriteDocumentTicket(xpsfw::XpsFilterBase* filter, IFixedDocument* document, uint32_t flags,
                              const SheetTicketValues& values) {
  if (!filter || !document) return E_POINTER;
  if (flags == 0) return S_FALSE;
  return RewritePart(document, flags, values, RewriteDocumentTicketDom, [&](Dom dom, const char16_t* name) {
    return filter->WriteDocumentPrintTicket(dom, name, document);
  });
}

}  // namespace xpslayout
