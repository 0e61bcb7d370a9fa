// layout_ticket_dump: the layout filter's view of a job's tickets, from outside.
//
//   layout_ticket_dump [--user U.xml] JOB.xml [DOC.xml] [PAGE.xml ...]
//                      [--job-out J.xml] [--sheet FLAGS --sheet-out S.xml]
//
// The levels are merged as the part loop merges them (the job ticket onto the user's, the
// document ticket onto the job level, each page ticket onto the document level) and each merged
// level is read as the filter's hooks read it: only when the level's own ticket or one above it
// sets the papers and the orientation, the job level with the job-level steps, then the later
// levels with the job settings locked. After each level every settings field and page set
// is printed. --job-out writes the job ticket as the sequence hook rewrites it; --sheet applies
// the sheet ticket bits FLAGS (decimal or 0x...) with the values of the last level to that
// level's own ticket and writes the result to --sheet-out. Exit status 0 on success, 1 when a
// ticket cannot be read, the job level's layout cannot be read (no job ticket is written then) or
// a rewrite fails, 2 for a bad command line.
#include "filter/print_ticket_levels.h"
#include "layout_settings_reader.h"
#include "layout_ticket_rewrites.h"
#include "sheet_ticket_flags.h"
#include "ticket/print_schema_namespaces.h"
#include "ticket/print_ticket_reader.h"
#include "ticket/ticket_calls.h"

#include <win/com.h>
#include <win/comptr.h>
#include <win/stream.h>
#include <win/text.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Dom = win::ComPtr<IXMLDOMDocument2>;
using xpslayout::LayoutReadState;
using xpslayout::LayoutSettings;

std::string Text(const xpsfw::ComBstr& b) { return win::Utf16ToUtf8(b.Text()); }

bool LoadFile(const std::string& path, Dom* dom) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string data = bytes.str();
  win::ComPtr<IStream> stream;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()))) return false;
  ULONG written = 0;
  if (FAILED(stream->Write(data.data(), static_cast<ULONG>(data.size()), &written))) return false;
  return SUCCEEDED(xpsfw::PrintTicketLevels::LoadTicketFromStream(stream.Get(), dom->Put())) && *dom;
}

