// Stand-ins for the rewrites' tests: a print-ticket part over a text, a sequence and a document
// that may carry one, and a filter whose ticket writers record what they would write.
#pragma once

#include "core/com_object.h"
#include "filter/xps_filter_base.h"
#include "parts/test/fakes.h"
#include "ticket/test/ticket_writer.h"

#include <win/comptr.h>
#include <win/error.h>

#include <string>

namespace xpslayout::testing {

class FakeTicketPart final : public xpsfw::ComObject<IPartPrintTicket> {
 public:
  explicit FakeTicketPart(std::string xml) : ComObject(IID_IPartPrintTicket), stream_(std::move(xml)) {}
  HRESULT STDMETHODCALLTYPE GetUri(BSTR* uri) override {
    *uri = SysAllocString(u"/Documents/1/Ticket.xml");
    return *uri ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE GetStream(IPrintReadStream** stream) override {
    stream_.pos = 0;
    stream_.AddRef();
    *stream = &stream_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPartCompression(EXpsCompressionOptions*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetPartCompression(EXpsCompressionOptions) override { return E_NOTIMPL; }

 private:
  xpsfw::test::FakeReadStream stream_;
};

// A sequence or document with or without its own ticket.
template <typename Part>
class FakeTicketedPart final : public xpsfw::ComObject<Part> {
 public:
  FakeTicketedPart(REFIID iid, const std::string& ticket) : xpsfw::ComObject<Part>(iid) {
    if (!ticket.empty()) ticket_.Attach(new FakeTicketPart(ticket));
  }
  HRESULT STDMETHODCALLTYPE GetUri(BSTR* uri) override {
    *uri = SysAllocString(u"/Part.fdseq");
    return *uri ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE GetStream(IPrintReadStream**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPartCompression(EXpsCompressionOptions*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetPartCompression(EXpsCompressionOptions) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPrintTicket(IPartPrintTicket** ticket) override {
    if (!ticket_) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    ticket_->AddRef();
    *ticket = ticket_.Get();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetPrintTicket(IPartPrintTicket*) override { return E_NOTIMPL; }

 private:
  win::ComPtr<IPartPrintTicket> ticket_;
};

// Records the ticket text and part name of each write instead of making a part.
class RecordingFilter final : public xpsfw::XpsFilterBase {
 public:
  HRESULT WriteJobPrintTicket(IXMLDOMDocument2* ticket, const char16_t* uri, IFixedDocumentSequence*) override {
    return Record(ticket, uri);
  }
  HRESULT WriteDocumentPrintTicket(IXMLDOMDocument2* ticket, const char16_t* uri, IFixedDocument*) override {
    return Record(ticket, uri);
  }
  int writes = 0;
  std::string xml;
  std::u16string uri;

 private:
  // Fails as the part writer does when the ticket's text cannot be had.
  HRESULT Record(IXMLDOMDocument2* ticket, const char16_t* name) {
    BSTR text = nullptr;
    HRESULT hr = ticket->get_xml(&text);
    if (FAILED(hr) || !text) return FAILED(hr) ? hr : E_OUTOFMEMORY;
    xml = win::Utf16ToUtf8(text);
    SysFreeString(text);
    uri = name;
    ++writes;
    return S_OK;
  }
};

}  // namespace xpslayout::testing
