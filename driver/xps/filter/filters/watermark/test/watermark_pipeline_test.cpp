// The watermark filter's page flow through the pipeline stand-in, with text runs that need no
// installed font (XWMKSTUB.DLL): which pages of a job get the watermark for which tickets, the
// font and dictionary parts the pages share, and the failures that send a page unchanged, end
// it, or fail the job.
#include "job.h"
#include "package_fixture.h"
#include "spool_fixture.h"
#include "watermark_ticket.h"

#include "xpspipe/pipeline.h"

#include "filter/filter_clsids.h"

#include <plat/registry_testing.h>
#include <plat/testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace xpswmk {
namespace {

using xpspipe::testing::Items;
using xpspipe::testing::ItemNames;
using xpspipe::testing::ReadItem;

constexpr char kXps[] = "http://schemas.microsoft.com/xps/2005/06";
constexpr char kRels[] = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr char kTicketRel[] = "http://schemas.microsoft.com/xps/2005/06/printticket";
constexpr char kResourceRel[] = "http://schemas.microsoft.com/xps/2005/06/required-resource";
constexpr int kDocuments = 2, kPagesPerDocument = 3;

std::string BinFile(const char* file) {
  const char* bin = std::getenv("VLDR_BIN_DIR");
  return std::string(bin ? bin : ".") + "/" + file;
}

std::string Relationships(const std::vector<std::pair<std::string, std::string>>& targets) {
  std::string body;
  int id = 0;
  for (const auto& [type, target] : targets)
    body += "<Relationship Id=\"R" + std::to_string(id++) + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
  return std::string("<Relationships xmlns=\"") + kRels + "\">" + body + "</Relationships>";
}

std::string PageName(int page) {  // page 1..6 over both documents
  int document = (page - 1) / kPagesPerDocument + 1, n = (page - 1) % kPagesPerDocument + 1;
  return "Documents/" + std::to_string(document) + "/Pages/" + std::to_string(n) + ".fpage";
}

std::string PageRelsName(int page) {
  std::string name = PageName(page);
  size_t slash = name.rfind('/');
  return name.substr(0, slash) + "/_rels" + name.substr(slash) + ".rels";
}

std::string PageMarkup(int page) {
  return std::string("<FixedPage xmlns=\"") + kXps + "\" Width=\"816\" Height=\"1056\" xml:lang=\"en\">" +
         "<Glyphs Fill=\"#FF000000\" FontUri=\"/Resources/Font.ttf\" FontRenderingEmSize=\"20\" OriginX=\"40\" "
         "OriginY=\"80\" UnicodeString=\"Page " + std::to_string(page) + " &amp; more\"/>"
         "<Canvas FixedPage.NavigateUri=\"http://example.invalid/?a=1&amp;b=2\">"
         "<Path Data=\"M 10,10 L 100,10 100,100 Z\" Fill=\"#FF0000\"/></Canvas></FixedPage>";
}

// Two documents of three pages; the job's ticket, and tickets of some documents (1, 2) and
// pages (1..6).
struct JobTickets {
  std::string job;
  std::map<int, std::string> documents = {}, pages = {};
};

Items JobPackage(const JobTickets& tickets, const std::map<int, std::string>& markup = {}) {
  Items items = {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"fdseq\" ContentType=\"application/vnd.ms-package.xps-fixeddocumentsequence+xml\"/>"
       "<Default Extension=\"fdoc\" ContentType=\"application/vnd.ms-package.xps-fixeddocument+xml\"/>"
       "<Default Extension=\"fpage\" ContentType=\"application/vnd.ms-package.xps-fixedpage+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/vnd.ms-printing.printticket+xml\"/>"
       "<Default Extension=\"ttf\" ContentType=\"application/vnd.ms-opentype\"/></Types>"},
      {"_rels/.rels", Relationships({{"http://schemas.microsoft.com/xps/2005/06/fixedrepresentation",
                                      "/FixedDocumentSequence.fdseq"}})},
      {"Resources/Font.ttf", std::string("\0\1\0\0font", 8)},
  };
  std::string sequence = std::string("<FixedDocumentSequence xmlns=\"") + kXps + "\">";
  for (int d = 1; d <= kDocuments; ++d) {
    std::string folder = "Documents/" + std::to_string(d);
    sequence += "<DocumentReference Source=\"/" + folder + "/FixedDocument.fdoc\"/>";
    std::string document = std::string("<FixedDocument xmlns=\"") + kXps + "\">";
    for (int n = 1; n <= kPagesPerDocument; ++n) document += "<PageContent Source=\"Pages/" + std::to_string(n) + ".fpage\"/>";
    items.push_back({folder + "/FixedDocument.fdoc", document + "</FixedDocument>"});
    if (auto t = tickets.documents.find(d); t != tickets.documents.end()) {
      items.push_back({folder + "/_rels/FixedDocument.fdoc.rels", Relationships({{kTicketRel, "/" + folder + "/Doc_PT.xml"}})});
      items.push_back({folder + "/Doc_PT.xml", t->second});
    }
  }
  items.push_back({"FixedDocumentSequence.fdseq", sequence + "</FixedDocumentSequence>"});
  items.push_back({"_rels/FixedDocumentSequence.fdseq.rels", Relationships({{kTicketRel, "/Metadata/Job_PT.xml"}})});
  items.push_back({"Metadata/Job_PT.xml", tickets.job});
  for (int p = 1; p <= kDocuments * kPagesPerDocument; ++p) {
    auto m = markup.find(p);
    items.push_back({PageName(p), m != markup.end() ? m->second : PageMarkup(p)});
    std::vector<std::pair<std::string, std::string>> rels{{kResourceRel, "/Resources/Font.ttf"}};
    if (auto t = tickets.pages.find(p); t != tickets.pages.end()) {
      std::string ticketName = "/" + PageName(p) + "_PT.xml";
      rels.push_back({kTicketRel, ticketName});
      items.push_back({ticketName.substr(1), t->second});
    }
    items.push_back({PageRelsName(p), Relationships(rels)});
  }
  return items;
}

