// The ticket levels seen from outside: the probe filter runs over a two-document package whose
// sequence, first document and first page carry tickets, and writes out the merged job,
// document and page level of every page.
#include "package_fixture.h"
#include "ticket/test/ticket_writer.h"

#include "xpspipe/pipeline.h"

#include <plat/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using xpsfw::testing::TicketWriter;
using xpspipe::testing::Items;

VLDR_DEFINE_GUID(CLSID_ProbeFilter, 0x7A2B3C4D, 0x5E6F, 0x4A8B, 0x9C, 0x0D, 0x1E, 0x2F, 0x3A, 0x4B, 0x5C, 0x6D);

const char kRelsNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";
const char kTicketRel[] = "http://schemas.microsoft.com/xps/2005/06/printticket";

std::string TicketRels(const std::string& target) {
  return std::string("<Relationships xmlns=\"") + kRelsNs + "\"><Relationship Id=\"R0\" Type=\"" + kTicketRel +
         "\" Target=\"" + target + "\"/></Relationships>";
}

std::string Document(const std::string& pages) {
  return "<FixedDocument xmlns=\"http://schemas.microsoft.com/xps/2005/06\">" + pages + "</FixedDocument>";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ProbeLevels : public ::testing::Test {
 protected:
  TicketWriter w = TicketWriter::Usual();

  std::string Feature(const std::string& name, const std::string& option) const {
    return w.Feature(name, w.Option(option));
  }

  // Sequence ticket: staple on, landscape. Document 1: collated and the private feature Mark.
  // Page 1: A3. Page 2 and document 2 with its page 3: no tickets.
  Items Package() const {
    Items items = {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"fdseq\" ContentType=\"application/vnd.ms-package.xps-fixeddocumentsequence+xml\"/>"
         "<Default Extension=\"fdoc\" ContentType=\"application/vnd.ms-package.xps-fixeddocument+xml\"/>"
         "<Default Extension=\"fpage\" ContentType=\"application/vnd.ms-package.xps-fixedpage+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/vnd.ms-printing.printticket+xml\"/></Types>"},
        {"_rels/.rels", std::string("<Relationships xmlns=\"") + kRelsNs +
                            "\"><Relationship Id=\"R0\" Type=\"http://schemas.microsoft.com/xps/2005/06/fixedrepresentation\""
                            " Target=\"/FixedDocumentSequence.fdseq\"/></Relationships>"},
        {"FixedDocumentSequence.fdseq",
         "<FixedDocumentSequence xmlns=\"http://schemas.microsoft.com/xps/2005/06\">"
         "<DocumentReference Source=\"Documents/1/FixedDocument.fdoc\"/>"
         "<DocumentReference Source=\"Documents/2/FixedDocument.fdoc\"/></FixedDocumentSequence>"},
        {"_rels/FixedDocumentSequence.fdseq.rels", TicketRels("/Metadata/Job_PT.xml")},
        {"Metadata/Job_PT.xml",
         w.Ticket(Feature("zqdm:JobZQdmStaple", "zqdm:ON") + Feature("psk:PageOrientation", "psk:Landscape"))},
        {"Documents/1/FixedDocument.fdoc",
         Document("<PageContent Source=\"Pages/1.fpage\"/><PageContent Source=\"Pages/2.fpage\"/>")},
        {"Documents/1/_rels/FixedDocument.fdoc.rels", TicketRels("/Documents/1/Document_PT.xml")},
        {"Documents/1/Document_PT.xml",
         w.Ticket(Feature("psk:DocumentCollate", "psk:Collated") + Feature("zqdm:Mark", "zqdm:ON"))},
        {"Documents/1/Pages/1.fpage", xpspipe::testing::kPage1},
        {"Documents/1/Pages/_rels/1.fpage.rels", TicketRels("/Documents/1/Page1_PT.xml")},
        {"Documents/1/Page1_PT.xml", w.Ticket(Feature("psk:PageMediaSize", "psk:ISOA3"))},
        {"Documents/1/Pages/2.fpage", xpspipe::testing::kPage2},
        {"Documents/2/FixedDocument.fdoc", Document("<PageContent Source=\"Pages/3.fpage\"/>")},
        {"Documents/2/Pages/3.fpage", xpspipe::testing::kPage1},
    };
    return items;
  }

  std::string UserTicket() const {
    return w.Ticket(Feature("psk:PageMediaSize", "psk:ISOA4") + Feature("psk:DocumentCollate", "psk:Uncollated") +
                    Feature("psk:PageOrientation", "psk:Portrait"));
  }

  std::string Level(int page, const char* scope) const {
    return ReadFile(out_ + "/page-" + std::to_string(page) + "-" + scope + ".xml");
  }

  // Pages whose tickets repeat, over two documents with tickets of their own: document 1
  // (collated) holds pages 1 and 2 with the same A3 ticket, then page 3 with A5; document 2
  // (portrait) holds page 4 with that same A3 ticket again.
  Items RepeatingPackage() const {
    Items items = Package();
    const std::string a3 = w.Ticket(Feature("psk:PageMediaSize", "psk:ISOA3"));
    for (auto& [name, bytes] : items) {
      if (name == "Documents/1/FixedDocument.fdoc")
        bytes = Document("<PageContent Source=\"Pages/1.fpage\"/><PageContent Source=\"Pages/2.fpage\"/>"
                         "<PageContent Source=\"Pages/5.fpage\"/>");
      if (name == "Documents/1/Document_PT.xml") bytes = w.Ticket(Feature("psk:DocumentCollate", "psk:Collated"));
    }
    items.push_back({"Documents/1/Pages/_rels/2.fpage.rels", TicketRels("/Documents/1/Page2_PT.xml")});
    items.push_back({"Documents/1/Page2_PT.xml", a3});
    items.push_back({"Documents/1/Pages/5.fpage", xpspipe::testing::kPage2});
    items.push_back({"Documents/1/Pages/_rels/5.fpage.rels", TicketRels("/Documents/1/Page5_PT.xml")});
    items.push_back({"Documents/1/Page5_PT.xml", w.Ticket(Feature("psk:PageMediaSize", "psk:ISOA5"))});
    items.push_back({"Documents/2/_rels/FixedDocument.fdoc.rels", TicketRels("/Documents/2/Document_PT.xml")});
    items.push_back({"Documents/2/Document_PT.xml", w.Ticket(Feature("psk:PageOrientation", "psk:Portrait"))});
    items.push_back({"Documents/2/Pages/_rels/3.fpage.rels", TicketRels("/Documents/2/Page3_PT.xml")});
    items.push_back({"Documents/2/Page3_PT.xml", a3});
    return items;
  }

  void Run(bool writeTickets = false, const Items* items = nullptr, uint32_t pages = 3) {
    out_ = xpspipe::testing::ScratchFolder() + "/probe";
    std::string clear = "rm -rf '" + out_ + "' && mkdir -p '" + out_ + "'";
    ASSERT_EQ(std::system(clear.c_str()), 0);
    plat::testing::ScopedSetting folder("PROBE_OUT", out_);
    plat::testing::ScopedSetting feature("PROBE_FEATURE", "Mark");
    plat::testing::ScopedSetting write("PROBE_WRITE_TICKETS", writeTickets ? "1" : "0");
    xpspipe::RunOptions options;
    options.input = xpspipe::testing::WritePackage("levels.xps", items ? *items : Package());
    options.output = output_ = xpspipe::testing::ScratchFolder() + "/levels.out.xps";
    std::string user = UserTicket();
    options.userTicket.assign(user.begin(), user.end());
    const char* bin = std::getenv("VLDR_BIN_DIR");
    options.filters.push_back({std::string(bin ? bin : ".") + "/PROBE.DLL", CLSID_ProbeFilter});
    xpspipe::RunResult result = xpspipe::RunPipeline(options);
    for (const auto& e : result.errors) ADD_FAILURE() << e;
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.pages, pages);
    ASSERT_EQ(result.filters.size(), 1u);
    EXPECT_EQ(result.filters[0].filterFinished, 1);
  }

  static bool Has(const std::string& xml, const std::string& text) { return xml.find(text) != std::string::npos; }

  std::string out_;
  std::string output_;
};

