// Making pages and ticket parts through the consumer.
#include "parts/part_factory.h"

#include "core/number_text.h"
#include "core/wide_string_buffer.h"
#include "core/xd_exception.h"
#include "parts/copy_page_resources.h"
#include "parts/fixed_page_copy_handler.h"
#include "parts/markup_text.h"
#include "parts/sequential_stream_adapter.h"
#include "ticket/print_schema_namespaces.h"

#include <win/comptr.h>
#include <win/msxml_sax.h>

#include <memory>

namespace xpsfw {
namespace {

constexpr ULONG kCopyChunk = 65536;
constexpr char16_t kXmlDeclaration[] = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>";
constexpr char16_t kXpsNamespace[] = u"http://schemas.microsoft.com/xps/2005/06";

bool Empty(LPCWSTR text) { return !text || !*text; }

// Closes a write stream when it goes out of scope, whatever happened after it was opened.
class ClosingStream {
 public:
  ~ClosingStream() {
    if (stream_) stream_->Close();
  }
  IPrintWriteStream** Put() { return stream_.Put(); }
  IPrintWriteStream* Get() const { return stream_.Get(); }

 private:
  win::ComPtr<IPrintWriteStream> stream_;
};

}  // namespace

PartFactory::PartFactory(IXpsDocumentConsumer* consumer) : consumer_(consumer) {
  if (!consumer_) throw CXDException(E_POINTER);
  consumer_->AddRef();
}

PartFactory::~PartFactory() { consumer_->Release(); }

HRESULT PartFactory::CreateFixedPage(double width, double height, LPCWSTR uri, IFixedPage** page) {
  if (Empty(uri)) return E_INVALIDARG;
  if (!page) return E_POINTER;
  if (!consumer_) return E_PENDING;
  *page = nullptr;
  return CatchXD([&]() -> HRESULT {
    ClosingStream stream;
    HRESULT hr = consumer_->GetNewEmptyPart(uri, IID_IFixedPage, reinterpret_cast<void**>(page), stream.Put());
    if (FAILED(hr)) return hr;
    NumberText w(width), h(height);
    WideStringBuffer markup(kXmlDeclaration);
    markup.Append(u"<FixedPage xmlns=\"");
    markup.Append(kXpsNamespace);
    markup.Append(u"\" xml:lang=\"und\" Width=\"");
    markup.Append(w.Text());
    markup.Append(u"\" Height=\"");
    markup.Append(h.Text());
    markup.Append(u"\"></FixedPage>");
    return WriteTextToStream(&markup, stream.Get());
  });
}

HRESULT PartFactory::CopyPageThroughSax(LONG mode, IFixedPage* source, LPCWSTR uri, IFixedPage** page, LONG useMode) {
  if (Empty(uri)) return E_INVALIDARG;
  if (!page) return E_POINTER;
  if (!consumer_) return E_PENDING;
  *page = nullptr;
  if (!source) return E_POINTER;
  return CatchXD([&]() -> HRESULT {
    ClosingStream stream;
    HRESULT hr = consumer_->GetNewEmptyPart(uri, IID_IFixedPage, reinterpret_cast<void**>(page), stream.Put());
    if (FAILED(hr)) return hr;
    win::ComPtr<ISAXContentHandler> handler;
    handler.Attach(NewComObject<FixedPageCopyHandler>(stream.Get(), useMode ? mode : 2));
    win::ComPtr<IPrintReadStream> input;
    if (FAILED(hr = source->GetStream(input.Put()))) return hr;
    return ParseMarkup(input.Get(), handler.Get());
  });
}

HRESULT PartFactory::CopyPageWithMode(LONG mode, IFixedPage* source, LPCWSTR uri, IFixedPage** page) {
  return CopyPageThroughSax(mode, source, uri, page, 1);
}

HRESULT PartFactory::CopyPagePlain(IFixedPage* source, LPCWSTR uri, IFixedPage** page) {
  return CopyPageThroughSax(2, source, uri, page, 0);
}

HRESULT PartFactory::CreateFixedPageWithTicket(double width, double height, LPCWSTR uri, IFixedPage** page,
                                               LPCWSTR ticketUri) {
  HRESULT hr = CreateFixedPage(width, height, uri, page);
  return SUCCEEDED(hr) ? AttachPrintTicketPart(ticketUri, *page) : hr;
}

HRESULT PartFactory::CopyPageWithModeAndTicket(LONG mode, IFixedPage* source, LPCWSTR uri, IFixedPage** page,
                                               LPCWSTR ticketUri) {
  HRESULT hr = CopyPageThroughSax(mode, source, uri, page, 1);
  return SUCCEEDED(hr) ? AttachPrintTicketPart(ticketUri, *page) : hr;
}

HRESULT PartFactory::CopyPagePlainWithTicket(IFixedPage* source, LPCWSTR uri, IFixedPage** page, LPCWSTR ticketUri) {
  HRESULT hr = CopyPageThroughSax(2, source, uri, page, 0);
  return SUCCEEDED(hr) ? AttachPrintTicketPart(ticketUri, *page) : hr;
}

HRESULT PartFactory::AttachNewPrintTicket(IFixedPage* page, LPCWSTR ticketUri) {
  return AttachPrintTicketPart(ticketUri, page);
}

HRESULT PartFactory::CopyPage(IFixedPage* source, LPCWSTR uri, IFixedPage** page) {
  if (!source || !page) return E_POINTER;
  *page = nullptr;
  if (Empty(uri)) return E_INVALIDARG;
  HRESULT hr;
  {
    ClosingStream stream;
    hr = consumer_->GetNewEmptyPart(uri, IID_IFixedPage, reinterpret_cast<void**>(page), stream.Put());
    if (FAILED(hr)) return hr;
    win::ComPtr<IPrintReadStream> input;
    if (FAILED(hr = source->GetStream(input.Put()))) return hr;
    if (FAILED(hr = input->Seek(0, STREAM_SEEK_SET, nullptr))) return hr;
    BYTE buffer[kCopyChunk];
    BOOL endOfFile = FALSE;
    while (SUCCEEDED(hr) && !endOfFile) {
      ULONG read = 0;
      hr = input->ReadBytes(buffer, kCopyChunk, &read, &endOfFile);
      if (FAILED(hr) || read == 0) break;  // no bytes is the end, whatever the flag says
      ULONG written = 0;
      hr = stream.Get()->WriteBytes(buffer, read, &written);
      if (SUCCEEDED(hr) && written != read) hr = E_FAIL;
    }
  }
  return SUCCEEDED(hr) ? CopyPageResources(source, *page) : hr;
}

void PartFactory::EmptyPrintTicketMarkup(WideStringBuffer* text) {
  std::u16string privateUri = PrivateNamespaceUri(), makerUri = MakerNamespaceUri();
  text->Format(u"<psf:%ws xmlns:psf=\"%ws\" xmlns:xsi=\"%ws\" "
               u"xmlns:xsd=\"%ws\" version=\"1\" xmlns:psk=\"%ws\" xmlns:zqdm=\"%ws\" xmlns:zq=\"%ws\">"
               u"</psf:PrintTicket>",
               u"PrintTicket", kFrameworkUri, kXsiUri, kXsdUri, kKeywordsUri, privateUri.c_str(), makerUri.c_str());
}

HRESULT PartFactory::CreatePrintTicketPart(LPCWSTR uri, IPartPrintTicket** ticket) {
  if (!ticket) return S_OK;
  *ticket = nullptr;
  return CatchXD([&]() -> HRESULT {
    ClosingStream stream;
    HRESULT hr = consumer_->GetNewEmptyPart(uri, IID_IPartPrintTicket, reinterpret_cast<void**>(ticket), stream.Put());
    if (FAILED(hr)) return hr;
    WideStringBuffer text(kXmlDeclaration);
    WideStringBuffer ticket;
    EmptyPrintTicketMarkup(&ticket);
    text.Append(ticket.Text());
    return WriteTextToStream(&text, stream.Get());
  });
}

HRESULT PartFactory::AttachPrintTicketPart(LPCWSTR ticketUri, IFixedPage* page) {
  if (!page) return E_POINTER;
  win::ComPtr<IPartPrintTicket> ticket;
  HRESULT hr = CreatePrintTicketPart(ticketUri, ticket.Put());
  if (SUCCEEDED(hr)) hr = page->SetPrintTicket(ticket.Get());
  return hr;
}

}  // namespace xpsfw
