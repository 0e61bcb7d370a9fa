// xpspipe: runs XPS print filters over a package as the print filter pipeline would.
//
//   xpspipe [--ticket user-ticket.xml] [--printer NAME] [--winver M.m.build/sp]
//           [--filter A.DLL[={CLSID}] ...] in.xps out.xps
//
// With no filter the package is copied through the pipeline unchanged. A progress line per page
// goes to the terminal; errors go to stderr and make the exit status non-zero; what the output
// had to leave out (a relationship whose target is not in it) goes to stderr as a warning.
#include "xpspipe/pipeline.h"

#include <plat/file_read.h>
#include <plat/testing.h>
#include <win/com.h>
#include <win/text.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Far above any ticket a driver writes; the filters' own ticket limit applies after it.
constexpr uint64_t kMaxTicketFile = 64u << 20;

int Usage() {
  std::fprintf(stderr,
               "usage: xpspipe [--ticket user-ticket.xml] [--printer NAME] [--winver M.m.build/sp]\n"
               "               [--filter A.DLL[={CLSID}] ...] in.xps out.xps\n");
  return 2;
}

bool ParseFilter(const std::string& arg, xpspipe::FilterModule* module, std::string* error) {
  std::string path = arg;
  std::string clsidText;
  size_t eq = arg.rfind("={");
  if (eq != std::string::npos && arg.back() == '}') {
    path = arg.substr(0, eq);
    clsidText = arg.substr(eq + 1);
  }
  char resolved[PATH_MAX];
  if (!realpath(path.c_str(), resolved)) {
    *error = "filter module '" + path + "' not found";
    return false;
  }
  module->path = resolved;
  if (!clsidText.empty()) {
    std::u16string wide = win::Utf8ToUtf16(clsidText);
    if (FAILED(CLSIDFromString(wide.c_str(), &module->clsid))) {
      *error = "'" + clsidText + "' is not a CLSID";
      return false;
    }
  } else if (!xpspipe::KnownFilterClsid(module->path, &module->clsid)) {
    *error = "the CLSID of filter '" + path + "' is not known; give it as " + path + "={CLSID}";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  xpspipe::RunOptions options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--ticket") {
      if (!value(&v)) return Usage();
      std::string error;
      if (!plat::ReadRegularFile(v, kMaxTicketFile, &options.userTicket, &error)) {
        std::fprintf(stderr, "xpspipe: cannot read the ticket: %s\n", error.c_str());
        return 1;
      }
      if (options.userTicket.empty()) {
        std::fprintf(stderr, "xpspipe: the ticket '%s' is empty\n", v.c_str());
        return 1;
      }
    } else if (a == "--printer") {
      if (!value(&v) || v.empty()) return Usage();
      options.printerName = win::Utf8ToUtf16(v);
    } else if (a == "--winver") {
      if (!value(&v)) return Usage();
      plat::testing::SetSetting("WINVER", v);
    } else if (a == "--filter") {
      if (!value(&v)) return Usage();
      xpspipe::FilterModule module;
      std::string error;
      if (!ParseFilter(v, &module, &error)) {
        std::fprintf(stderr, "xpspipe: %s\n", error.c_str());
        return 1;
      }
      options.filters.push_back(module);
    } else if (a == "-h" || a == "--help") {
      Usage();
      return 0;
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage();
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 2) return Usage();
  options.input = positional[0];
  options.output = positional[1];
  bool terminal = isatty(STDERR_FILENO);
  if (terminal) options.onPage = [](size_t pages) { std::fprintf(stderr, "\rxpspipe: page %zu", pages); };

  xpspipe::RunResult result = xpspipe::RunPipeline(options);
  if (terminal && result.pages) std::fprintf(stderr, "\n");
  for (const auto& w : result.warnings) std::fprintf(stderr, "xpspipe: warning: %s\n", w.c_str());
  for (const auto& e : result.errors) std::fprintf(stderr, "xpspipe: %s\n", e.c_str());
  if (!result.ok) return 1;
  if (terminal) std::fprintf(stderr, "xpspipe: wrote %zu page(s) to %s\n", result.pages, options.output.c_str());
  return 0;
}
