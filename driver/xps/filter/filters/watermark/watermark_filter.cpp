// The watermark filter's hooks and page flow (see watermark_filter.h).
#include "watermark_filter.h"

#include "fixed_page_rewriter.h"
#include "watermark_settings.h"

#include "core/com_boundary.h"
#include "core/com_object.h"
#include "parts/sequential_stream_adapter.h"
#include "ticket/paper_info.h"
#include "ticket/print_ticket_reader.h"

#include <win/msxml_sax.h>

#include <new>

namespace xpswmk {
namespace {

// Passes the parts of a job downstream and gives pages their watermark on the way. The hooks
// depend on arriving from the outside in: the sequence leaves the resolution index, the document
// sets the first-page flag, and the page hook uses both. For a page, control runs from the ticket
// check through CreateElement and AttachResources to RewritePage. Before the write stream is open,
// a failure outside kPassedErrors costs just the watermark; afterwards any failure costs the page.
constexpr int kPageScope = 0;
constexpr int kDocumentScope = 1;
constexpr int kJobScope = 2;

constexpr HRESULT kPassedErrors[] = {E_NOTIMPL, E_POINTER, E_UNEXPECTED, E_HANDLE, E_OUTOFMEMORY};

}  // namespace

WatermarkFilter::WatermarkFilter(TextRunsFactory runs) : runsFactory_(std::move(runs)) {}

WatermarkFilter::~WatermarkFilter() = default;

// S_OK comes back as S_FALSE too, so callers can test the result only for failure. E_FAIL from a
// missing run factory becomes S_FALSE and the page is sent on, while E_OUTOFMEMORY stays and stops
// it.
HRESULT WatermarkFilter::FilterError(HRESULT hr) {
  for (HRESULT passed : kPassedErrors)
    if (hr == passed) return hr;
  return S_FALSE;
}

HRESULT WatermarkFilter::ProcessFixedDocumentSequence(IFixedDocumentSequence* sequence) {
  if (!sequence) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    HRESULT hr = ticketLevels_.ProcessJobTicket(sequence);
    if (FAILED(hr)) return hr;
    int found = 0;
    if (FAILED(hr = ticketLevels_.CheckPartFeature(kWatermarkFeature, kJobScope, &found))) return hr;
    win::ComPtr<IXMLDOMDocument2> ticket;
    if (FAILED(hr = ticketLevels_.GetTicket(kJobScope, ticket.Put()))) return hr;
    // Starts from the current index, so a resolution that cannot be read leaves the member as it
    // was; only the codes FilterError passes stop the sequence.
    LONG resolution = resolutionIndex_;
    {
      xpsfw::PrintTicketReader reader(ticket.Get());
      hr = reader.GetFilterResolution(&resolution);
    }
    if (SUCCEEDED(hr)) {
      resolutionIndex_ = resolution;
    } else if (FAILED(FilterError(hr))) {
      return hr;
    }
    return consumer_->SendFixedDocumentSequence(sequence);
  });
}

HRESULT WatermarkFilter::ProcessFixedDocument(IFixedDocument* document) {
  if (!document) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    HRESULT hr = ticketLevels_.ProcessDocumentTicket(document);
    if (FAILED(hr)) return hr;
    int found = 0;
    if (FAILED(hr = ticketLevels_.CheckPartFeature(kWatermarkFeature, kDocumentScope, &found))) return hr;
    firstPageOfDocument_ = 1;
    return consumer_->SendFixedDocument(document);
  });
}

HRESULT WatermarkFilter::ProcessFixedPage(IFixedPage* page) {
  HRESULT result = S_OK;
  bool rewritten = false;
  std::unique_ptr<WatermarkElement> element;
  result = xpsfw::AtComBoundary([&]() -> HRESULT {
    if (!page) return E_POINTER;
    HRESULT hr = ticketLevels_.ProcessPageTicket(page);
    if (FAILED(hr)) return hr;
    int found = 0;
    if (FAILED(hr = ticketLevels_.CheckPartFeature(kWatermarkFeature, kPageScope, &found))) return hr;
    if (!found) return S_OK;
    win::ComPtr<IXMLDOMDocument2> ticket;
    LONG firstPageOnly = 0;
    hr = ticketLevels_.GetTicket(kPageScope, ticket.Put());
    if (SUCCEEDED(hr)) hr = CreateElement(ticket.Get(), &element);
    if (SUCCEEDED(hr) && !element) hr = E_FAIL;
    if (SUCCEEDED(hr)) hr = element->GetFirstPageOnly(&firstPageOnly);
    // A watermark that is off arrives as kNotFound, which is no error here.
    if (FAILED(hr)) return hr == xpsfw::kNotFound ? S_FALSE : hr;
    // Tested before AttachResources, so a page skipped here gets no font or dictionary part.
    if (firstPageOnly == 1 && firstPageOfDocument_ != 1) return S_OK;
    // Parts attached before a later failure stay attached; the page does not use them.
    if (FAILED(hr = element->AttachResources(consumer_.Get(), page, &resourceParts_))) return hr;
    return RewritePage(page, element.get(), &rewritten);
  });
  // Cleared whatever became of the page: if the first page failed or had no watermark, the second
  // still does not count as the first.
  firstPageOfDocument_ = 0;
  element.reset();
  // The result of a rewritten page bypasses the filter, because E_FAIL turned into S_FALSE would
  // send a page whose markup may be incomplete.
  if (!rewritten) result = FilterError(result);
  if (result < 0) return result;
  return consumer_->SendFixedPage(page);
}

