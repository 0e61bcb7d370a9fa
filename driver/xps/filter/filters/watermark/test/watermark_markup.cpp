// watermark_markup: a page ticket and a fixed text run in, the watermark's page Canvas and
// resource dictionary out, for checks by outside renderers.
//
//   watermark_markup TICKET.xml RUN.txt FONT_PART PAGE_OUT DICTIONARY_OUT
//
// RUN.txt holds lines of a key and numbers: "glyphs" (glyph ids), "clusters" (pairs of code
// units and glyphs), "extent" and "offset" (full height), "extent-above-descent" and
// "offset-above-descent", "simulated". The dictionary part's name is printed on stdout. A failure
// prints its HRESULT and exits with 1.
#include "markup_from_ticket.h"
#include "ticket/test/ticket_writer.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using xpswmk::testing::FixedRun;

bool ReadFile(const char* path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *text = s.str();
  return true;
}

bool WriteFile(const char* path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  return bool(out << text);
}

template <size_t N>
bool ReadPair(std::istringstream& line, double (&pair)[N]) {
  for (double& v : pair)
    if (!(line >> v)) return false;
  return true;
}

bool ParseRun(const std::string& text, FixedRun* run) {
  run->glyphs.clear();
  run->clusters.clear();
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string key;
    if (!(in >> key) || key[0] == '#') continue;
    bool ok = true;
    if (key == "glyphs") {
      for (unsigned long g; in >> g;) run->glyphs.push_back(USHORT(g));
    } else if (key == "clusters") {
      for (ULONG units, glyphs; in >> units >> glyphs;) run->clusters.push_back({units, glyphs});
    } else if (key == "extent") {
      ok = ReadPair(in, run->extent);
    } else if (key == "offset") {
      ok = ReadPair(in, run->offset);
    } else if (key == "extent-above-descent") {
      ok = ReadPair(in, run->extentAbove);
    } else if (key == "offset-above-descent") {
      ok = ReadPair(in, run->offsetAbove);
    } else if (key == "simulated") {
      ok = bool(in >> run->simulated);
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "watermark_markup: bad run line: %s\n", line.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: watermark_markup TICKET.xml RUN.txt FONT_PART PAGE_OUT DICTIONARY_OUT\n");
    return 2;
  }
  std::string ticket, runText;
  FixedRun run;
  if (!ReadFile(argv[1], &ticket) || !ReadFile(argv[2], &runText) || !ParseRun(runText, &run)) {
    std::fprintf(stderr, "watermark_markup: cannot read %s or %s\n", argv[1], argv[2]);
    return 2;
  }
  std::u16string fontPart;
  for (const char* c = argv[3]; *c; ++c) fontPart.push_back(char16_t(static_cast<unsigned char>(*c)));
  xpsfw::testing::ComScope com;
  xpswmk::testing::WatermarkMarkup markup;
  HRESULT hr = xpswmk::testing::MarkupFromTicket(ticket, run, fontPart.c_str(), &markup);
  if (FAILED(hr)) {
    std::printf("0x%08X\n", unsigned(hr));
    return 1;
  }
  if (!WriteFile(argv[4], markup.page) || !WriteFile(argv[5], markup.dictionary)) return 2;
  std::printf("%s\n", markup.dictionaryPart.c_str());
  return 0;
}