// The paper, orientation and resolution features of a job ticket: Letter at 600 dpi with 100-dot
// margins, the output paper as the input, portrait.
struct Paper {
  long width = 21590, height = 27940, widthDots = 5100, heightDots = 6600;
  bool output = true, orientation = true, resolution = true;
  const char* dpi = "600dpi";
};

std::string PaperFeatures(const Paper& paper) {
  auto w = xpsfw::testing::TicketWriter::Usual();
  auto numbers = [&](const std::string& feature) {
    const std::pair<const char*, long> values[] = {
        {"Width", paper.width}, {"Height", paper.height}, {"WidthDot", paper.widthDots},
        {"HeightDot", paper.heightDots}, {"PrintableWidthDot", paper.widthDots - 200},
        {"PrintableHeightDot", paper.heightDots - 200}, {"MarginDotX", 100}, {"MarginDotY", 100}};
    std::string body;
    for (const auto& [name, value] : values) body += w.IntegerProperty("zqdm:" + feature + name, value);
    return w.Feature("zqdm:" + feature, w.Option("zqdm:Letter", body));
  };
  std::string out = numbers("PageZQdmPaperSize");
  if (paper.output) out += numbers("PageZQdmOutputPaperSize");
  if (paper.orientation) out += w.Feature("zqdm:PageZQdmPaperOrientation", w.Option("zqdm:Portrait"));
  if (paper.resolution)
    out += w.Feature("zqdm:JobZQdmPrintQualityResolutionForFilter", w.Option(std::string("zqdm:") + paper.dpi));
  return out;
}

std::string JobTicket(const testing::WatermarkTicket* watermark, const Paper& paper = {}) {
  std::string features = PaperFeatures(paper);
  if (!watermark) return xpsfw::testing::TicketWriter::Usual().Ticket(features);
  return watermark->Xml(features);
}

// A page or document ticket that changes only the watermark.
std::string Delta(const testing::WatermarkTicket& watermark) { return watermark.Xml(); }

struct Outcome {
  xpspipe::RunResult result;
  std::string output;
  bool Watermarked(int page) const { return ReadItem(output, PageName(page)).find("ZQdmWatermarkKey") != std::string::npos; }
  std::vector<std::string> Parts(const char* pattern) const {
    std::vector<std::string> found;
    std::regex re(pattern);
    for (const auto& name : ItemNames(output))
      if (std::regex_search(name, re)) found.push_back(name);
    return found;
  }
};

Outcome RunJob(const Items& items, const std::string& name, std::function<void(xpspipe::Job&)> prepare = {},
               uint32_t jobId = 1) {
  Outcome outcome;
  xpspipe::RunOptions options;
  options.input = xpspipe::testing::WritePackage(name + "-in.xps", items);
  options.output = outcome.output = xpspipe::testing::ScratchFolder() + "/" + name + "-out.xps";
  options.filters.push_back({BinFile("XWMKSTUB.DLL"), xpsfw::CLSID_WatermarkFilter});
  options.prepare = std::move(prepare);
  options.jobId = jobId;
  outcome.result = xpspipe::RunPipeline(options);
  return outcome;
}