HRESULT WatermarkFilter::RewritePage(IFixedPage* page, WatermarkElement* element, bool* opened) {
  win::ComPtr<ISAXXMLReader> reader;
  HRESULT hr = CoCreateInstance(CLSID_SAXXMLReader60, nullptr, CLSCTX_ALL, IID_ISAXXMLReader, reader.PutVoid());
  if (FAILED(hr)) return hr;
  win::ComPtr<IPrintReadStream> input;
  if (FAILED(hr = page->GetStream(input.Put()))) return hr;
  win::ComPtr<ISequentialStream> adapter;
  if (FAILED(hr = xpsfw::NewSequentialStreamAdapter(input.Get(), adapter.Put()))) return hr;

  win::ComPtr<IPrintWriteStream> output;
  if (FAILED(hr = page->GetWriteStream(output.Put()))) return hr;
  if (!output) return E_FAIL;
  *opened = true;
  // The new markup is closed on every path, with whatever the rewriter wrote; from here on a
  // failure fails the page, which is then not sent.
  auto close = [](IPrintWriteStream* stream) { stream->Close(); };
  // Declared after output, so Close runs before output drops its reference, also on the early
  // return below.
  std::unique_ptr<IPrintWriteStream, decltype(close)> closing(output.Get(), close);
  win::ComPtr<ISAXContentHandler> rewriter;
  rewriter.Attach(xpsfw::NewComObject<FixedPageRewriter>(output.Get(), element));
  if (FAILED(hr = reader->putContentHandler(rewriter.Get()))) return hr;
  return xpsfw::ParseSequentialStream(reader.Get(), adapter.Get());
}

HRESULT WatermarkFilter::ReadElementInputs(IXMLDOMDocument2* ticket, ElementInputs* inputs) {
  xpsfw::ComBstr markup;
  HRESULT hr = ticket->get_xml(markup.Put());
  if (FAILED(hr)) return hr;
  std::u16string key(markup.Text(), markup.Length());
  for (auto it = recentInputs_.begin(); it != recentInputs_.end(); ++it) {
    if (it->first != key) continue;
    // splice relinks the node without copying it, so the iterator stays valid for the read that
    // follows.
    recentInputs_.splice(recentInputs_.begin(), recentInputs_, it);
    *inputs = it->second;
    return S_OK;
  }
  xpsfw::PrintTicketReader reader(ticket);
  hr = WatermarkSettings::Read(reader, &inputs->settings);
  if (SUCCEEDED(hr)) hr = reader.ReadInputPaper(&inputs->paper.input);
  if (SUCCEEDED(hr)) hr = reader.GetPaperOrientation(&inputs->orientation);
  if (FAILED(hr)) return hr;
  // Reached only when all three reads succeeded, so a ticket that failed is read anew next time.
  // With four tickets held, a fifth pushes out the one used longest ago.
  recentInputs_.emplace_front(std::move(key), *inputs);
  if (recentInputs_.size() > kRecentTickets) recentInputs_.pop_back();
  return S_OK;
}

HRESULT WatermarkFilter::CreateElement(IXMLDOMDocument2* ticket, std::unique_ptr<WatermarkElement>* element) {
  if (!ticket || !element) return E_POINTER;
  element->reset();
  // The element's constructor reports failure by throwing; the handlers below turn that into the
  // HRESULT ProcessFixedPage works with.
  try {
    ElementInputs inputs;
    HRESULT hr = ReadElementInputs(ticket, &inputs);
    if (FAILED(hr)) return hr;
    // The parameters get the address of resolutionIndex_, not its value, so the filter has to
    // outlive their use.
    WatermarkParameters parameters(inputs.settings, inputs.paper, inputs.orientation, &resolutionIndex_);
    LONG enabled = 0;
    if (FAILED(hr = parameters.GetEnabled(&enabled))) return hr;
    if (enabled != 1) return xpsfw::kNotFound;
    std::unique_ptr<TextRuns> runs = runsFactory_ ? runsFactory_() : nullptr;
    if (!runs) return E_FAIL;
    *element = std::make_unique<WatermarkElement>(kWatermarkStem, parameters, std::move(runs));
    return S_OK;
  } catch (const xpsfw::CXDException& e) {
    return e.hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace xpswmk
