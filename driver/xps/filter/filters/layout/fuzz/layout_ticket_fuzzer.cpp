// Fuzz target of the layout settings and output tickets. The input's first line is a page list;
// the rest is a job ticket and, after a line "--", a page ticket. The page list is parsed; the
// job ticket is read with the job-level steps, rewritten as the sequence and document hooks
// rewrite it and given every sheet ticket bit; the page ticket is merged onto it, read after the
// job lock and given the sheet bits too. Nothing may crash or leak, a page set must stay within its ranges,
// and every ticket the edits succeed on must serialise.
#include "layout_settings_reader.h"
#include "layout_ticket_rewrites.h"
#include "sheet_ticket_flags.h"

#include <win/com.h>
#include <win/text.h>

#include "filter/print_ticket_levels.h"
#include "ticket/test/ticket_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using Dom = win::ComPtr<IXMLDOMDocument2>;

constexpr uint32_t kSheetBits = 0x1 | 0x4 | 0x2 | 0x8 | 0x10 | 0x20 | 0x40 | 0x400;
constexpr uint32_t kRemovalBits = 0x2000 | 0x1000 | 0x4000 | 0x80 | 0x8000 | 0x10000;
constexpr uint32_t kJobBits = 0x4 | 0x2 | 0x400 | 0x20000 | 0x40000;

void Serialise(IXMLDOMDocument2* dom) {
  BSTR xml = nullptr;
  if (SUCCEEDED(dom->get_xml(&xml)) && !xml) std::abort();
  SysFreeString(xml);
}

// Each edit on a fresh copy of the ticket text.
void Edit(const std::string& text, const xpslayout::SheetTicketValues& values) {
  for (int edit = 0; edit < 4; ++edit) {
    Dom dom = xpsfw::testing::LoadDom(text);
    if (!dom) return;
    HRESULT hr = edit == 0   ? xpslayout::ApplySheetTicketFlags(dom.Get(), kSheetBits, values)
                 : edit == 1 ? xpslayout::ApplySheetTicketFlags(dom.Get(), kRemovalBits, values)
                 : edit == 2 ? xpslayout::RewriteJobTicketDom(dom.Get(), kJobBits, values)
                             : xpslayout::RewriteDocumentTicketDom(dom.Get(), 0x4 | 0x2 | 0x400 | 0x7000, values);
    if (SUCCEEDED(hr)) Serialise(dom.Get());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  static const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  if (!com) return 0;
  const std::string all(reinterpret_cast<const char*>(data), size);
  const size_t line = all.find('\n');
  xpslayout::PageSet pages;
  if (SUCCEEDED(xpslayout::ParsePageList(win::Utf8ToUtf16(all.substr(0, line)).c_str(), &pages))) {
    for (const auto& [first, last] : pages.Ranges())
      if (first == 0 || first > last) std::abort();
  } else if (!pages.Empty()) {
    std::abort();
  }
  if (line == std::string::npos) return 0;
  const std::string tickets = all.substr(line + 1);
  const size_t cut = tickets.find("\n--\n");
  const std::string job = tickets.substr(0, cut);
  const std::string page = cut == std::string::npos ? "" : tickets.substr(cut + 4);

  xpslayout::LayoutReadState state;
  Dom jobDom = xpsfw::testing::LoadDom(job);
  if (!jobDom) return 0;
  if (SUCCEEDED(xpslayout::ReadSettings(jobDom.Get(), &state))) {
    xpslayout::LayoutSettings jobSettings = state.current;
    state.jobSettingsLocked = 1;
    xpslayout::TicketRewrite plan;
    const LONG booklet = jobSettings.duplexType == xpslayout::kBooklet;
    if (SUCCEEDED(xpslayout::PlanJobRewrite(jobSettings, state.current, state.halfSizeOutput, booklet, jobDom.Get(), &plan)))
      Edit(job, plan.values);
    if (SUCCEEDED(xpslayout::PlanDocumentRewrite(jobSettings, state.halfSizeOutput, jobDom.Get(), &plan)))
      Edit(job, plan.values);
  }
  // The page ticket is read merged onto the job's, as the page hook reads it.
  Dom pageDom = page.empty() ? nullptr : xpsfw::testing::LoadDom(page);
  Dom merged;
  if (pageDom && SUCCEEDED(xpsfw::PrintTicketLevels::MergeTickets(xpsfw::kScopePage, pageDom.Get(), jobDom.Get(), merged.Put())) &&
      merged && SUCCEEDED(xpslayout::ReadSettings(merged.Get(), &state))) {
    xpslayout::SheetTicketValues values;
    if (SUCCEEDED(xpslayout::BuildSheetTicketValues(state.current, &values))) Edit(page, values);
  }
  return 0;
}