bool SaveFile(const std::string& path, IXMLDOMDocument2* dom) {
  BSTR xml = nullptr;
  if (FAILED(dom->get_xml(&xml)) || !xml) return false;
  const std::string text = win::Utf16ToUtf8(xml);
  SysFreeString(xml);
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

void PrintPaper(const char* name, const xpsfw::PaperInfo& p) {
  std::printf("%s = %s device %s kind %ld size %ldx%ld dots %ldx%ld printable %ldx%ld margins %ld,%ld far %ld,%ld\n", name,
              Text(p.paperName).c_str(), Text(p.deviceName).c_str(), long{p.nameKind}, long{p.width}, long{p.height},
              long{p.widthDots}, long{p.heightDots}, long{p.printableWidthDots}, long{p.printableHeightDots},
              long{p.marginXDots}, long{p.marginYDots}, long{p.farMarginXDots}, long{p.farMarginYDots});
}

void PrintCover(const char* name, const xpslayout::CoverSettings& c) {
  std::printf("%s = enabled %ld mode %ld tray %ld kind %ld device %s\n", name, long{c.enabled}, long{c.mode},
              long{c.trayIndex}, long{c.nameKind}, Text(c.deviceName).c_str());
}

void PrintState(const LayoutReadState& state) {
  const LayoutSettings& s = state.current;
  PrintPaper("paper.input", s.paper.input);
  PrintPaper("paper.output", s.paper.output);
  std::printf("paper.outputIsInput = %ld\npaper.outputIsTwiceInput = %ld\n", long{s.paper.outputIsInput},
              long{s.paper.outputIsTwiceInput});
  std::printf("orientation = %ld\nscalingManual = %ld\nscalingPercent = %ld\n", long{s.orientation},
              long{s.scalingManual}, long{s.scalingPercent});
  const xpslayout::NupSettings& n = s.nup;
  std::printf("nup = enabled %ld type %ld order %ld border %ld borderType %ld posterMarginLine %ld "
              "bookletBinding %ld bookletBorder %ld\n",
              long{n.enabled}, long{n.type}, long{n.orderType}, long{n.border}, long{n.borderType},
              long{n.posterMarginLine}, long{n.bookletBindingType}, long{n.bookletBorder});
  std::printf("inputTray = index %ld kind %ld device %s\n", long{s.inputTray.index}, long{s.inputTray.nameKind},
              Text(s.inputTray.deviceName).c_str());
  std::printf("outputTray = %ld\nrotate180 = %ld\nmediaType = %ld\nduplexType = %ld\n", long{s.outputTray},
              long{s.rotate180}, long{s.mediaType}, long{s.duplexType});
  std::printf("bookletBinding = %ld\nbookletBorder = %ld\n", long{s.bookletBinding}, long{s.bookletBorder});
  std::printf("bindingForFilter = side %ld edge %ld\nbinding = side %ld edge %ld\n", long{s.bindingForFilter.side},
              long{s.bindingForFilter.edgeKind}, long{s.binding.side}, long{s.binding.edgeKind});
  const xpslayout::BindShiftSettings& b = s.bindShift;
  std::printf("bindShift = enabled %ld same %ld front %ld back %ld mode %ld\n", long{b.enabled}, long{b.sameLength},
              long{b.frontLength}, long{b.backLength}, long{b.mode});
  const xpslayout::ImageShiftSettings& i = s.imageShift;
  std::printf("imageShift = enabled %ld front %ld,%ld back %ld,%ld\n", long{i.enabled}, long{i.frontHorizontal},
              long{i.frontVertical}, long{i.backHorizontal}, long{i.backVertical});
  PrintCover("frontCover", s.frontCover);
  PrintCover("backCover", s.backCover);
  std::printf("adhesiveBind = %ld\nbookletCapability = %s\nimageShiftCapability = %s\n", long{s.adhesiveBind},
              Text(s.bookletCapability).c_str(), Text(s.imageShiftCapability).c_str());
  std::printf("halfSizeOutput = %ld\nquarterSizeOutput = %ld\ncombinationEnabled = %ld\ncombinationArmed = %d\n",
              long{state.halfSizeOutput}, long{state.quarterSizeOutput}, long{state.combinationEnabled},
              state.combinationCounter && state.combinationCounter->IsArmed() ? 1 : 0);
  std::printf("newSheetPages = %s\nsimplexPages = %s\nduplexPages = %s\n", state.pages.newSheetPages.Text().c_str(),
              state.pages.simplexPages.Text().c_str(), state.pages.duplexPages.Text().c_str());
}

// The features a part's own ticket (or one above it) must set for its hook to read the layout.
constexpr const char16_t* kLayoutFeatures[] = {u"PageZQdmPaperSize", u"PageZQdmOutputPaperSize",
                                               u"PageZQdmPaperOrientation"};

// Records which of the features the own tickets so far set.
void NoteOwnFeatures(IXMLDOMDocument2* own, bool found[3]) {
  xpsfw::ticket::Guard([&]() -> HRESULT {
    xpsfw::PrintTicketReader reader(own);
    for (int i = 0; i < 3; ++i) found[i] = found[i] || reader.ProbeFeature(kLayoutFeatures[i]) == S_OK;
    return S_OK;
  });
}

int Usage() {
  std::fprintf(stderr,
               "usage: layout_ticket_dump [--user U.xml] JOB.xml [DOC.xml] [PAGE.xml ...] [--job-out J.xml] "
               "[--sheet FLAGS --sheet-out S.xml]\n");
  return 2;
}

struct Options {
  std::string user, jobOut, sheetOut;
  std::vector<std::string> levels;  // job, document, pages
  bool sheet = false;
  unsigned long sheetFlags = 0;
};

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    auto value = [&](std::string* out) {
      if (a + 1 >= argc) return false;
      *out = argv[++a];
      return true;
    };
    if (arg == "--user") {
      if (!value(&o->user)) return false;
    } else if (arg == "--job-out") {
      if (!value(&o->jobOut)) return false;
    } else if (arg == "--sheet-out") {
      if (!value(&o->sheetOut)) return false;
    } else if (arg == "--sheet") {
      std::string flags;
      if (!value(&flags)) return false;
      char* end = nullptr;
      o->sheetFlags = std::strtoul(flags.c_str(), &end, 0);
      if (flags.empty() || *end || o->sheetFlags > 0xFFFFFFFFul) return false;
      o->sheet = true;
    } else if (arg.rfind("--", 0) == 0) {
      return false;
    } else {
      o->levels.push_back(arg);
    }
  }
  return !o->levels.empty() && o->sheet == !o->sheetOut.empty();
}

