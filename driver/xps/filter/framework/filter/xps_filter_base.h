// XpsFilterBase: the XPS filter base. Its StartOperation turns the pipeline's call into a loop
// over the parts of the job's XPS document and hands each part kind to a virtual hook; the
// layout, watermark and print-with-black filters override the hooks they need. With no override
// every part goes to the next filter unchanged (the default sequence and document hooks still
// merge the job and document tickets).
//
// The base also connects the filter to its neighbours, writes print tickets as new parts, and
// applies the error policy of a failed job: a cancelled job (0x8007003F) has its remaining parts
// drained and the pipeline asked to shut down; any other failure deletes the job through the
// spooler under the user's identity on Windows 6 or later without a service pack, and otherwise
// asks the pipeline to shut down. A job that cannot be deleted is shut down as well, never passed
// off as a success. FilterFinished reaches the pipeline exactly once.
//
// Hooks report failures by their HRESULT; the loop still turns a CXDException or a memory
// exception that escapes one into a failure.
#pragma once

#include "core/wide_string_buffer.h"
#include "filter/pipeline_filter_base.h"
#include "parts/part_cache.h"

#include <win/msxml.h>

#include <vector>

namespace xpsfw {

// The cancellation code: the job was cancelled (HRESULT_FROM_WIN32(ERROR_PRINT_CANCELLED)).
inline constexpr HRESULT kJobCancelled = static_cast<HRESULT>(0x8007003Fu);

// The XML declaration and the ticket's document element, as UTF-8 into the stream: the text of
// every ticket part a filter writes. E_POINTER for null arguments; E_FAIL for a ticket without
// a document element.
HRESULT WriteTicketText(IXMLDOMDocument2* ticket, IPrintWriteStream* stream);

class XpsFilterBase : public PipelineFilterBase {
 public:
  XpsFilterBase() = default;
  ~XpsFilterBase() override = default;

  // The part loop.
  HRESULT STDMETHODCALLTYPE StartOperation() override;

  // Hooks, in their slot order.
  virtual HRESULT ProcessFixedDocument(IFixedDocument* document);
  virtual HRESULT ProcessFixedDocumentSequence(IFixedDocumentSequence* sequence);
  virtual HRESULT ProcessXpsDocument(IXpsDocument* document);
  virtual HRESULT ProcessFixedPage(IFixedPage* page);
  // Called once after the last part.
  virtual HRESULT OnEndOfParts();
  // Asks the communicator for the previous filter's provider and the next filter's consumer.
  virtual HRESULT ConnectReaderWriter();
  // Write the ticket DOM as a new PrintTicket part named uri and set it on the part.
  virtual HRESULT WritePagePrintTicket(IXMLDOMDocument2* ticket, const char16_t* uri, IFixedPage* page);
  virtual HRESULT WriteDocumentPrintTicket(IXMLDOMDocument2* ticket, const char16_t* uri,
                                           IFixedDocument* document);
  virtual HRESULT WriteJobPrintTicket(IXMLDOMDocument2* ticket, const char16_t* uri,
                                      IFixedDocumentSequence* sequence);
  // Deletes the job through the spooler under the user's identity ("UserSecurityToken",
  // "PrinterHandle", "PrintJobId" of the property bag). S_FALSE (1) when the spooler deleted it.
  // When it cannot be deleted (no token, a failed impersonation, a missing property, a failed
  // SetJobW) the pipeline is asked to shut down with the error, which is returned.
  virtual HRESULT DeleteJob();
  // Empties the list, then sends the page on.
  virtual HRESULT ClearListAndSendPage(IFixedPage* page, std::vector<WideStringBuffer>* list);

  // Takes and releases the provider's parts until it fails or has none left.
  void DrainProvider();

 protected:
  // The error policy of a fatal failure of the loop (the finished flag not set).
  HRESULT HandleFatalError(HRESULT hr);

  win::ComPtr<IXpsDocumentProvider> provider_;
  win::ComPtr<IXpsDocumentConsumer> consumer_;
  PartCache partCache_;

 private:
  HRESULT RunPartLoop();
  HRESULT DispatchPart(IUnknown* part);
  template <typename Interface>
  bool TryHook(IUnknown* part, HRESULT (XpsFilterBase::*hook)(Interface*), HRESULT* hr);
};

}  // namespace xpsfw
