// Page markup through the recolouring handler: whatever the reader accepts, the handler's output
// must be accepted too (every value escaped, every element closed), for both targets.
#include "page_recolorer.h"
#include "recolor_sax_handler.h"

#include "core/com_object.h"
#include "parts/part_cache.h"
#include "parts/test/fakes.h"

#include <win/msxml_sax.h>
#include <win/text.h>

#include <cstdlib>
#include <string>

namespace {

// Runs markup through a newly built recolouring handler and returns what it wrote. The entry point
// does this for both targets and feeds accepted output back in, aborting if the second pass
// refuses it. Consumer, cache, recolorer and sink are locals, so no run inherits their state from
// an earlier one.
HRESULT Parse(const std::string& markup, LONG target, std::string* out) {
  xpsfw::test::InertConsumer consumer;
  xpsfw::PartCache cache;
  xpsblack::PageRecolorer recolorer(u"Black", &cache, &consumer, 1, target);
  recolorer.RecordMapping(u"/Documents/1/Resources/a.dict", u"/Documents/1/Resources/ZQBlack_RD_1.xml");
  xpsfw::test::FakeWriteStream sink;
  win::ComPtr<ISAXContentHandler> handler;
  handler.Attach(xpsfw::NewComObject<xpsblack::RecolorSaxHandler>(&sink, &recolorer, u"/Documents/1/Pages/1.fpage"));
  HRESULT hr = xpsfw::test::ParseText(markup, handler.Get());
  handler.Reset();
  *out = sink.data;
  return hr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static makes COM initialisation run once, on the first input, not for each one.
  static bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  (void)com;
  std::string markup(reinterpret_cast<const char*>(data), size);
  for (LONG target : {xpsblack::kTargetText, xpsblack::kTargetTextAndGraphics}) {
    std::string out, again;
    // Input that the first pass refuses says nothing about the handler's output, so it is skipped.
    if (FAILED(Parse(markup, target, &out))) continue;
    if (FAILED(Parse(out, target, &again))) std::abort();
  }
  return 0;
}