int Run(const Options& o) {
  Dom parent;
  if (!o.user.empty() && !LoadFile(o.user, &parent)) {
    std::fprintf(stderr, "layout_ticket_dump: %s is not a readable ticket\n", o.user.c_str());
    return 1;
  }
  LayoutReadState state;
  LayoutSettings jobSettings;
  Dom mergedJob, own;
  HRESULT jobRead = E_FAIL;
  bool jobFound[3] = {}, documentFound[3] = {};
  for (size_t l = 0; l < o.levels.size(); ++l) {
    const int scope = l == 0 ? xpsfw::kScopeJob : l == 1 ? xpsfw::kScopeDocument : xpsfw::kScopePage;
    own = nullptr;
    if (!LoadFile(o.levels[l], &own)) {
      std::fprintf(stderr, "layout_ticket_dump: %s is not a readable ticket\n", o.levels[l].c_str());
      return 1;
    }
    Dom merged;
    if (!parent) {
      merged = own;
    } else if (HRESULT hr = xpsfw::PrintTicketLevels::MergeTickets(scope, own.Get(), parent.Get(), merged.Put()); FAILED(hr)) {
      std::fprintf(stderr, "layout_ticket_dump: merging %s failed: 0x%08lx\n", o.levels[l].c_str(), static_cast<unsigned long>(hr));
      return 1;
    }
    bool found[3] = {l >= 1 && jobFound[0], l >= 1 && jobFound[1], l >= 1 && jobFound[2]};
    if (l >= 2) std::copy(documentFound, documentFound + 3, found);
    NoteOwnFeatures(own.Get(), found);
    if (l == 0) std::copy(found, found + 3, jobFound);
    if (l == 1) std::copy(found, found + 3, documentFound);
    const char* level = l == 0 ? "job" : l == 1 ? "document" : "page";
    HRESULT hr = xpsfw::kNotFound;
    if (found[0] && found[1] && found[2]) {
      hr = xpslayout::ReadSettings(merged.Get(), &state);
      std::printf("== %s %s: ReadSettings 0x%08lx\n", level, o.levels[l].c_str(), static_cast<unsigned long>(hr));
    } else {
      std::printf("== %s %s: not read, no ticket at or above it sets the papers and the orientation\n", level,
                  o.levels[l].c_str());
    }
    PrintState(state);
    if (l == 0) {
      jobRead = hr;
      jobSettings = state.current;
      state.jobSettingsLocked = 1;
      mergedJob = merged;
    }
    // Pages merge onto the document level, the document onto the job level.
    if (l < 2) parent = merged;
  }

  int status = 0;
  if (!o.jobOut.empty() && FAILED(jobRead)) {
    // The sequence hook leaves the job ticket as it is when its layout cannot be read.
    std::printf("== job rewrite: none, the job ticket's layout was not read\n");
    status = 1;
  } else if (!o.jobOut.empty()) {
    xpslayout::TicketRewrite plan;
    const LONG booklet = jobSettings.duplexType == xpslayout::kBooklet ? 1 : 0;
    Dom ticket;
    HRESULT hr = xpslayout::PlanJobRewrite(jobSettings, jobSettings, state.halfSizeOutput, booklet, mergedJob.Get(), &plan);
    if (SUCCEEDED(hr)) hr = LoadFile(o.levels[0], &ticket) ? S_OK : E_FAIL;
    if (SUCCEEDED(hr)) hr = xpslayout::RewriteJobTicketDom(ticket.Get(), plan.flags, plan.values);
    std::printf("== job rewrite: flags 0x%05lx result 0x%08lx\n", static_cast<unsigned long>(plan.flags),
                static_cast<unsigned long>(hr));
    if (FAILED(hr) || !SaveFile(o.jobOut, ticket.Get())) status = 1;
  }
  if (o.sheet) {
    xpslayout::SheetTicketValues values;
    HRESULT hr = xpslayout::BuildSheetTicketValues(state.current, &values);
    if (SUCCEEDED(hr)) hr = xpslayout::ApplySheetTicketFlags(own.Get(), static_cast<uint32_t>(o.sheetFlags), values);
    std::printf("== sheet ticket: flags 0x%05lx result 0x%08lx\n", o.sheetFlags, static_cast<unsigned long>(hr));
    if (FAILED(hr) || !SaveFile(o.sheetOut, own.Get())) status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) return Usage();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const int status = Run(options);
  CoUninitialize();
  return status;
}
