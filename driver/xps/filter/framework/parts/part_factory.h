// PartFactory: makes the new parts of a job through the next filter's consumer: empty pages,
// copies of pages (by bytes, or through the SAX reader keeping only the FixedPage element),
// print ticket parts holding the empty ticket, and tickets attached to pages. Every write stream
// it opens is closed before it returns, so the consumer never keeps a half-written part; a part
// made before a later failure stays with the caller through the out pointer.
#pragma once

#include "core/wide_string_buffer.h"

#include <win/print_pipeline.h>

namespace xpsfw {

class PartFactory {
 public:
  // Throws CXDException(E_POINTER) for a null consumer.
  explicit PartFactory(IXpsDocumentConsumer* consumer);
  virtual ~PartFactory();
  PartFactory(const PartFactory&) = delete;
  PartFactory& operator=(const PartFactory&) = delete;

  // A new page holding the source page's FixedPage element without content, in the mode's
  // orientation (useMode 0 keeps the orientation).
  virtual HRESULT CopyPageThroughSax(LONG mode, IFixedPage* source, LPCWSTR uri, IFixedPage** page, LONG useMode);
  virtual HRESULT CopyPageWithMode(LONG mode, IFixedPage* source, LPCWSTR uri, IFixedPage** page);
  virtual HRESULT CopyPagePlain(IFixedPage* source, LPCWSTR uri, IFixedPage** page);
  // An empty page of the size in 1/96 inch.
  virtual HRESULT CreateFixedPage(double width, double height, LPCWSTR uri, IFixedPage** page);
  virtual HRESULT CreateFixedPageWithTicket(double width, double height, LPCWSTR uri, IFixedPage** page,
                                            LPCWSTR ticketUri);
  virtual HRESULT CopyPageWithModeAndTicket(LONG mode, IFixedPage* source, LPCWSTR uri, IFixedPage** page,
                                            LPCWSTR ticketUri);
  virtual HRESULT CopyPagePlainWithTicket(IFixedPage* source, LPCWSTR uri, IFixedPage** page, LPCWSTR ticketUri);
  virtual HRESULT AttachNewPrintTicket(IFixedPage* page, LPCWSTR ticketUri);
  // A new page with a byte copy of the source's markup and the same resources.
  virtual HRESULT CopyPage(IFixedPage* source, LPCWSTR uri, IFixedPage** page);
  // A new print ticket part holding the empty ticket (nothing is made for a null out pointer).
  virtual HRESULT CreatePrintTicketPart(LPCWSTR uri, IPartPrintTicket** ticket);
  virtual HRESULT AttachPrintTicketPart(LPCWSTR ticketUri, IFixedPage* page);

  // The empty ticket that CreatePrintTicketPart writes, without the XML declaration: for a
  // ticket that is built in memory before it becomes a part. Throws what the buffer throws.
  static void EmptyPrintTicketMarkup(WideStringBuffer* text);

 private:
  IXpsDocumentConsumer* consumer_;
};

}  // namespace xpsfw
