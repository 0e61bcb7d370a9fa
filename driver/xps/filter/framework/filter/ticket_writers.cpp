// Writing a print ticket as a new part of the job and setting it on a page, a document or the
// document sequence.
#include "filter/xps_filter_base.h"

#include "core/com_bstr.h"
#include "core/xd_exception.h"
#include "parts/markup_text.h"

#include <new>

namespace xpsfw {
namespace {

constexpr char16_t kXmlDeclaration[] = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>";

}  // namespace

HRESULT WriteTicketText(IXMLDOMDocument2* ticket, IPrintWriteStream* stream) {
  if (!ticket || !stream) return E_POINTER;
  try {
    win::ComPtr<IXMLDOMElement> root;
    HRESULT hr = ticket->get_documentElement(root.Put());
    if (FAILED(hr)) return hr;
    if (!root) return E_FAIL;
    ComBstr xml;
    hr = root->get_xml(xml.Put());
    if (FAILED(hr)) return hr;
    WideStringBuffer text(kXmlDeclaration);
    text.Append(xml.Text());
    return WriteTextToStream(&text, stream);
  } catch (const CXDException& e) {
    return e.hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

namespace {

// One algorithm for the three kinds of part that carry a ticket.
template <typename Part>
HRESULT WriteTicketPart(IXpsDocumentConsumer* consumer, IXMLDOMDocument2* ticket, const char16_t* uri,
                        Part* part) {
  if (!ticket || !part) return E_POINTER;
  if (!uri || !*uri) return E_INVALIDARG;
  if (!consumer) return E_PENDING;
  win::ComPtr<IPartPrintTicket> ticketPart;
  win::ComPtr<IPrintWriteStream> stream;
  HRESULT hr = consumer->GetNewEmptyPart(uri, IID_IPartPrintTicket, ticketPart.PutVoid(), stream.Put());
  if (FAILED(hr)) return hr;
  if (!ticketPart || !stream) return E_FAIL;
  hr = WriteTicketText(ticket, stream.Get());
  stream->Close();
  if (FAILED(hr)) return hr;
  return part->SetPrintTicket(ticketPart.Get());
}

}  // namespace

HRESULT XpsFilterBase::WritePagePrintTicket(IXMLDOMDocument2* ticket, const char16_t* uri, IFixedPage* page) {
  return WriteTicketPart(consumer_.Get(), ticket, uri, page);
}

HRESULT XpsFilterBase::WriteDocumentPrintTicket(IXMLDOMDocument2* ticket, const char16_t* uri,
                                                IFixedDocument* document) {
  return WriteTicketPart(consumer_.Get(), ticket, uri, document);
}

HRESULT XpsFilterBase::WriteJobPrintTicket(IXMLDOMDocument2* ticket, const char16_t* uri,
                                           IFixedDocumentSequence* sequence) {
  return WriteTicketPart(consumer_.Get(), ticket, uri, sequence);
}

}  // namespace xpsfw
