// The print-with-black filter's sequence and page hooks.
#include "print_with_black_filter.h"

#include "core/com_boundary.h"

namespace xpsblack {
namespace {

// These are the level numbers that ticketLevels_ expects; they select whose ticket is checked or
// fetched.
constexpr int kPageScope = 0;
constexpr int kJobScope = 2;
constexpr char16_t kStem[] = u"Black";

}  // namespace

PrintWithBlackFilter::~PrintWithBlackFilter() = default;

// Asks for the device capability before the settings, as a device that does the work itself makes
// the job's own choice irrelevant. A failure to read the capability disables the function and is
// also returned, which keeps the sequence from being sent.
HRESULT PrintWithBlackFilter::ReadSettings() {
  win::ComPtr<IXMLDOMDocument2> ticket;
  HRESULT hr = ticketLevels_.GetTicket(kJobScope, ticket.Put());
  if (FAILED(hr)) return hr;
  xpsfw::ComBstr capability;
  {
    xpsfw::PrintTicketReader reader(ticket.Get());
    hr = reader.GetPrintWithBlackCapability(&capability);
  }
  if (FAILED(hr)) {
    settings_.enabled = 0;
    return hr;
  }
  // The device prints with black itself: the filter leaves the job alone.
  if (!xpsfw::IsNotPrinterValue(capability)) {
    settings_.enabled = 0;
    return S_OK;
  }
  PrintWithBlackTicketReader reader(ticket.Get());
  return reader.GetPrintWithBlackSettings(&settings_);
}

HRESULT PrintWithBlackFilter::ProcessFixedDocumentSequence(IFixedDocumentSequence* sequence) {
  if (!sequence) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    // The job ticket has to be processed before CheckPartFeature and ReadSettings, which both
    // query the levels it fills.
    HRESULT hr = ticketLevels_.ProcessJobTicket(sequence);
    if (FAILED(hr)) return hr;
    int found = 0;
    if (FAILED(hr = ticketLevels_.CheckPartFeature(kPrintWithBlackFeature, kJobScope, &found))) return hr;
    // When the feature is absent, settings_ keeps its initial enabled value of 0 and
    // ProcessFixedPage sends pages on unchanged.
    if (found && FAILED(hr = ReadSettings())) return hr;
    return consumer_->SendFixedDocumentSequence(sequence);
  });
}

HRESULT PrintWithBlackFilter::ProcessFixedPage(IFixedPage* page) {
  if (!page) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    // Target All fails this test, so such a page skips the ticket work as well as the recolouring.
    if (settings_.enabled == 1 && (settings_.target == kTargetText || settings_.target == kTargetTextAndGraphics)) {
      HRESULT hr = ticketLevels_.ProcessPageTicket(page);
      // The page ticket changes nothing: the settings are the job's.
      win::ComPtr<IXMLDOMDocument2> ticket;
      if (SUCCEEDED(hr)) hr = ticketLevels_.GetTicket(kPageScope, ticket.Put());
      if (FAILED(hr)) return hr;
      // Created at the first page that needs it and kept for the job, because its dictionary map
      // and profile cache must span pages. It points to the base class's partCache_, which is
      // destroyed after this class's members.
      if (!recolorer_)
        recolorer_ = std::make_unique<PageRecolorer>(kStem, &partCache_, consumer_.Get(), settings_.enabled,
                                                     settings_.target);
      // A page whose recolouring failed is not sent on.
      if (FAILED(hr = recolorer_->Run(page))) return hr;
    }
    return consumer_->SendFixedPage(page);
  });
}

}  // namespace xpsblack
