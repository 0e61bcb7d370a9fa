// The buffered UTF-8 writer and the no-op events of the markup handler base.
#include "parts/markup_sax_handler.h"

#include "parts/markup_text.h"
#include "parts/sequential_stream_adapter.h"
#include "core/xd_exception.h"

#include <win/comptr.h>

#include <cstring>

namespace xpsfw {

MarkupSaxHandler::MarkupSaxHandler()
    : ComObject<ISAXContentHandler>(IID_ISAXContentHandler), buffer_(std::make_unique<BYTE[]>(kBufferBytes)) {}

MarkupSaxHandler::~MarkupSaxHandler() = default;

HRESULT MarkupSaxHandler::Flush() {
  if (used_ == 0) return S_OK;
  ULONG written = 0;
  HRESULT hr = lastStream_->WriteBytes(buffer_.get(), used_, &written);
  ULONG pending = used_;
  used_ = 0;
  if (FAILED(hr)) return hr;
  return written == pending ? S_OK : E_FAIL;
}

HRESULT MarkupSaxHandler::WriteText(WideStringBuffer* text, IPrintWriteStream* stream) {
  if (!text || !stream) return E_POINTER;
  return CatchXD([&]() -> HRESULT {
    // Text whose longest UTF-8 form fits behind what waits is encoded straight into the buffer
    // (the bytes and the writes are those of the general path below).
    int length = text->Length();
    if (length > 0 && static_cast<size_t>(length) <= (kBufferBytes - used_) / Utf8Converter::kMostBytesPerUnit) {
      lastStream_ = stream;
      used_ += Utf8Converter::Encode(text->Text(), static_cast<size_t>(length), buffer_.get() + used_);
      return S_OK;
    }
    return WithUtf8(text, [&](const BYTE* bytes, ULONG count) { return Append(bytes, count, stream); });
  });
}

HRESULT MarkupSaxHandler::WriteText(std::u16string_view text, IPrintWriteStream* stream) {
  if (!stream) return E_POINTER;
  if (!text.empty() && text.size() <= (kBufferBytes - used_) / Utf8Converter::kMostBytesPerUnit) {
    lastStream_ = stream;
    used_ += Utf8Converter::Encode(text.data(), text.size(), buffer_.get() + used_);
    return S_OK;
  }
  return CatchXD([&]() -> HRESULT {
    WideStringBuffer copy;
    copy.AssignN(text.data(), text.size());
    return WriteText(&copy, stream);
  });
}

HRESULT MarkupSaxHandler::Append(const BYTE* bytes, ULONG count, IPrintWriteStream* stream) {
  lastStream_ = stream;
  if (count <= kBufferBytes) {
    HRESULT result = S_OK;
    if (used_ + count > kBufferBytes) result = Flush();
    std::memcpy(buffer_.get() + used_, bytes, count);
    used_ += count;
    return result;
  }
  // A piece larger than the buffer goes straight to the stream, after what waits; a failure
  // of that earlier write is the result and the piece is not written after it.
  if (HRESULT flushed = Flush(); FAILED(flushed)) return flushed;
  ULONG written = 0;
  return stream->WriteBytes(bytes, count, &written);
}

HRESULT MarkupSaxHandler::endDocument() {
  if (used_ == 0 || !lastStream_) return S_OK;
  return Flush();
}

HRESULT MarkupSaxHandler::putDocumentLocator(ISAXLocator*) { return S_OK; }
HRESULT MarkupSaxHandler::startDocument() { return S_OK; }
HRESULT MarkupSaxHandler::startPrefixMapping(const WCHAR*, int, const WCHAR*, int) { return S_OK; }
HRESULT MarkupSaxHandler::endPrefixMapping(const WCHAR*, int) { return S_OK; }
HRESULT MarkupSaxHandler::startElement(const WCHAR*, int, const WCHAR*, int, const WCHAR*, int, ISAXAttributes*) {
  return S_OK;
}
HRESULT MarkupSaxHandler::endElement(const WCHAR*, int, const WCHAR*, int, const WCHAR*, int) { return S_OK; }
HRESULT MarkupSaxHandler::characters(const WCHAR*, int) { return S_OK; }
HRESULT MarkupSaxHandler::ignorableWhitespace(const WCHAR*, int) { return S_OK; }
HRESULT MarkupSaxHandler::processingInstruction(const WCHAR*, int, const WCHAR*, int) { return S_OK; }
HRESULT MarkupSaxHandler::skippedEntity(const WCHAR*, int) { return S_OK; }

HRESULT ParseMarkup(IPrintReadStream* input, ISAXContentHandler* handler) {
  if (!input || !handler) return E_POINTER;
  win::ComPtr<ISAXXMLReader> reader;
  HRESULT hr = CoCreateInstance(CLSID_SAXXMLReader60, nullptr, CLSCTX_ALL, IID_ISAXXMLReader, reader.PutVoid());
  if (FAILED(hr)) return hr;
  if (FAILED(hr = reader->putContentHandler(handler))) return hr;
  win::ComPtr<ISequentialStream> adapter;
  if (FAILED(hr = NewSequentialStreamAdapter(input, adapter.Put()))) {
    reader->putContentHandler(nullptr);
    return hr;
  }
  return ParseSequentialStream(reader.Get(), adapter.Get());
}

}  // namespace xpsfw