std::string Describe(const xpspipe::RunResult& r) {
  std::string text = r.ok ? "ok" : "failed";
  for (const auto& e : r.errors) text += "; " + e;
  return text;
}

std::set<int> AllPages() { return {1, 2, 3, 4, 5, 6}; }

TEST(WatermarkPipelineTest, WhichPagesGetTheWatermark) {
  testing::WatermarkTicket on, firstOnly, off;
  firstOnly.Switch("PageZQdmWatermarkFirstPageOnly", "ON");
  off.Option("OFF");
  testing::WatermarkTicket badColour, noText;
  badColour.Colour("Custom", 300, 0, 0);
  noText.Text("");
  struct Row {
    const char* what;
    JobTickets tickets;
    std::set<int> expected;
  };
  const Row rows[] = {
      {"the feature only in the job ticket", {JobTicket(&on)}, AllPages()},
      {"first page only", {JobTicket(&firstOnly)}, {1, 4}},
      {"first page only, turned off by the first page's ticket", {JobTicket(&firstOnly), {}, {{1, Delta(off)}}}, {4}},
      {"first page only, a document ticket turns it off", {JobTicket(&firstOnly), {{2, Delta(off)}}}, {1}},
      {"only a page ticket asks", {JobTicket(nullptr), {}, {{5, Delta(on)}}}, {5}},
      {"no orientation", {JobTicket(&on, Paper{.orientation = false})}, {}},
      {"no output paper", {JobTicket(&on, Paper{.output = false})}, AllPages()},
      {"an out-of-range colour on one page", {JobTicket(&on), {}, {{2, Delta(badColour)}}}, {1, 3, 4, 5, 6}},
      {"an empty text on one page", {JobTicket(&on), {}, {{3, Delta(noText)}}}, {1, 2, 4, 5, 6}},
      {"a huge paper", {JobTicket(&on, Paper{.width = 2540000, .widthDots = 600000})}, {}},
  };
  for (const auto& r : rows) {
    Outcome o = RunJob(JobPackage(r.tickets), "rows");
    ASSERT_TRUE(o.result.ok) << r.what << ": " << Describe(o.result);
    EXPECT_EQ(o.result.pages, 6u) << r.what;
    for (int p = 1; p <= 6; ++p) {
      EXPECT_EQ(o.Watermarked(p), r.expected.count(p) == 1) << r.what << ", page " << p;
      if (!r.expected.count(p)) {
        EXPECT_EQ(ReadItem(o.output, PageName(p)), PageMarkup(p)) << r.what << ", page " << p;
      }
    }
  }
}

TEST(WatermarkPipelineTest, PagesWithoutTheFeatureAreNotTouched) {
  Outcome o = RunJob(JobPackage({JobTicket(nullptr)}), "never");
  ASSERT_TRUE(o.result.ok) << Describe(o.result);
  for (int p = 1; p <= 6; ++p) EXPECT_EQ(ReadItem(o.output, PageName(p)), PageMarkup(p));
  EXPECT_TRUE(o.Parts("\\.odttf$").empty());
  EXPECT_TRUE(o.Parts("ZQWatermark_RD_").empty());
}

TEST(WatermarkPipelineTest, WatermarkedPagesKeepTheirContent) {
  testing::WatermarkTicket on;
  Outcome o = RunJob(JobPackage({JobTicket(&on)}), "content");
  ASSERT_TRUE(o.result.ok) << Describe(o.result);
  std::string page = ReadItem(o.output, PageName(2));
  EXPECT_NE(page.find("UnicodeString=\"Page 2 &amp; more\""), std::string::npos) << page;
  EXPECT_NE(page.find("FixedPage.NavigateUri=\"http://example.invalid/?a=1&amp;b=2\""), std::string::npos) << page;
  // The watermark's Canvas is the page's last child, sized to the page at 600 dpi.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(page, m, std::regex("<Canvas><Canvas.Resources><ResourceDictionary Source=\"(/[^\"]+)\"/>"
                                                    "</Canvas.Resources><Path Data=\"M 0,0 L 0,1056.000000 816.000000,1056.000000 "
                                                    "816.000000,0 z\" Fill=\"\\{StaticResource ZQdmWatermarkKey\\}\"/></Canvas></FixedPage>$")))
      << page;
  EXPECT_EQ(o.Parts("ZQWatermark_RD_"), std::vector<std::string>{m[1].str().substr(1)});

  // Without the resolution feature, 600 dpi; at 1200 dpi the same dots make half the page.
  Outcome absent = RunJob(JobPackage({JobTicket(&on, Paper{.resolution = false})}), "no-resolution");
  EXPECT_NE(ReadItem(absent.output, PageName(1)).find("L 0,1056.000000 816.000000"), std::string::npos);
  Outcome fine = RunJob(JobPackage({JobTicket(&on, Paper{.dpi = "1200dpi"})}), "1200");
  EXPECT_NE(ReadItem(fine.output, PageName(1)).find("L 0,528.000000 408.000000"), std::string::npos);
}

