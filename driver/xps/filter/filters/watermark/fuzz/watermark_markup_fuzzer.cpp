// Page-ticket bytes through the watermark settings, parameters and markup with fixed text runs:
// a ticket either fails cleanly (never for want of memory) or gives a page Canvas and a resource
// dictionary that parse again, within the size the element's limits allow.
#include "markup_from_ticket.h"
#include "ticket/test/ticket_writer.h"
#include "watermark_element.h"

#include <cstdlib>
#include <string>

namespace {

// The dictionary holds at most the visual's characters (up to three UTF-8 bytes each) and the
// brush and dictionary tags around it.
constexpr size_t kMostDictionaryBytes = size_t(xpswmk::kMaxVisualLength) * 3 + 4096;

bool Parses(const std::string& xml) { return bool(xpsfw::testing::LoadDom(xml)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  (void)com;
  xpswmk::testing::WatermarkMarkup markup;
  std::string ticket(reinterpret_cast<const char*>(data), size);
  HRESULT hr = xpswmk::testing::MarkupFromTicket(ticket, {}, u"/Resources/font.ttf", &markup);
  // Running out of memory would end the job: every size a ticket can ask for stays below the
  // element's limits instead.
  if (hr == E_OUTOFMEMORY) std::abort();
  if (FAILED(hr)) return 0;
  if (markup.dictionary.size() > kMostDictionaryBytes) std::abort();
  if (!Parses(markup.page) || !Parses(markup.dictionary)) std::abort();
  return 0;
}
