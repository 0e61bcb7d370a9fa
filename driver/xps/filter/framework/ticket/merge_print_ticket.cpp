// The merge's top level: loading both tickets, choosing the result, and writing it.
#include "ticket/merge_print_ticket.h"

#include "core/utf8_converter.h"
#include "core/wide_string_buffer.h"
#include "ticket/merge_document.h"
#include "ticket/ticket_calls.h"

#include <plat/file_read.h>
#include <plat/parse_failure.h>
#include <win/comptr.h>
#include <win/msxml.h>
#include <win/text.h>

#include <string>

namespace xpsfw {
namespace {

// Merges two print tickets read from streams and writes the outcome to a third stream.
// MergePrintTicket loads base and delta through LoadTicket, which checks the size before any XML
// is parsed. It then picks one of the two documents as the result, merges into it when both roots
// have children, filters it by scope and hands it to WriteTicket. The streams belong to the caller
// and their positions move: the size check leaves a ticket at its end, so loading and writing each
// rewind first. The result stream is not touched until the earlier stages have succeeded.
HRESULT Rewind(IStream* stream) {
  LARGE_INTEGER zero{};
  return stream->Seek(zero, STREAM_SEEK_SET, nullptr);
}

// Loads a ticket; on a parse failure, or a ticket larger than kMaxTicketBytes, the error text is
// set and `unreadable` returned.
HRESULT LoadTicket(IStream* stream, HRESULT unreadable, const char* which, BSTR* errorText,
                   win::ComPtr<IXMLDOMDocument2>* dom) {
  uint64_t size = 0;
  if (!Ticket_WithinLimit(stream, which, &size)) {
    if (errorText) {
      std::u16string text = win::FormatString(u"MergePrintTicket: the %s ticket holds %I64u bytes, more than the limit of %u\n",
                                              win::Utf8ToUtf16(which).c_str(), static_cast<unsigned long long>(size),
                                              static_cast<unsigned>(kMaxTicketBytes));
      *errorText = SysAllocString(text.c_str());
    }
    return unreadable;
  }
  if (FAILED(CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                              dom->PutVoid())) ||
      FAILED(Rewind(stream)))
    return unreadable;
  VARIANT source;
  VariantInit(&source);
  // The variant only borrows the stream: no reference is added here and VariantClear is not
  // called, so the caller's reference count stays balanced.
  source.vt = VT_UNKNOWN;
  source.punkVal = stream;
  VARIANT_BOOL loaded = VARIANT_FALSE;
  HRESULT hr = (*dom)->load(source, &loaded);
  // MSXML can report a malformed document with the success code S_FALSE and a false flag, so the
  // HRESULT alone does not prove that the ticket was loaded.
  if (SUCCEEDED(hr) && loaded == VARIANT_TRUE) return S_OK;
  win::ComPtr<IXMLDOMParseError> error;
  if (errorText && SUCCEEDED((*dom)->get_parseError(error.Put())) && error) {
    LONG code = 0;
    ComBstr reason;
    error->get_errorCode(&code);
    error->get_reason(reason.Put());
    std::u16string text = win::FormatString(u"MergePrintTicket IXMLDOMParseError: (ErrCode)%x (Reason)%s\n",
                                            static_cast<unsigned>(code), reason.Text());
    *errorText = SysAllocString(text.c_str());
  }
  return unreadable;
}

HRESULT WriteTicket(IXMLDOMDocument2* dom, IStream* result) {
  ComBstr xml;
  HRESULT hr = dom->get_xml(xml.Put());
  if (FAILED(hr) || FAILED(hr = Rewind(result))) return hr;
  WideStringBuffer text(xml.Text());
  Utf8Converter converter(&text);
  const BYTE* bytes = nullptr;
  ULONG count = 0;
  if (FAILED(hr = converter.Convert(&bytes, &count))) return hr;
  ULONG written = 0;
  if (FAILED(hr = result->Write(bytes, count, &written))) return hr;
  // A stream may accept fewer bytes than asked and still report success; the count is compared so
  // that a truncated ticket is not taken for a complete one.
  return written == count ? S_OK : STG_E_MEDIUMFULL;
}

bool HasChildren(IXMLDOMElement* root) {
  VARIANT_BOOL has = VARIANT_FALSE;
  root->hasChildNodes(&has);
  return has != VARIANT_FALSE;
}

}  // namespace

bool Ticket_WithinLimit(IStream* stream, const char* which, uint64_t* size) {
  LARGE_INTEGER zero{};
  ULARGE_INTEGER end{};
  *size = SUCCEEDED(stream->Seek(zero, STREAM_SEEK_END, &end)) ? end.QuadPart : 0;
  // The limit is inclusive: 2097152 bytes pass and 2097153 do not.
  if (*size <= kMaxTicketBytes) return true;
  plat::SetParseFailureText(std::string("the ") + which + " print ticket holds " + std::to_string(*size) +
                            " bytes, more than the limit of " + plat::ByteCountText(kMaxTicketBytes));
  return false;
}

HRESULT MergePrintTicket(IStream* base, IStream* delta, int scope, IStream* result, BSTR* errorText) {
  if (!base || !delta || !result) return E_POINTER;
  // Failures of the ticket wrappers' construction come back as their HRESULT here, the result the
  // caller would make of them.
  return ticket::Guard([&]() -> HRESULT {
    win::ComPtr<IXMLDOMDocument2> baseDom, deltaDom;
    HRESULT hr = LoadTicket(base, kMergeBaseUnreadable, "base", errorText, &baseDom);
    // The base is loaded first, so when both tickets are unreadable the caller gets the base's
    // code and error text.
    if (FAILED(hr) || FAILED(hr = LoadTicket(delta, kMergeDeltaUnreadable, "delta", errorText, &deltaDom))) return hr;
    merge::MergeTarget target(baseDom.Get());
    merge::MergeDocument source(deltaDom.Get());
    win::ComPtr<IXMLDOMElement> baseRoot, deltaRoot;
    if (FAILED(hr = target.FindRoot(baseRoot.Put())) || FAILED(hr = source.FindRoot(deltaRoot.Put()))) return hr;
    bool baseEmpty = !HasChildren(baseRoot.Get()), deltaEmpty = !HasChildren(deltaRoot.Get());
    // The base document is the default result. It stands when the delta is empty, and also when
    // both are empty, in which case it is written without filtering.
    IXMLDOMDocument2* merged = baseDom.Get();
    if (!baseEmpty && !deltaEmpty) {
      // This has to run before MergeElements, which matches delta elements to base elements by
      // name and so needs the prefixes of both to agree.
      if (FAILED(hr = merge::ReconcileNamespaces(target, baseRoot.Get(), source, deltaRoot.Get()))) return hr;
      if (FAILED(hr = merge::MergeElements(target, deltaRoot.Get()))) return hr;
    } else if (baseEmpty && !deltaEmpty) {
      merged = deltaDom.Get();
    }
    if (!baseEmpty || !deltaEmpty) {
      merge::ScopeFilter filter(merged, scope);
      if (FAILED(hr = filter.Run())) return hr;
    }
    if (FAILED(hr = WriteTicket(merged, result))) return hr;
    // This is a success code other than S_OK, so a caller must test it with SUCCEEDED and not
    // compare with S_OK.
    return kMergeSucceeded;
  });
}

}  // namespace xpsfw