// The required resources of a page in the output.
std::set<std::string> ResourcesOf(const Outcome& o, int page) {
  std::string rels = ReadItem(o.output, PageRelsName(page));
  std::set<std::string> targets;
  std::regex re("Target=\"/?([^\"]+)\"");
  for (auto it = std::sregex_iterator(rels.begin(), rels.end(), re); it != std::sregex_iterator(); ++it)
    targets.insert((*it)[1].str());
  return targets;
}

TEST(WatermarkPipelineTest, PagesShareTheirFontAndDictionaryParts) {
  testing::WatermarkTicket on, moved, otherText, unwritable;
  moved.Ref("PageZQdmWatermarkPositionX", 50);
  otherText.Text("COPY");
  unwritable.Set("PageZQdmWatermarkTextFontName",
                 xpsfw::testing::TicketWriter::Usual().Option("") +
                     xpsfw::testing::TicketWriter::Usual().ScoredProperty(
                         "zqdm:PageZQdmWatermarkTextFontNameText",
                         xpsfw::testing::TicketWriter::Usual().Value("unwritable", "xsd:string")));
  struct Row {
    const char* what;
    JobTickets tickets;
    size_t fonts, dictionaries;
    std::set<int> watermarked;
    int other = 0;  // the page drawn with settings of its own (its dictionary is its own)
  };
  const Row rows[] = {
      {"equal settings on every page of both documents", {JobTicket(&on)}, 1, 1, AllPages()},
      {"another position on page 2", {JobTicket(&on), {}, {{2, Delta(moved)}}}, 1, 2, AllPages(), 2},
      {"another text on page 2", {JobTicket(&on), {}, {{2, Delta(otherText)}}}, 2, 2, AllPages(), 2},
      {"a font part that cannot be written", {JobTicket(&on), {}, {{2, Delta(unwritable)}, {5, Delta(unwritable)}}},
       1, 1, {1, 3, 4, 6}},
  };
  for (const auto& r : rows) {
    Outcome o = RunJob(JobPackage(r.tickets), "shared");
    ASSERT_TRUE(o.result.ok) << r.what << ": " << Describe(o.result);
    auto fonts = o.Parts("\\.odttf$"), dictionaries = o.Parts("ZQWatermark_RD_.*\\.xml$");
    EXPECT_EQ(fonts.size(), r.fonts) << r.what;
    EXPECT_EQ(dictionaries.size(), r.dictionaries) << r.what;
    for (int p = 1; p <= 6; ++p) {
      EXPECT_EQ(o.Watermarked(p), r.watermarked.count(p) == 1) << r.what << ", page " << p;
      if (!o.Watermarked(p)) continue;
      // Each watermarked page needs one of the fonts and the dictionary it names.
      std::set<std::string> needs = ResourcesOf(o, p);
      size_t fontCount = 0;
      for (const auto& f : fonts) fontCount += needs.count(f);
      EXPECT_EQ(fontCount, 1u) << r.what << ", page " << p;
      std::string page = ReadItem(o.output, PageName(p));
      size_t named = 0;
      for (const auto& d : dictionaries)
        if (page.find("Source=\"/" + d + "\"") != std::string::npos) named += needs.count(d);
      EXPECT_EQ(named, 1u) << r.what << ", page " << p;
      // Pages after the other one draw the job's settings again, not the other page's.
      if (p > 1) {
        bool same = page.substr(page.find("<ResourceDictionary")) ==
                    ReadItem(o.output, PageName(1)).substr(ReadItem(o.output, PageName(1)).find("<ResourceDictionary"));
        EXPECT_EQ(same, p != r.other) << r.what << ", page " << p;
      }
    }
  }
  // The font part went out obfuscated: its first bytes are not the plain ones.
  Outcome o = RunJob(JobPackage({JobTicket(&on)}), "obfuscated");
  auto fonts = o.Parts("\\.odttf$");
  ASSERT_EQ(fonts.size(), 1u);
  std::string font = ReadItem(o.output, fonts[0]);
  EXPECT_NE(font.substr(0, 8), "stand-in");
  EXPECT_EQ(font.substr(32, 8), std::string("stand-in font for the watermark text, 64").substr(32, 8));
}

