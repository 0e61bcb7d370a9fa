// Page markup through both rewriting handlers: whatever the reader accepts as a page, the page
// rewritten in place and the page embedded in a sheet must be accepted too (every value
// escaped, every element closed, the canvas pieces balanced), under a turned and scaled
// placement as under the identity.
#include "compose_fakes.h"
#include "page_composer.h"
#include "page_content_handlers.h"

#include "parts/markup_sax_handler.h"

#include <win/msxml_sax.h>
#include <win/text.h>

#include <cstdlib>
#include <string>

namespace {

using xpslayout::testing::FakeConsumer;
using xpslayout::testing::FakePage;

// Whether the reader accepts the markup as a document.
bool Reparses(const std::string& markup) {
  win::ComPtr<ISAXContentHandler> handler;
  handler.Attach(xpsfw::NewComObject<xpsfw::MarkupSaxHandler>());
  return SUCCEEDED(xpsfw::test::ParseText(markup, handler.Get()));
}

std::unique_ptr<xpslayout::PageComposer> Composer(FakePage* page, bool turned) {
  const double size[2] = {816, 1056};
  const xpslayout::Rect content{16, 16, 784, 1024};
  auto composer = std::make_unique<xpslayout::PageComposer>(size, &content, page);
  if (turned) {
    const double s = 0.5;
    composer->ScaleAboutContentOrigin(&s);
    composer->Rotate90(1);
  }
  return composer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  (void)com;
  const std::string markup(reinterpret_cast<const char*>(data), size);
  for (bool turned : {false, true}) {
    {
      win::ComPtr<FakePage> page = xpslayout::testing::NewPage(u"/Documents/1/Pages/1.fpage", markup);
      auto composer = Composer(page.Get(), turned);
      FakeConsumer consumer;
      if (SUCCEEDED(composer->EmitSheet(&consumer)) && !Reparses(page->written.data)) std::abort();
    }
    {
      win::ComPtr<FakePage> page = xpslayout::testing::NewPage(u"/Documents/1/Pages/1.fpage", markup);
      auto composer = Composer(page.Get(), turned);
      xpsfw::test::FakeWriteStream out;
      win::ComPtr<IPrintReadStream> input;
      page->GetStream(input.Put());
      win::ComPtr<ISAXContentHandler> handler;
      handler.Attach(xpsfw::NewComObject<xpslayout::PageEmbedHandler>(&out, composer.get()));
      HRESULT hr = xpsfw::ParseMarkup(input.Get(), handler.Get());
      handler.Reset();
      const std::string sheet = "<FixedPage xmlns=\"http://schemas.microsoft.com/xps/2005/06\" Width=\"1\" Height=\"1\"" +
                                out.data + "></FixedPage>";
      if (SUCCEEDED(hr) && !Reparses(sheet)) std::abort();
    }
  }
  return 0;
}
