// A test filter module that imposes a job with the layout composers alone: each page's merged
// ticket is read with the layout settings reader; a page without N-in-1 is placed on its paper
// and rewritten in place; N-in-1 pages fill an N-up sheet until it is full, their layout changes
// or the job ends. Bind shift, image shift and the turn by 180 degrees are applied to every
// output page; the sheet side is the printer name ("front" or "back") for the whole job.
#include "core/com_boundary.h"
#include "filter/filter_module.h"
#include "filter/xps_filter_base.h"
#include "layout_settings_reader.h"
#include "layout_ticket_rewrites.h"
#include "nup_composer.h"
#include "page_placement.h"
#include "sheet_ticket_values.h"
#include "ticket/print_ticket_reader.h"

#include <win/comptr.h>

#include <memory>

namespace xpslayout {
namespace {

constexpr int kPageScope = 0;
constexpr int kJobScope = 2;

// {5B0E8C21-7A4D-4F36-8E19-2D7C4A6B9F03}
VLDR_DEFINE_GUID(CLSID_ImposeFilter, 0x5B0E8C21, 0x7A4D, 0x4F36, 0x8E, 0x19, 0x2D, 0x7C, 0x4A, 0x6B, 0x9F, 0x03);

class ImposeFilter final : public xpsfw::XpsFilterBase {
 public:
  HRESULT ProcessFixedDocumentSequence(IFixedDocumentSequence* sequence) override {
    if (!sequence) return E_POINTER;
    return xpsfw::AtComBoundary([&]() -> HRESULT {
      HRESULT hr = ticketLevels_.ProcessJobTicket(sequence);
      win::ComPtr<IXMLDOMDocument2> ticket;
      if (SUCCEEDED(hr)) hr = ticketLevels_.GetTicket(kJobScope, ticket.Put());
      if (FAILED(hr)) return hr;
      if (FAILED(hr = ReadSettings(ticket.Get(), &state_))) return hr;
      xpsfw::PrintTicketReader reader(ticket.Get());
      reader.GetFilterResolution(&side_.resolution);
      side_.fullBleed = ReadFullBleed(ticket.Get());
      side_.onBackSide = PrinterName() == u"back" ? 1 : 0;
      return consumer_->SendFixedDocumentSequence(sequence);
    });
  }

  HRESULT ProcessFixedDocument(IFixedDocument* document) override {
    if (!document) return E_POINTER;
    HRESULT hr = ticketLevels_.ProcessDocumentTicket(document);
    return FAILED(hr) ? hr : consumer_->SendFixedDocument(document);
  }

  HRESULT ProcessFixedPage(IFixedPage* page) override {
    if (!page) return E_POINTER;
    return xpsfw::AtComBoundary([&]() -> HRESULT {
      LayoutSettings previous;
      HRESULT hr = previous.CopyFrom(state_.current);
      if (SUCCEEDED(hr)) hr = ticketLevels_.ProcessPageTicket(page);
      win::ComPtr<IXMLDOMDocument2> ticket;
      if (SUCCEEDED(hr)) hr = ticketLevels_.GetTicket(kPageScope, ticket.Put());
      if (SUCCEEDED(hr)) hr = ReadSettings(ticket.Get(), &state_);
      if (FAILED(hr)) return hr;
      const LayoutSettings& current = state_.current;
      if (nup_ && (!current.nup.IsNup() || current.DiffersForSheet(previous)) && FAILED(hr = Flush())) return hr;
      std::unique_ptr<PageComposer> composer;
      if (FAILED(hr = CreatePageComposer(current, side_, page, &composer))) return hr;
      if (FAILED(hr = PlacePage(current, side_, composer.get()))) return hr;
      if (!current.nup.IsNup()) {
        SheetTicketValues values;
        if (FAILED(hr = BuildSheetTicketValues(current, &values))) return hr;
        if (FAILED(hr = composer->SetTicketValues(&values))) return hr;
        if (FAILED(hr = StartOutputPage(current, composer.get()))) return hr;
        return composer->EmitSheet(consumer_.Get());
      }
      if (!nup_) nup_ = std::make_unique<NupComposer>(current.nup, &copier_, &side_.resolution);
      if (FAILED(hr = nup_->AddPage(composer.get(), &current))) return hr;
      composer.release();
      if (pagesOnSheet_++ == 0 && FAILED(hr = StartOutputPage(current, nup_.get()))) return hr;
      return nup_->IsFull() ? Flush() : S_OK;
    });
  }

  HRESULT OnEndOfParts() override { return nup_ ? Flush() : S_OK; }

 private:
  std::u16string PrinterName() {
    VARIANT v;
    VariantInit(&v);
    std::u16string name;
    if (propertyBag_ && SUCCEEDED(propertyBag_->GetProperty(u"PrinterName", &v)) && v.vt == VT_BSTR && v.bstrVal)
      name = v.bstrVal;
    VariantClear(&v);
    return name;
  }

  HRESULT StartOutputPage(const LayoutSettings& current, SheetComposer* composer) {
    // The job's first output page stands on the side the printer name gives, bound as itself.
    HRESULT hr = outputPages_++ == 0 ? lastSheet_.CopyFrom(current) : S_OK;
    if (FAILED(hr)) return hr;
    side_.lastSheetBinding = &lastSheet_;
    hr = ApplyBindShift(current, side_, composer);
    if (SUCCEEDED(hr)) hr = ApplyImageShift(current, composer, side_.onBackSide);
    if (SUCCEEDED(hr)) hr = ApplyRotate180(current, composer);
    if (SUCCEEDED(hr)) hr = lastSheet_.CopyFrom(current);
    return hr;
  }

  HRESULT Flush() {
    std::unique_ptr<NupComposer> sheet = std::move(nup_);
    pagesOnSheet_ = 0;
    return sheet->EmitSheet(consumer_.Get());
  }

  LayoutReadState state_;
  PlacementSide side_;
  LayoutSettings lastSheet_;
  PageResourceCopier copier_;
  std::unique_ptr<NupComposer> nup_;
  int pagesOnSheet_ = 0;
  int outputPages_ = 0;
};

}  // namespace
}  // namespace xpslayout

VLDR_XPS_FILTER_MODULE(xpslayout::ImposeFilter, xpslayout::CLSID_ImposeFilter)
