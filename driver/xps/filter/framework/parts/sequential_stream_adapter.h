// SequentialStreamAdapter: the ISequentialStream view of a part's IPrintReadStream, through
// which the XML reader and the DOM read page markup and tickets.
#pragma once

#include <win/com.h>
#include <win/msxml_sax.h>
#include <win/print_streams.h>

#include <atomic>
#include <memory>

namespace xpsfw {

class SequentialStreamAdapter final : public ISequentialStream {
 public:
  // Holds a reference to the stream (which must not be null).
  explicit SequentialStreamAdapter(IPrintReadStream* stream);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // ReadBytes on the stream; the end-of-file flag is dropped (the reader stops at 0 bytes).
  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* read) override;
  HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG count, ULONG* written) override;

 private:
  ~SequentialStreamAdapter();
  friend struct std::default_delete<SequentialStreamAdapter>;
  std::atomic<LONG> refs_{1};
  IPrintReadStream* stream_;
};

// A new adapter (one reference) over the stream; E_OUTOFMEMORY when it cannot be made.
HRESULT NewSequentialStreamAdapter(IPrintReadStream* stream, ISequentialStream** adapter);

// Parses what the stream holds with the reader's content handler, then takes the handler off the
// reader; the parse's result.
HRESULT ParseSequentialStream(ISAXXMLReader* reader, ISequentialStream* stream);

}  // namespace xpsfw
