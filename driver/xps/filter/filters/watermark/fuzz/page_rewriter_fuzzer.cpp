// Page markup through the FixedPage rewriter: whatever the reader accepts, the rewriter's output
// (the page with the element inserted) must be accepted too; anything else must fail cleanly.
#include "fixed_element.h"
#include "fixed_page_rewriter.h"

#include "core/com_object.h"
#include "parts/test/fakes.h"

#include <win/msxml_sax.h>
#include <win/text.h>

#include <cstdlib>
#include <string>

namespace {

HRESULT Rewrite(const std::string& markup, std::string* out) {
  xpswmk::testing::FixedElement element;
  xpsfw::test::FakeWriteStream sink;
  win::ComPtr<ISAXContentHandler> rewriter;
  rewriter.Attach(xpsfw::NewComObject<xpswmk::FixedPageRewriter>(&sink, &element));
  HRESULT hr = xpsfw::test::ParseText(markup, rewriter.Get());
  *out = sink.data;
  return hr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  (void)com;
  std::string out, again;
  if (FAILED(Rewrite(std::string(reinterpret_cast<const char*>(data), size), &out))) return 0;
  if (FAILED(Rewrite(out, &again))) std::abort();
  return 0;
}
