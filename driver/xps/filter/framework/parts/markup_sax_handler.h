// MarkupSaxHandler: the base of every content handler that rewrites page markup while the SAX
// reader streams it. Every event does nothing; WriteText collects UTF-8 markup in a 64 KB buffer
// and writes it to the part's stream in few large pieces; endDocument writes what is left.
#pragma once

#include "core/com_object.h"
#include "core/wide_string_buffer.h"

#include <win/msxml_sax.h>
#include <win/print_streams.h>

#include <memory>
#include <string_view>

namespace xpsfw {

class MarkupSaxHandler : public ComObject<ISAXContentHandler> {
 public:
  static constexpr ULONG kBufferBytes = 0x10000;

  MarkupSaxHandler();

  HRESULT STDMETHODCALLTYPE putDocumentLocator(ISAXLocator* locator) override;
  HRESULT STDMETHODCALLTYPE startDocument() override;
  // Writes the buffered bytes to the stream WriteText last wrote to; a failed or short write is
  // the result.
  HRESULT STDMETHODCALLTYPE endDocument() override;
  HRESULT STDMETHODCALLTYPE startPrefixMapping(const WCHAR* prefix, int prefixLength, const WCHAR* uri,
                                               int uriLength) override;
  HRESULT STDMETHODCALLTYPE endPrefixMapping(const WCHAR* prefix, int prefixLength) override;
  HRESULT STDMETHODCALLTYPE startElement(const WCHAR* namespaceUri, int namespaceUriLength,
                                         const WCHAR* localName, int localNameLength, const WCHAR* qName,
                                         int qNameLength, ISAXAttributes* attributes) override;
  HRESULT STDMETHODCALLTYPE endElement(const WCHAR* namespaceUri, int namespaceUriLength,
                                       const WCHAR* localName, int localNameLength, const WCHAR* qName,
                                       int qNameLength) override;
  HRESULT STDMETHODCALLTYPE characters(const WCHAR* chars, int length) override;
  HRESULT STDMETHODCALLTYPE ignorableWhitespace(const WCHAR* chars, int length) override;
  HRESULT STDMETHODCALLTYPE processingInstruction(const WCHAR* target, int targetLength, const WCHAR* data,
                                                  int dataLength) override;
  HRESULT STDMETHODCALLTYPE skippedEntity(const WCHAR* name, int length) override;

  // Appends the text's UTF-8 bytes for the stream: through the buffer, or directly when they
  // are more than the buffer holds (after what waits in the buffer). One handler writes to one
  // stream. E_POINTER for null arguments; E_FAIL for an empty text; else the first failure.
  HRESULT WriteText(WideStringBuffer* text, IPrintWriteStream* stream);
  // The same for markup a handler assembles in a string of its own: what fits the buffer is
  // encoded straight into it, without a copy of the text.
  HRESULT WriteText(std::u16string_view text, IPrintWriteStream* stream);

  // Bytes waiting in the buffer.
  ULONG Buffered() const { return used_; }

 protected:
  ~MarkupSaxHandler() override;

 private:
  HRESULT Flush();
  HRESULT Append(const BYTE* bytes, ULONG count, IPrintWriteStream* stream);

  IPrintWriteStream* lastStream_ = nullptr;  // not owned
  ULONG used_ = 0;
  std::unique_ptr<BYTE[]> buffer_;
};

// Parses the markup of a part's read stream into the handler with a new SAX reader (through a
// SequentialStreamAdapter); the parse's result, or the failure of setting it up.
HRESULT ParseMarkup(IPrintReadStream* input, ISAXContentHandler* handler);

}  // namespace xpsfw
