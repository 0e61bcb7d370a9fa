// A page ticket's watermark markup with fixed text runs (see markup_from_ticket.h).
#include "markup_from_ticket.h"

#include "core/xd_exception.h"
#include "parts/test/fakes.h"
#include "ticket/test/ticket_writer.h"
#include "watermark_element.h"

#include <win/text.h>

#include <new>

namespace xpswmk::testing {
namespace {

// Runs a page ticket through the steps that lead to watermark markup, with fixed text runs in
// place of real fonts. The settings, paper, orientation and resolution are read first and become
// the parameters of a WatermarkElement. The element is then told the names of its font and
// dictionary parts before its page markup is loaded, and the dictionary is written to a fake
// stream last. The caller's struct is filled only when every step has succeeded. MarkupFromTicket
// checks the pointers and turns the expected exceptions into result codes.
HRESULT Build(const std::string& ticketXml, FixedRun run, const char16_t* fontPart, WatermarkMarkup* markup) {
  auto dom = xpsfw::testing::LoadDom(ticketXml);
  if (!dom) return E_FAIL;
  xpsfw::PrintTicketReader reader(dom.Get());
  WatermarkSettings settings;
  xpsfw::PaperInfoPair paper;
  LONG orientation = 1, resolution = 0;
  HRESULT hr = WatermarkSettings::Read(reader, &settings);
  if (SUCCEEDED(hr)) hr = reader.GetPaperSizes(&paper);
  if (SUCCEEDED(hr)) hr = reader.GetPaperOrientation(&orientation);
  if (SUCCEEDED(hr)) {
    hr = reader.GetFilterResolution(&resolution);
    // A ticket without a resolution is no failure; the code stays 0, which the parameters take as
    // 600 dots per inch.
    if (hr == xpsfw::kNotFound) hr = S_OK;
  }
  if (FAILED(hr)) return hr;
  WatermarkParameters parameters(settings, paper, orientation, &resolution);
  if (settings.enabled != 1) return xpsfw::kNotFound;

  // Makes glyphs and clusters fit whatever text the ticket has: "abc" gets glyphs 3, 4, 5 and
  // three 1:1 clusters. The run's default clusters are cleared first, or their counts would be
  // added to these.
  if (run.glyphs.empty()) {
    run.clusters.clear();
    for (UINT i = 0; i < settings.text.Length(); ++i) {
      run.glyphs.push_back(USHORT(3 + i));
      run.clusters.push_back({1, 1});
    }
  }
  WatermarkElement element(u"Watermark", parameters, std::make_unique<FixedTextRuns>(std::move(run)));
  xpsfw::ComBstr name, page;
  hr = element.SetFontPartName(fontPart);
  if (SUCCEEDED(hr)) hr = element.Dictionary()->GetPartName(name.Put());
  if (SUCCEEDED(hr)) hr = element.SetDictionaryPartName(name.Text());
  if (SUCCEEDED(hr)) hr = element.LoadPageMarkup();
  if (SUCCEEDED(hr)) hr = element.GetMarkup(page.Put());
  xpsfw::test::FakeWriteStream stream;
  // WriteContent takes the part and its stream; the one fake serves as both.
  if (SUCCEEDED(hr)) hr = element.Dictionary()->WriteContent(&stream, &stream);
  if (FAILED(hr)) return hr;
  markup->page = win::Utf16ToUtf8(page.Text());
  markup->dictionary = stream.data;
  markup->dictionaryPart = win::Utf16ToUtf8(name.Text());
  return S_OK;
}

}  // namespace

HRESULT MarkupFromTicket(const std::string& ticketXml, FixedRun run, const char16_t* fontPart,
                         WatermarkMarkup* markup) {
  if (!markup || !fontPart) return E_POINTER;
  // Exceptions of other types pass on to the caller.
  try {
    return Build(ticketXml, std::move(run), fontPart, markup);
  } catch (const xpsfw::CXDException& e) {
    return e.hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace xpswmk::testing