TEST_F(ProbeLevels, JobDocumentAndPageTicketsAreInheritedLevelByLevel) {
  Run();
  std::string job = Level(1, "job");
  std::string document = Level(1, "document");
  std::string page = Level(1, "page");
  // The job level: the user ticket with the sequence's ticket merged on.
  EXPECT_TRUE(Has(job, "zqdm:JobZQdmStaple"));
  EXPECT_TRUE(Has(job, "psk:Landscape"));
  EXPECT_FALSE(Has(job, "psk:Portrait"));
  EXPECT_TRUE(Has(job, "psk:Uncollated"));
  // The document level: the job level with the document's ticket, without job features.
  EXPECT_FALSE(Has(document, "JobZQdmStaple"));
  EXPECT_TRUE(Has(document, "psk:Collated"));
  EXPECT_FALSE(Has(document, "psk:Uncollated"));
  EXPECT_TRUE(Has(document, "psk:Landscape"));
  EXPECT_TRUE(Has(document, "psk:ISOA4"));
  // The page level: the page's own A3 over the document level, without document features.
  EXPECT_FALSE(Has(page, "DocumentCollate"));
  EXPECT_TRUE(Has(page, "psk:ISOA3"));
  EXPECT_FALSE(Has(page, "psk:ISOA4"));
  EXPECT_TRUE(Has(page, "psk:Landscape"));
}