TEST(WatermarkPipelineTest, FailuresOfAPage) {
  testing::WatermarkTicket on;
  JobTickets tickets{JobTicket(&on), {}, {{1, Delta(on)}}};
  // Ticket reads: the sequence's, each document's, then each page's; page 1's is the third.
  constexpr unsigned kPage1TicketRead = 3;

  // Out of memory reading page 1's ticket ends the page: it is not sent, and on a system that
  // deletes a failed job through the spooler the user's job is gone from the queue.
  {
    plat::testing::ScopedSetting winver("WINVER", "6.0.6000/0");
    plat::testing::ScopedTempRoot root;
    ASSERT_TRUE(xpspipe::testing::AddPipelineQueue());
    DWORD job = xpspipe::testing::SpoolJob();
    ASSERT_EQ(xpspipe::testing::QueueJobs(), std::vector<DWORD>{job});
    Outcome o = RunJob(JobPackage(tickets), "out-of-memory", [&](xpspipe::Job& j) {
      j.Faults().Arm(xpspipe::FaultPoint::TicketRead, kPage1TicketRead, E_OUTOFMEMORY);
    }, job);
    EXPECT_EQ(o.result.pages, 0u) << Describe(o.result);
    EXPECT_EQ(ReadItem(o.output, PageName(1)), "");
    ASSERT_EQ(o.result.filters.size(), 1u);
    EXPECT_EQ(o.result.filters[0].startResult, S_FALSE);
    EXPECT_EQ(xpspipe::testing::QueueJobs(), std::vector<DWORD>{});
  }
  // Any other failure there sends page 1 unchanged and the job goes on.
  {
    Outcome o = RunJob(JobPackage(tickets), "ticket-read", [&](xpspipe::Job& j) {
      j.Faults().Arm(xpspipe::FaultPoint::TicketRead, kPage1TicketRead, E_FAIL);
    });
    ASSERT_TRUE(o.result.ok) << Describe(o.result);
    EXPECT_EQ(ReadItem(o.output, PageName(1)), PageMarkup(1));
    for (int p = 2; p <= 6; ++p) EXPECT_TRUE(o.Watermarked(p)) << "page " << p;
  }
  // Writes: page 1's font part, its dictionary part, then its new markup at the end of the page.
  // The font part cannot be written: page 1 goes on unchanged and page 2 writes the part.
  {
    Outcome o = RunJob(JobPackage(tickets), "font-write", [&](xpspipe::Job& j) {
      j.Faults().Arm(xpspipe::FaultPoint::Write, 1, E_FAIL);
    });
    ASSERT_TRUE(o.result.ok) << Describe(o.result);
    EXPECT_EQ(ReadItem(o.output, PageName(1)), PageMarkup(1));
    for (int p = 2; p <= 6; ++p) EXPECT_TRUE(o.Watermarked(p)) << "page " << p;
    EXPECT_EQ(o.Parts("\\.odttf$").size(), 1u);
  }
  // The page's new markup cannot be written: the page is not sent and the job fails.
  {
    Outcome o = RunJob(JobPackage(tickets), "page-write", [&](xpspipe::Job& j) {
      j.Faults().Arm(xpspipe::FaultPoint::Write, 3, E_FAIL);
    });
    EXPECT_FALSE(o.result.ok);
    EXPECT_EQ(o.result.pages, 0u);
  }
  // The reader refuses the rewriter once the page's new markup is open: the page is never sent
  // (empty or cut short), and the job fails.
  {
    plat::testing::ScopedSetting refuse("SAX_CONTENT_HANDLER", "0x80004005");
    Outcome o = RunJob(JobPackage(tickets), "refused");
    EXPECT_FALSE(o.result.ok);
    EXPECT_EQ(o.result.pages, 0u);
    EXPECT_TRUE(ItemNames(o.output).empty());
  }
  // A page that is not well-formed fails the job with a message.
  Outcome broken = RunJob(JobPackage(tickets, {{2, "<FixedPage xmlns=\"http://schemas.microsoft.com/xps/2005/06\"><Path>"}}),
                          "broken");
  EXPECT_FALSE(broken.result.ok);
  EXPECT_FALSE(broken.result.errors.empty());
  EXPECT_EQ(broken.result.pages, 1u);
}

}  // namespace
}  // namespace xpswmk
