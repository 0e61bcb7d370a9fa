// Fuzz target: an XPS package (a zip of parts) read by the pipeline's package reader, every
// part's stream read to its end, and every page and ticket streamed through the SAX reader into
// the markup handler base, as the filters read them.
#include "job.h"
#include "part_objects.h"
#include "pipeline_objects.h"

#include "parts/markup_sax_handler.h"
#include "parts/sequential_stream_adapter.h"

#include <win/comptr.h>
#include <win/msxml_sax.h>

#include <cstddef>
#include <cstdint>

using win::ComPtr;

namespace {

// Reads in 4096-byte steps until the stream reports its end. A failed read or one of zero bytes
// also stops the loop, so a stream that never sets end cannot hang the fuzzer.
void Drain(IPartBase* part) {
  ComPtr<IPrintReadStream> stream;
  if (FAILED(part->GetStream(stream.Put()))) return;
  char buffer[4096];
  for (BOOL end = FALSE; !end;) {
    ULONG read = 0;
    if (FAILED(stream->ReadBytes(buffer, sizeof buffer, &read, &end)) || read == 0) break;
  }
}

void Parse(IPartBase* part, ISAXXMLReader* reader) {
  ComPtr<IPrintReadStream> stream;
  ComPtr<ISequentialStream> adapter;
  if (FAILED(part->GetStream(stream.Put())) || FAILED(xpsfw::NewSequentialStreamAdapter(stream.Get(), adapter.Put())))
    return;
  ComPtr<ISAXContentHandler> handler;
  handler.Attach(xpsfw::NewComObject<xpsfw::MarkupSaxHandler>());
  reader->putContentHandler(handler.Get());
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  // The variant borrows the pointer without adding a reference; adapter keeps the stream alive
  // through parse, so VariantClear must not be called on it.
  v.punkVal = adapter.Get();
  reader->parse(v);
  // The reader is shared by all parts of the input, so it must let go of this handler before the
  // next parse.
  reader->putContentHandler(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A static, so COM is initialised once on the first input and stays up for the whole process.
  static bool apartment = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  if (!apartment) return 0;
  auto job = std::make_shared<xpspipe::Job>(xpspipe::PackageLimits{1u << 22, 1u << 24, 1u << 20, 2000});
  std::string error;
  if (!job->OpenInputBytes(data, size, &error)) return 0;
  ComPtr<ISAXXMLReader> reader;
  if (FAILED(CoCreateInstance(CLSID_SAXXMLReader60, nullptr, CLSCTX_ALL, IID_ISAXXMLReader, reader.PutVoid())))
    return 0;
  xpspipe::InputProvider provider(job);
  // The condition fetches the next part, so continue moves on to it; a failure or a null part ends
  // the walk.
  for (ComPtr<IUnknown> part; SUCCEEDED(provider.GetXpsPart(part.Put())) && part;) {
    ComPtr<IPartBase> base;
    if (FAILED(part.As(&base))) continue;
    Drain(base.Get());
    ComPtr<IFixedPage> page;
    // Parts that are not fixed pages are only drained; pages go on to have their markup, ticket
    // and resources read.
    if (FAILED(part.As(&page))) continue;
    Parse(base.Get(), reader.Get());
    ComPtr<IPartPrintTicket> ticket;
    if (SUCCEEDED(page->GetPrintTicket(ticket.Put()))) Parse(ticket.Get(), reader.Get());
    ComPtr<IXpsPartIterator> it;
    if (FAILED(page->GetXpsPartIterator(it.Put()))) continue;
    for (it->Reset(); !it->IsDone(); it->Next()) {
      BSTR uri = nullptr;
      ComPtr<IUnknown> resource;
      ComPtr<IPartBase> resourceBase;
      if (SUCCEEDED(it->Current(&uri, resource.Put())) && SUCCEEDED(resource.As(&resourceBase)))
        Drain(resourceBase.Get());
      // Runs whether or not Current succeeded; SysFreeString accepts the null that uri starts
      // with.
      SysFreeString(uri);
    }
  }
  return 0;
}