TEST_F(ProbeLevels, APageWithoutTicketGetsACopyOfItsDocumentLevel) {
  Run();
  // Page 2 carries no ticket: its level is a separate copy of document 1's level.
  EXPECT_EQ(Level(2, "page"), Level(2, "document"));
  EXPECT_EQ(Level(2, "document"), Level(1, "document"));
  EXPECT_TRUE(Has(Level(2, "page"), "psk:ISOA4"));
  // Document 2 carries none either: its level is again a copy of the job level, and so is its page.
  EXPECT_EQ(Level(3, "document"), Level(3, "job"));
  EXPECT_EQ(Level(3, "page"), Level(3, "document"));
  EXPECT_FALSE(Has(Level(3, "document"), "psk:Collated"));

  // The private feature set on document 1 is found there and stays found for the rest of the job.
  EXPECT_EQ(ReadFile(out_ + "/levels.txt"),
            "sequence found=0\n"
            "document 1 found=1\n"
            "page 1 distinct=1 found=1\n"
            "page 2 distinct=1 found=1\n"
            "document 2 found=1\n"
            "page 3 distinct=1 found=1\n");
}

TEST_F(ProbeLevels, MergedLevelsWrittenBackBecomeThePartsTickets) {
  Run(true);
  // A writer asked for a part without a name refuses before asking the pipeline for anything.
  EXPECT_TRUE(Has(ReadFile(out_ + "/levels.txt"), "writer empty name=0x80070057\n"));
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  std::string job = xpspipe::testing::ReadItem(output_, "Probe/Job_PT.xml");
  std::string document = xpspipe::testing::ReadItem(output_, "Probe/Document_2_PT.xml");
  std::string page = xpspipe::testing::ReadItem(output_, "Probe/Page_2_PT.xml");
  for (const std::string* ticket : {&job, &document, &page}) {
    EXPECT_EQ(ticket->rfind(declaration, 0), 0u) << *ticket;
    EXPECT_TRUE(Has(*ticket, "PrintTicket>")) << *ticket;
  }
  EXPECT_TRUE(Has(job, "zqdm:JobZQdmStaple"));
  EXPECT_TRUE(Has(document, "zqdm:JobZQdmStaple"));  // document 2 copies the job level
  EXPECT_TRUE(Has(page, "psk:Collated"));              // page 2 copies document 1's level
  EXPECT_FALSE(Has(page, "JobZQdmStaple"));
}

// An equal page ticket merged again onto the same document level gives the same page level; the
// same ticket under another document is merged onto that document's level.
TEST_F(ProbeLevels, RepeatedPageTicketsAreMergedOntoTheirOwnDocument) {
  const Items items = RepeatingPackage();
  Run(false, &items, 4);
  EXPECT_EQ(Level(2, "page"), Level(1, "page"));
  EXPECT_TRUE(Has(Level(1, "page"), "psk:ISOA3"));
  EXPECT_TRUE(Has(Level(1, "page"), "psk:Landscape"));
  EXPECT_TRUE(Has(Level(3, "page"), "psk:ISOA5"));
  EXPECT_FALSE(Has(Level(3, "page"), "psk:ISOA3"));
  // Page 4: A3 as on page 1, but in portrait, as its own document says.
  EXPECT_TRUE(Has(Level(4, "page"), "psk:ISOA3"));
  EXPECT_TRUE(Has(Level(4, "page"), "psk:Portrait"));
  EXPECT_FALSE(Has(Level(4, "page"), "psk:Landscape"));
  EXPECT_NE(Level(4, "page"), Level(1, "page"));
}

}  // namespace
