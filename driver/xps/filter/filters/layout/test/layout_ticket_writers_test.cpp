// The output-ticket writers, the sheet ticket's bits and the job and document rewrites on ticket
// snippets: refused values leave the ticket as it was, missing namespaces are declared, each
// feature is held once, the rewrite flags follow the settings, and no memory failure yields a
// ticket that lost a feature its flags asked for.
#include "layout_ticket_rewrites.h"
#include "layout_ticket_writers.h"

#include "layout_ticket_fixture.h"
#include "ticket_part_fakes.h"
#include "ticket/print_ticket_reader.h"

#include <plat/com_testing.h>

#include <gtest/gtest.h>

#include <functional>

namespace xpslayout {
namespace {

using testing::LayoutTicket;
using xpsfw::testing::ComScope;
using xpsfw::testing::LoadDom;
using xpsfw::testing::TicketWriter;
using xpsfw::testing::XmlOf;

// Matches may overlap, because the search resumes one character after each hit: "aa" is found
// twice in "aaa". The tests therefore search for text with quotes or brackets around it, so that a
// longer name does not count as a shorter one.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A ticket with the usual prefixes but no keywords, XML Schema or instance declarations.
TicketWriter Bare() {
  return TicketWriter().Declare("psf", TicketWriter::Utf8(xpsfw::kFrameworkUri))
      .Declare("zqdm", TicketWriter::Utf8(xpsfw::PrivateNamespaceUri().c_str()));
}

// Names the paper A4 and leaves the sizes and the name kind at their defaults. Tests that need
// another paper overwrite paperName afterwards and use the argument only for the device name.
xpsfw::PaperInfo A4(const char16_t* device = u"ISOA4") {
  xpsfw::PaperInfo p;
  p.paperName.Assign(u"A4");
  p.deviceName.Assign(device);
  return p;
}

TEST(LayoutTicketWriters, RefusedValuesLeaveTheTicket) {
  ComScope com;
  xpsfw::MediaSizeInfo unnamed;
  unnamed.name.Assign(u"");
  xpsfw::MediaSizeInfo badKind;
  badKind.nameKind = 4;
  // Only the paper name is emptied. The device name ISOA4 stays, so the expected refusal shows
  // that a device name does not make up for a missing paper name.
  xpsfw::PaperInfo noName = A4();
  noName.paperName.Empty();
  TraySelection farBin;
  farBin.index = 14;
  TraySelection badBinKind;
  // The bin gets a device name, so that the refusal is owed to the kind 5 and not to a missing
  // name.
  badBinKind.deviceName.Assign(u"LCT");
  badBinKind.nameKind = 5;
  struct {
    const char* writer;
    std::function<HRESULT(IXMLDOMDocument2*)> write;
  } cases[] = {
      {"PageOrientation 2", [](auto d) { return WritePageOrientation(d, 2); }},
      {"PageOrientation -1", [](auto d) { return WritePageOrientation(d, -1); }},
      {"PageZQdmPaperOrientation 2", [](auto d) { return WritePaperOrientation(d, 2); }},
      {"PageMediaSize unnamed", [&](auto d) { return WritePageMediaSize(d, unnamed); }},
      {"PageMediaSize kind 4", [&](auto d) { return WritePageMediaSize(d, badKind); }},
      {"PageZQdmOutputPaperSize unnamed", [&](auto d) { return WriteOutputPaperSize(d, noName); }},
      {"PageMediaType 15", [](auto d) { return WritePageMediaType(d, 15); }},
      {"PageInputBin 14", [&](auto d) { return WritePageInputBin(d, farBin); }},
      {"PageInputBin kind 5", [&](auto d) { return WritePageInputBin(d, badBinKind); }},
      {"PageOutputBin 16", [](auto d) { return WritePageOutputBin(d, 16); }},
      {"PageDuplex 3", [](auto d) { return WritePageDuplex(d, 3); }},
      {"PageZQdmDuplexType 2", [](auto d) { return WriteDuplexType(d, 2); }},
      {"PageFilterInsertPageType 3", [](auto d) { return WriteInsertPageType(d, 3); }},
      {"JobDuplexAllDocumentsContiguously -1", [](auto d) { return WriteJobDuplexAllDocumentsContiguously(d, -1); }},
      {"DocumentDuplex 3", [](auto d) { return WriteDocumentDuplex(d, 3); }},
  };
  // The ticket lacks the keywords and schema declarations. A writer that declared its namespaces
  // before checking the value would change the text and fail the comparison below.
  LayoutTicket bare(Bare());
  for (const auto& c : cases) {
    // Each case gets a freshly loaded ticket, so a change made by one writer cannot hide in the
    // next one's starting text. The duplex type feature is present so that a refused duplex type
    // has an old value to spare.
    auto dom = LoadDom(bare.Ticket(bare.Opt("PageZQdmDuplexType", "Simplex")));
    ASSERT_TRUE(dom);
    // The starting text is taken from the loaded document and not from the source string, so
    // differences that come from parsing and writing out again are not mistaken for a change.
    const std::string before = XmlOf(dom.Get());
    EXPECT_EQ(c.write(dom.Get()), E_INVALIDARG) << c.writer;
    EXPECT_EQ(XmlOf(dom.Get()), before) << c.writer;
  }
  // The value 1 is acceptable here, so only the null document can be the cause, and it has its own
  // error code apart from E_INVALIDARG.
  EXPECT_EQ(WritePageOrientation(nullptr, 1), E_POINTER);
}

TEST(LayoutTicketWriters, MissingNamespacesAreDeclared) {
  ComScope com;
  // "psk" is taken by another namespace: the keywords get the next free prefix.
  TicketWriter taken = Bare().Declare("psk", "http://example.com/other");
  struct {
    const char* label;
    TicketWriter writer;
    const char* keywords;
  } cases[] = {{"no psk", Bare(), "psk"}, {"psk taken", taken, "ns0000"}};
  for (const auto& c : cases) {
    LayoutTicket t(c.writer);
    auto dom = LoadDom(t.Ticket(""));
    xpsfw::MediaSizeInfo size;
    size.name.Assign(u"ISOA4");
    // With kind 1 the size name is expected under the keywords prefix, so the option below reads
    // psk:ISOA4 in the first case and ns0000:ISOA4 in the second.
    size.nameKind = 1;
    ASSERT_EQ(WritePageMediaSize(dom.Get(), size), S_OK) << c.label;
    const std::string xml = XmlOf(dom.Get());
    const std::string k = c.keywords;
    // Prefix and address are matched together. In the second case this proves that the keywords
    // were bound to ns0000, and a count of one rules out a repeated declaration.
    EXPECT_EQ(Count(xml, "xmlns:" + k + "=\"" + TicketWriter::Utf8(xpsfw::kKeywordsUri) + "\""), 1) << xml;
    EXPECT_EQ(Count(xml, "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""), 1) << xml;
    EXPECT_EQ(Count(xml, "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""), 1) << xml;
    EXPECT_EQ(Count(xml, "name=\"" + k + ":PageMediaSize\""), 1) << xml;
    EXPECT_EQ(Count(xml, "name=\"" + k + ":ISOA4\""), 1) << xml;
    EXPECT_EQ(Count(xml, "xsi:type=\"xsd:integer\""), 2) << xml;
  }
}

TEST(LayoutTicketWriters, EachFeatureOnce) {
  ComScope com;
  TicketWriter w = TicketWriter::Usual().Declare("zq", TicketWriter::Utf8(xpsfw::MakerNamespaceUri().c_str()));
  LayoutTicket t(w);
  // The body starts with duplicates of both sorts: the same feature name under two different
  // prefixes, and the same name twice under one prefix, for features as well as for parameters.
  // One write of each feature has to reduce them all to a single entry.
  std::string body = w.Feature("zq:PageFilterInsertPageType", w.Option("zq:CoverPage")) +
                     w.Feature("zqdm:PageFilterInsertPageType", w.Option("zqdm:SeparatorPage")) +
                     w.Feature("psk:PageMediaSize", w.Option("psk:ISOA5")) + w.Feature("psk:PageMediaSize", w.Option("psk:ISOA3")) +
                     w.ParameterInit("psk:PageMediaSizeMediaSizeWidth", w.Value("1")) +
                     w.ParameterInit("psk:PageMediaSizeMediaSizeWidth", w.Value("2"));
  auto dom = LoadDom(t.Ticket(body));
  ASSERT_EQ(WriteInsertPageType(dom.Get(), kBlankPage), S_OK);
  xpsfw::MediaSizeInfo custom;
  custom.name.Assign(u"CustomMediaSize");
  custom.width = 100000;
  custom.height = 200000;
  ASSERT_EQ(WritePageMediaSize(dom.Get(), custom), S_OK);
  const std::string xml = XmlOf(dom.Get());
  // Without a prefix the search counts the feature under zq and zqdm alike. The next check then
  // tells which of the two remains.
  EXPECT_EQ(Count(xml, "PageFilterInsertPageType\""), 1) << xml;
  EXPECT_EQ(Count(xml, "name=\"zq:PageFilterInsertPageType\""), 1) << xml;
  EXPECT_EQ(Count(xml, "name=\"zq:BlankPage\""), 1) << xml;
  EXPECT_EQ(Count(xml, "name=\"psk:PageMediaSize\""), 1) << xml;
  // The element name is part of the search because a ParameterRef carries the same name attribute
  // and would otherwise be counted too.
  EXPECT_EQ(Count(xml, "ParameterInit name=\"psk:PageMediaSizeMediaSizeWidth\""), 1) << xml;
  // The width reaches the ticket as given: 100000 in the structure is 100000 in the text. The
  // conversion of units happens earlier, in BuildSheetTicketValues.
  EXPECT_EQ(Count(xml, ">100000<"), 1) << xml;

  // Removal of a feature that is not there succeeds without a change.
  EXPECT_EQ(RemovePageDuplex(dom.Get()), S_FALSE);
  EXPECT_EQ(XmlOf(dom.Get()), xml);
}

// The rows fix the order of the choice. A user paper becomes CustomMediaSize with kind 1 even if
// it has a device name, as UserPaper2 does; otherwise a device name wins and keeps its own kind,
// as A4Device keeps 3; without one the paper name is used, with kind 3 for the two tab papers and
// kind 1 for Letter.
TEST(SheetTicketValues, MediaSizeFromTheOutputPaper) {
  struct {
    const char16_t* paper;
    const char16_t* device;
    LONG deviceKind;
    const char16_t* name;
    LONG kind;
  } cases[] = {
      {u"A4", u"ISOA4", 1, u"ISOA4", 1},
      {u"A4", u"A4Device", 3, u"A4Device", 3},
      {u"FBA4TAB", u"", 1, u"FBA4TAB", 3},
      {u"FBLETTERTAB", u"", 1, u"FBLETTERTAB", 3},
      {u"Letter", u"", 1, u"Letter", 1},
      {u"UserPaper1", u"", 1, u"CustomMediaSize", 1},
      {u"UserPaper2", u"UserPaper2", 3, u"CustomMediaSize", 1},
  };
  for (const auto& c : cases) {
    LayoutSettings s;
    s.paper.output = A4(c.device);
    // This replaces the name A4 set by the helper and must come after it, since the helper's
    // result overwrites the whole structure.
    s.paper.output.paperName.Assign(c.paper);
    s.paper.output.nameKind = c.deviceKind;
    s.paper.output.width = 12345;
    s.orientation = kLandscape;
    s.inputTray.index = 4;
    SheetTicketValues v;
    ASSERT_EQ(BuildSheetTicketValues(s, &v), S_OK);
    EXPECT_TRUE(v.mediaSize.name.Equals(c.name)) << win::Utf16ToUtf8(c.paper);
    EXPECT_EQ(v.mediaSize.nameKind, c.kind) << win::Utf16ToUtf8(c.paper);
    // Media sizes in the ticket values are ten times the paper's own numbers: 12345 becomes
    // 123450.
    EXPECT_EQ(v.mediaSize.width, 123450);
    EXPECT_EQ(v.portrait, 0);
    EXPECT_EQ(v.inputBin.index, 4);
  }
}

// The job rewrite's flags and values from the job's settings and merged ticket.
TEST(LayoutTicketRewrites, JobFlags) {
  ComScope com;
  LayoutTicket t;
  // Starts with equal input and output papers, so a row of the table states just what differs from
  // that. A null change is allowed and leaves the starting settings.
  auto settings = [](std::function<void(LayoutSettings*)> change) {
    LayoutSettings s;
    s.paper.input = A4();
    s.paper.output = A4();
    if (change) change(&s);
    return s;
  };
  auto nupDuplex = [](LONG edge) {
    // The edge is captured by value because the returned function runs after nupDuplex has ended;
    // a reference to its parameter would dangle.
    return [edge](LayoutSettings* s) {
      s->nup.enabled = 1;
      s->nup.type = kNup4in1;
      s->duplexType = kDuplex;
      s->bindingForFilter = {kSideLeft, edge};
    };
  };
  // Flags add up from the reasons. UsePaperSize alone gives 0x400 and differing papers give 0x2,
  // while half size needs both, 0x402. The duplex bits appear only where the merged ticket has to
  // change: the plain booklet already has the short edge for the job, so 0x20000 stays out, but
  // its document duplex has the long edge, which brings 0x40000. On the turned grid the job is
  // OneSided, so 0x20000 is set.
  struct {
    const char* label;
    LayoutSettings job;
    LONG half, booklet;
    std::string merged;  // added to the base
    uint32_t flags;
    LONG jobDuplex, documentDuplex, portrait;
  } cases[] = {
      {"same papers", settings(nullptr), 0, 0, "", 0, 0, 0, 1},
      {"same papers, full bleed", settings(nullptr), 0, 0, t.Opt("PageZQdmFullBleed", "ON"), 0x2, 0, 0, 1},
      {"same user paper", settings([](auto s) { s->paper.input.paperName.Assign(u"UserPaper3"); s->paper.output.paperName.Assign(u"UserPaper3"); }),
       0, 0, "", 0x2, 0, 0, 1},
      {"different papers", settings([](auto s) { s->paper.output.paperName.Assign(u"A3"); }), 0, 0, "", 0x2, 0, 0, 1},
      {"UsePaperSize", settings([](auto s) { s->paper.outputIsInput = 1; }), 0, 0, "", 0x400, 0, 0, 1},
      {"half size", settings(nullptr), 1, 0, "", 0x402, 0, 0, 1},
      {"N-up duplex long edge", settings(nupDuplex(kEdgeLong)), 0, 0, "", 0x20000, 2, 0, 1},
      {"N-up duplex short edge", settings(nupDuplex(kEdgeShort)), 0, 0, "", 0x20000, 1, 0, 1},
      {"N-up duplex plain edge", settings(nupDuplex(kEdgePlain)), 0, 0, "", 0, 0, 0, 1},
      {"booklet", settings([](auto s) { s->duplexType = kBooklet; }), 0, 1,
       t.Writer().Feature("psk:DocumentDuplex", t.Writer().Option("psk:TwoSidedLongEdge")) +
           t.Writer().Feature("psk:JobDuplexAllDocumentsContiguously", t.Writer().Option("psk:TwoSidedShortEdge")),
       0x40004, 1, 1, 0},
      {"booklet on a turned grid", settings([](auto s) { s->duplexType = kBooklet; s->nup.enabled = 1; s->nup.type = kNup2in1; }),
       0, 1, t.Writer().Feature("psk:JobDuplexAllDocumentsContiguously", t.Writer().Option("psk:OneSided")), 0x20000, 1, 0, 1},
  };
  for (const auto& c : cases) {
    auto merged = LoadDom(t.Ticket(t.Base() + c.merged));
    TicketRewrite plan;
    ASSERT_EQ(PlanJobRewrite(c.job, c.job, c.half, c.booklet, merged.Get(), &plan), S_OK) << c.label;
    // The values are compared even in rows where no bit asks for them, so the plan must also leave
    // unused fields at the expected defaults.
    EXPECT_EQ(plan.flags, c.flags) << c.label;
    EXPECT_EQ(plan.values.jobDuplex, c.jobDuplex) << c.label;
    EXPECT_EQ(plan.values.documentDuplex, c.documentDuplex) << c.label;
    EXPECT_EQ(plan.values.portrait, c.portrait) << c.label;
  }
  // The two reasons of a document are combined here: the output paper taken from the input, and
  // full bleed in the merged ticket. In the job table they give 0x400 and 0x2, and together they
  // make the expected 0x402.
  LayoutSettings document = settings([](auto s) { s->paper.outputIsInput = 1; });
  TicketRewrite plan;
  auto merged = LoadDom(t.Ticket(t.Base() + t.Opt("PageZQdmFullBleed", "ON")));
  ASSERT_EQ(PlanDocumentRewrite(document, 1, merged.Get(), &plan), S_OK);
  EXPECT_EQ(plan.flags, 0x402u);
}

// The rewritten job ticket of a booklet with a user paper, and of a job with a device paper.
TEST(LayoutTicketRewrites, JobTicketFeatures) {
  ComScope com;
  LayoutTicket t;
  const TicketWriter& w = t.Writer();
  // The source already has a long-edge document duplex and a portrait orientation, so the rewrite
  // has to replace existing options and not merely add new features.
  std::string source = t.Ticket(t.Base() + w.Feature("psk:DocumentDuplex", w.Option("psk:TwoSidedLongEdge")) +
                                w.Feature("psk:PageOrientation", w.Option("psk:Portrait")));
  LayoutSettings job;
  job.paper.input = A4();
  job.paper.output = A4(u"");
  job.paper.output.paperName.Assign(u"UserPaper7");
  job.paper.output.width = 10000;
  job.paper.output.height = 20000;
  job.duplexType = kBooklet;
  auto merged = LoadDom(source);
  TicketRewrite plan;
  ASSERT_EQ(PlanJobRewrite(job, job, 0, 1, merged.Get(), &plan), S_OK);
  // The bit is added by hand so that one rewrite covers the output paper feature as well as what
  // the plan asked for.
  plan.flags |= kTicketOutputPaper;
  // The ticket is loaded a second time because the rewrite changes its document in place, while
  // the merged one serves only for planning.
  auto dom = LoadDom(source);
  ASSERT_EQ(RewriteJobTicketDom(dom.Get(), plan.flags, plan.values), S_OK);
  std::string xml = XmlOf(dom.Get());
  EXPECT_EQ(Count(xml, "psk:TwoSidedShortEdge"), 1) << xml;
  EXPECT_EQ(Count(xml, "psk:TwoSidedLongEdge"), 0) << xml;
  // Landscape is expected twice, once among the keywords and once in the private namespace,
  // because the one orientation bit writes both features. A reader of either must see the same
  // direction.
  EXPECT_EQ(Count(xml, "name=\"psk:Landscape\""), 1) << xml;
  EXPECT_EQ(Count(xml, "name=\"zqdm:Landscape\""), 1) << xml;
  EXPECT_EQ(Count(xml, "name=\"psk:CustomMediaSize\""), 1) << xml;
  // A custom size is held in two parts: the feature's option refers to a parameter, and a separate
  // ParameterInit has the number. The paper's 10000 by 20000 comes out as 100000 by 200000, after
  // the factor of ten.
  EXPECT_EQ(Count(xml, "<psf:ParameterRef name=\"psk:PageMediaSizeMediaSizeWidth\"/>"), 1) << xml;
  EXPECT_EQ(Count(xml, ">100000</psf:Value></psf:ParameterInit>"), 1) << xml;
  EXPECT_EQ(Count(xml, ">200000</psf:Value></psf:ParameterInit>"), 1) << xml;
  // The private feature keeps the paper's real name, which the media size feature has given up for
  // CustomMediaSize.
  EXPECT_EQ(Count(xml, "name=\"zqdm:UserPaper7\""), 1) << xml;
  EXPECT_EQ(Count(xml, "ZQDevicePrintTicketName"), 1) << "the input paper's only: " << xml;

  // A device paper: its device name in both features; a tab paper without one.
  SheetTicketValues v;
  LayoutSettings s;
  s.paper.output = A4();
  ASSERT_EQ(BuildSheetTicketValues(s, &v), S_OK);
  // Loaded again from the text, since the previous document now holds the user paper and would
  // blur the counts.
  dom = LoadDom(source);
  ASSERT_EQ(RewriteJobTicketDom(dom.Get(), kTicketMediaSize | kTicketOutputPaper, v), S_OK);
  xml = XmlOf(dom.Get());
  EXPECT_EQ(Count(xml, "name=\"psk:ISOA4\""), 1) << xml;
  EXPECT_EQ(Count(xml, "xsi:type=\"xsd:QName\">psk:ISOA4<"), 2) << "input and output paper: " << xml;
  s.paper.output = A4(u"");
  s.paper.output.paperName.Assign(u"FBA4TAB");
  ASSERT_EQ(BuildSheetTicketValues(s, &v), S_OK);
  dom = LoadDom(source);
  ASSERT_EQ(RewriteJobTicketDom(dom.Get(), kTicketMediaSize, v), S_OK);
  xml = XmlOf(dom.Get());
  // A tab paper has kind 3 in the values, and that kind puts the option under zq, where ISOA4
  // above was written under psk.
  EXPECT_EQ(Count(xml, "name=\"zq:FBA4TAB\""), 1) << xml;
}

TEST(LayoutTicketRewrites, PartTickets) {
  ComScope com;
  LayoutTicket t;
  SheetTicketValues values;
  // Jobs and documents differ when no bit is set: the job ticket is written all the same with
  // S_OK, while the document's is left alone with S_FALSE. A part without a ticket also gives
  // S_FALSE, even though a bit is set, and a failure must leave the write count at zero.
  struct {
    const char* label;
    bool document;
    std::string ticket;
    uint32_t flags;
    HRESULT result;
    int writes;
  } cases[] = {
      {"job without bits", false, t.Ticket(t.Base()), 0, S_OK, 1},
      {"job without ticket", false, "", 0x4, S_FALSE, 0},
      {"job with a refused media size", false, t.Ticket(t.Base()), 0x2, E_INVALIDARG, 0},
      {"document without bits", true, t.Ticket(t.Base()), 0, S_FALSE, 0},
      {"document orientation", true, t.Ticket(t.Base()), 0x4, S_OK, 1},
      {"document ticket unreadable", true, "<psf:PrintTicket", 0x4, E_FAIL, 0},
  };
  // The empty name makes the row with bit 0x2 fail. The other rows do not ask for a media size, so
  // they can share the same values.
  values.mediaSize.name.Empty();
  for (const auto& c : cases) {
    // The test owns the first reference to the filter and gives it up at the end of the loop body.
    // The recorded fields must be read before that, as the release may destroy them.
    auto* filter = new testing::RecordingFilter;
    HRESULT hr;
    if (c.document) {
      win::ComPtr<IFixedDocument> part;
      part.Attach(new testing::FakeTicketedPart<IFixedDocument>(IID_IFixedDocument, c.ticket));
      hr = RewriteDocumentTicket(filter, part.Get(), c.flags, values);
    } else {
      win::ComPtr<IFixedDocumentSequence> part;
      part.Attach(new testing::FakeTicketedPart<IFixedDocumentSequence>(IID_IFixedDocumentSequence, c.ticket));
      hr = RewriteJobTicket(filter, part.Get(), c.flags, values);
    }
    EXPECT_EQ(hr, c.result) << c.label;
    EXPECT_EQ(filter->writes, c.writes) << c.label;
    if (filter->writes) {
      // A search backwards from position 0 can match only at the start, so this tests the prefix
      // and leaves the rest of the part name open.
      EXPECT_EQ(filter->uri.rfind(u"ZQLayout_PT_", 0), 0u) << c.label;
    }
    filter->Release();
  }
}

// Every allocation of a rewrite or of the sheet bits fails in turn: the ticket is then either not
// written, or written with every feature its bits ask for, each once.
TEST(LayoutTicketRewrites, AllocationFailures) {
  ComScope com;
  LayoutTicket t;
  const TicketWriter& w = t.Writer();
  // Old options are put in for the media size, the job duplex and the front side, so a writer
  // interrupted between removing the old feature and adding the new one would show up as a lost
  // feature.
  const std::string source = t.Ticket(t.Base() + w.Feature("psk:PageMediaSize", w.Option("psk:ISOA3")) +
                                      w.Feature("psk:JobDuplexAllDocumentsContiguously", w.Option("psk:OneSided")) +
                                      w.Feature("psk:PageForceFrontSide", w.Option("psk:None")));
  LayoutSettings s;
  s.paper.output = A4();
  s.inputTray.index = 3;
  s.outputTray = 2;
  s.mediaType = 4;
  SheetTicketValues values;
  // Built before any failure is armed, so the loop below tests only the rewrites and not the
  // making of their values.
  ASSERT_EQ(BuildSheetTicketValues(s, &values), S_OK);
  // The job and the document get different edges on purpose. Each option name then belongs to one
  // feature, and a count of one for it cannot be met by the other.
  values.jobDuplex = kTwoSidedLongEdge;
  values.documentDuplex = kTwoSidedShortEdge;

  // What a complete result holds, by the bits that ask for it.
  struct Expect {
    uint32_t bit;
    const char* text;
  };
  // A bit may have more than one row: orientation needs both its keyword and its private option.
  // The closing quote keeps a longer option name from matching.
  const Expect expected[] = {
      {kTicketForceFrontSide, "name=\"psk:ForceFrontSide\""}, {kTicketOrientation, "name=\"psk:Portrait\""},
      {kTicketOrientation, "name=\"zqdm:Portrait\""},         {kTicketMediaSize, "name=\"psk:ISOA4\""},
      {kTicketMediaType, "name=\"psk:Thick2\""},              {kTicketInputBin, "name=\"zq:TRAY2\""},
      {kTicketOutputBin, "name=\"zq:SUB\""},                  {kTicketBlankPage, "name=\"zq:BlankPage\""},
      {kTicketOutputPaper, "name=\"zqdm:PageZQdmOutputPaperSize\""},
      {kTicketJobDuplex, "name=\"psk:TwoSidedLongEdge\""},    {kTicketDocumentDuplex, "name=\"psk:TwoSidedShortEdge\""},
  };
  struct Run {
    const char* label;
    uint32_t flags;
    std::function<HRESULT(testing::RecordingFilter*)> run;
  };
  auto sheet = [&](uint32_t flags) {
    // The flags are copied because the function runs after the outer call has returned. The source
    // text and the values are locals of the test and outlive every run, so references to them will
    // do.
    return [&, flags](testing::RecordingFilter* f) {
      auto dom = LoadDom(source);
      // Loading happens within the armed run and may itself be what fails. That counts as a failed
      // run without a write, the same as a failing writer.
      if (!dom) return E_OUTOFMEMORY;
      HRESULT hr = ApplySheetTicketFlags(dom.Get(), flags, values);
      // The sheet ticket goes through the recording filter too, so that sheet, job and document
      // runs can be judged by the same write count and text.
      return SUCCEEDED(hr) ? f->WriteJobPrintTicket(dom.Get(), u"sheet", nullptr) : hr;
    };
  };
  auto job = [&](uint32_t flags, bool document) {
    return [&, flags, document](testing::RecordingFilter* f) -> HRESULT {
      if (document) {
        win::ComPtr<IFixedDocument> part;
        part.Attach(new testing::FakeTicketedPart<IFixedDocument>(IID_IFixedDocument, source));
        return RewriteDocumentTicket(f, part.Get(), flags, values);
      }
      win::ComPtr<IFixedDocumentSequence> part;
      part.Attach(new testing::FakeTicketedPart<IFixedDocumentSequence>(IID_IFixedDocumentSequence, source));
      return RewriteJobTicket(f, part.Get(), flags, values);
    };
  };
  // These bits are kept apart from those of the removals run, because a feature cannot be expected
  // once and gone in the same ticket.
  const uint32_t sheetBits = 0x1 | 0x4 | 0x2 | 0x8 | 0x10 | 0x20 | 0x40 | 0x400;
  Run runs[] = {
      {"sheet", sheetBits, sheet(sheetBits)},
      {"sheet removals", 0x2000 | 0x1000 | 0x4000 | 0x80 | 0x8000 | 0x10000, sheet(0x2000 | 0x1000 | 0x4000 | 0x80 | 0x8000 | 0x10000)},
      {"job", 0x4 | 0x2 | 0x400 | 0x20000 | 0x40000, job(0x4 | 0x2 | 0x400 | 0x20000 | 0x40000, false)},
      {"document", 0x2 | 0x400 | 0x2000, job(0x2 | 0x400 | 0x2000, true)},
  };
  // The allocations of a run are counted the same way each time: once 30 runs in a row pass,
  // the n-th allocation is beyond the run's last.
  for (const Run& r : runs) {
    int failures = 0;
    // One success does not end the loop, since a failure that a writer passes over also lets the
    // run succeed. If allocation 12 is passed over and 13 is not, passes goes to 1 and back to 0,
    // and the count of 30 starts anew.
    for (unsigned n = 1, passes = 0; passes < 30; ++n) {
      // Stops a run that goes on failing however large n becomes, which would otherwise loop
      // without end.
      ASSERT_LT(n, 20000u) << r.label;
      auto* filter = new testing::RecordingFilter;
      // The filter is created before the failure is armed, and the failure is disarmed straight
      // after the run. Only the run's own allocations are counted, and the checks that follow are
      // not hit.
      plat::testing::FailComAllocation(n);
      HRESULT hr = r.run(filter);
      plat::testing::FailComAllocation(0);
      // Copied out because the filter is released before the checks, which may leave the loop body
      // early and would then leak it.
      const std::string xml = filter->xml;
      const int writes = filter->writes;
      filter->Release();
      if (FAILED(hr)) {
        EXPECT_EQ(writes, 0) << r.label << " n=" << n;
        ++failures;
        passes = 0;
        continue;
      }
      ++passes;
      ASSERT_EQ(writes, 1) << r.label << " n=" << n;
      for (const Expect& e : expected) {
        // Rows whose bit was not set are skipped: nothing is promised about features the run did
        // not ask for.
        if (!(r.flags & e.bit)) continue;
        const int found = Count(xml, e.text);
        // The force-front-side writer's failure is passed over: its feature may be missing then.
        if (e.bit == kTicketForceFrontSide) EXPECT_LE(found, 1) << r.label << " n=" << n;
        else EXPECT_EQ(found, 1) << r.label << " n=" << n << ": " << e.text << "\n" << xml;
      }
      // The closing quote leaves out the size parameters, whose names start with PageMediaSize as
      // well. Without the removal bit one feature must remain, be it the new one or the ISOA3 from
      // the source.
      EXPECT_EQ(Count(xml, "PageMediaSize\""), r.flags & kTicketRemoveMediaSize ? 0 : 1) << r.label << " n=" << n;
      if (r.flags & kTicketRemoveForceFrontSide) {
        EXPECT_EQ(Count(xml, "PageForceFrontSide"), 0) << r.label;
      }
      if (r.flags & kTicketRemoveOrientation) {
        // The ending is shared by the keyword feature and the private paper orientation, so zero
        // means that both have gone.
        EXPECT_EQ(Count(xml, "Orientation\""), 0) << r.label;
      }
      if (r.flags & kTicketRemoveDuplex) {
        // The job-wide duplex feature has a different ending and is not counted, so this looks at
        // the page's own duplex only.
        EXPECT_EQ(Count(xml, "PageDuplex\""), 0) << r.label;
      }
    }
    // Guards the test itself: if no allocation ever failed, the loop would end after 30 passes and
    // prove nothing.
    EXPECT_GT(failures, 0) << r.label;
  }
}

}  // namespace
}  // namespace xpslayout
