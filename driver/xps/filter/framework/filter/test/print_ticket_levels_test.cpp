// The print-ticket levels in process: derived copies, merges level onto level with each level's
// scope, the owning hand-out of a level, and the argument and state errors.
#include "filter/print_ticket_levels.h"

#include "filter_test_support.h"
#include "ticket/test/ticket_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace xpsfw {
namespace {

using testing::ComScope;
using testing::StreamOf;
using testing::LoadDom;
using testing::TicketWriter;
using testing::XmlOf;

// Hands back a reference the caller owns. EXPECT is used because a function returning a value
// can't use ASSERT, so after a failed GetTicket the pointer may be null and a caller that
// dereferences it has to check first.
win::ComPtr<IXMLDOMDocument2> Level(PrintTicketLevels& levels, int scope) {
  win::ComPtr<IXMLDOMDocument2> dom;
  EXPECT_EQ(levels.GetTicket(scope, dom.Put()), S_OK) << "scope " << scope;
  return dom;
}

// Looks in the serialised XML, closing quote included, so a longer name that merely starts with
// this one doesn't match. A null document counts as not holding the feature.
bool Holds(IXMLDOMDocument2* dom, const std::string& name) {
  return dom && XmlOf(dom).find("name=\"" + name + "\"") != std::string::npos;
}

class TicketLevels : public ::testing::Test {
 protected:
  TicketWriter w = TicketWriter::Usual();
  // Declared before levels: members are destroyed in reverse order, so the level documents are
  // released while the COM scope still stands.
  ComScope com;
  PrintTicketLevels levels;

  // An ASSERT in here leaves only this helper, and the calling test runs on. Loading again
  // replaces the user ticket, and levels derived from the old one are not served any more.
  void LoadUser(const std::string& body) {
    ASSERT_EQ(levels.LoadBaseTicket(StreamOf(w.Ticket(body)).Get()), S_OK);
  }
  std::string Feature(const std::string& name, const std::string& option) const {
    return w.Feature(name, w.Option(option));
  }
};

TEST_F(TicketLevels, LevelsWithoutTicketsAreSeparateCopiesOfTheUserTicket) {
  LoadUser(Feature("psk:PageMediaSize", "psk:ISOA4"));
  // The lowest level is asked for first, with only the user ticket loaded, so GetTicket itself has
  // to derive what is missing.
  auto page = Level(levels, kScopePage);
  auto document = Level(levels, kScopeDocument);
  auto job = Level(levels, kScopeJob);
  ASSERT_TRUE(page && document && job);
  EXPECT_NE(page.Get(), document.Get());
  EXPECT_NE(document.Get(), job.Get());
  EXPECT_EQ(XmlOf(page.Get()), XmlOf(document.Get()));
  EXPECT_TRUE(Holds(page.Get(), "psk:PageMediaSize"));

  // A change to the page level leaves the document level as it was.
  std::string before = XmlOf(document.Get());
  win::ComPtr<IXMLDOMElement> root;
  ASSERT_EQ(page->get_documentElement(root.Put()), S_OK);
  win::ComPtr<IXMLDOMNodeList> children;
  ASSERT_EQ(root->get_childNodes(children.Put()), S_OK);
  win::ComPtr<IXMLDOMNode> first;
  // The ticket was built with a single feature, so child 0 is the PageMediaSize element.
  ASSERT_EQ(children->get_item(0, first.Put()), S_OK);
  win::ComPtr<IXMLDOMNode> removed;
  ASSERT_EQ(root->removeChild(first.Get(), removed.Put()), S_OK);
  EXPECT_FALSE(Holds(page.Get(), "psk:PageMediaSize"));
  EXPECT_EQ(XmlOf(document.Get()), before);
  // The level hands out the same document until it is replaced.
  EXPECT_EQ(Level(levels, kScopePage).Get(), page.Get());
}

TEST_F(TicketLevels, EachLevelIsMergedOntoTheOneAboveAndCutToItsScope) {
  // One feature for each scope, so each cut has something to remove and something to keep.
  LoadUser(Feature("psk:JobCopiesAllDocuments", "psk:One") + Feature("psk:DocumentCollate", "psk:Collated") +
           Feature("psk:PageMediaSize", "psk:ISOA4"));
  // Merged from the top down, because a merge needs the level above it to exist already and
  // answers E_PENDING otherwise.
  ASSERT_EQ(levels.MergeOntoParent(kScopeJob, LoadDom(w.Ticket(Feature("zqdm:JobZQdmStaple", "zqdm:ON"))).Get()), S_OK);
  ASSERT_EQ(levels.MergeOntoParent(kScopeDocument, LoadDom(w.Ticket(Feature("zqdm:DocumentZQdmCover", "zqdm:ON"))).Get()),
            S_OK);
  ASSERT_EQ(levels.MergeOntoParent(kScopePage, LoadDom(w.Ticket(Feature("psk:PageMediaSize", "psk:ISOA3"))).Get()), S_OK);

  auto job = Level(levels, kScopeJob);
  auto document = Level(levels, kScopeDocument);
  auto page = Level(levels, kScopePage);
  EXPECT_TRUE(Holds(job.Get(), "psk:JobCopiesAllDocuments"));
  EXPECT_TRUE(Holds(job.Get(), "zqdm:JobZQdmStaple"));
  // The document level keeps document and page features, the job's own are cut away.
  EXPECT_FALSE(Holds(document.Get(), "psk:JobCopiesAllDocuments"));
  EXPECT_FALSE(Holds(document.Get(), "zqdm:JobZQdmStaple"));
  EXPECT_TRUE(Holds(document.Get(), "psk:DocumentCollate"));
  EXPECT_TRUE(Holds(document.Get(), "zqdm:DocumentZQdmCover"));
  // The page level keeps page features only, with the page's own option.
  EXPECT_FALSE(Holds(page.Get(), "psk:DocumentCollate"));
  EXPECT_FALSE(Holds(page.Get(), "zqdm:DocumentZQdmCover"));
  // A merged feature replaces the inherited one of the same name: ISOA3 displaces ISOA4 on the
  // page, while the document above keeps ISOA4.
  EXPECT_NE(XmlOf(page.Get()).find("psk:ISOA3"), std::string::npos);
  EXPECT_EQ(XmlOf(page.Get()).find("psk:ISOA4"), std::string::npos);
  EXPECT_NE(XmlOf(document.Get()).find("psk:ISOA4"), std::string::npos);
}

TEST_F(TicketLevels, AHandedOutLevelOutlivesItsReplacement) {
  LoadUser(Feature("psk:PageMediaSize", "psk:ISOA4"));
  auto job = Level(levels, kScopeJob);
  ASSERT_EQ(levels.MergeOntoParent(kScopeJob, LoadDom(w.Ticket(Feature("psk:PageMediaSize", "psk:ISOA3"))).Get()), S_OK);
  // The second replacement of the job level: ISOA4 was handed out, the merge made it ISOA3, and
  // the new user ticket makes the next one ISOA5.
  LoadUser(Feature("psk:PageMediaSize", "psk:ISOA5"));
  // The caller's reference is its own: the document it holds is still whole.
  EXPECT_NE(XmlOf(job.Get()).find("psk:ISOA4"), std::string::npos);
  EXPECT_NE(XmlOf(Level(levels, kScopeJob).Get()).find("psk:ISOA5"), std::string::npos);
}

TEST_F(TicketLevels, ReleasingALevelDerivesItAgainFromAbove) {
  LoadUser(Feature("psk:PageMediaSize", "psk:ISOA4"));
  // The user ticket alone is not enough here: unlike GetTicket, a merge does not derive its
  // missing parent.
  ASSERT_EQ(levels.MergeOntoParent(kScopeDocument, LoadDom(w.Ticket(Feature("psk:PageMediaSize", "psk:ISOA3"))).Get()),
            E_PENDING);  // no job level yet
  ASSERT_EQ(levels.EnsureLevels(kScopeDocument), S_OK);
  ASSERT_EQ(levels.MergeOntoParent(kScopeDocument, LoadDom(w.Ticket(Feature("psk:PageMediaSize", "psk:ISOA3"))).Get()),
            S_OK);
  // No page ticket was merged, so ISOA3 can only have come down from the document level.
  EXPECT_NE(XmlOf(Level(levels, kScopePage).Get()).find("psk:ISOA3"), std::string::npos);
  // Must drop the page level as well as the document level. A page copy left behind would still
  // say ISOA3 below.
  levels.ResetLevels(kScopeDocument);
  EXPECT_NE(XmlOf(Level(levels, kScopePage).Get()).find("psk:ISOA4"), std::string::npos);
}

TEST(TicketLevelsErrors, ArgumentsAndStateTable) {
  ComScope com;
  PrintTicketLevels levels;
  TicketWriter w = TicketWriter::Usual();
  win::ComPtr<IXMLDOMDocument2> dom;
  auto delta = LoadDom(w.Ticket(""));
  // A real name, so that the null stream is the only thing wrong in the LoadUserTicket row.
  BSTR name = SysAllocString(u"TX-63");
  // The calls run in row order while the array is initialised, before anything is compared, and
  // share one object that never gets a user ticket. A bad scope is reported ahead of the missing
  // user level: GetTicket(3) gives E_FAIL and MergeOntoParent(3) gives E_INVALIDARG, not
  // E_PENDING.
  struct Case {
    const char* what;
    HRESULT got;
    HRESULT want;
  } cases[] = {
      {"no user level: GetTicket", levels.GetTicket(kScopePage, dom.Put()), E_PENDING},
      {"no user level: EnsureLevels", levels.EnsureLevels(kScopeJob), E_PENDING},
      {"no user level: merge", levels.MergeOntoParent(kScopeJob, delta.Get()), E_PENDING},
      {"GetTicket scope 3", levels.GetTicket(3, dom.Put()), E_FAIL},
      {"GetTicket scope -1", levels.GetTicket(-1, dom.Put()), E_FAIL},
      {"GetTicket null out", levels.GetTicket(kScopeJob, nullptr), E_POINTER},
      {"merge scope 3", levels.MergeOntoParent(3, delta.Get()), E_INVALIDARG},
      {"merge null delta", PrintTicketLevels::MergeTickets(kScopeJob, nullptr, delta.Get(), dom.Put()), E_POINTER},
      {"base null stream", levels.LoadBaseTicket(nullptr), E_POINTER},
      {"user null stream", levels.LoadUserTicket(nullptr, name), E_POINTER},
      {"unparsable base", levels.LoadBaseTicket(StreamOf("<psf:PrintTicket").Get()), E_FAIL},
      {"page null part", levels.ProcessPageTicket(nullptr), E_POINTER},
      {"document null part", levels.ProcessDocumentTicket(nullptr), E_POINTER},
      {"job null part", levels.ProcessJobTicket(nullptr), E_POINTER},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // Every row that passes dom.Put() fails, and none of them may leave a document behind.
  EXPECT_EQ(dom.Get(), nullptr);
  SysFreeString(name);
}

TEST(TicketLevelsErrors, CheckPartFeatureArguments) {
  ComScope com;
  PrintTicketLevels levels;
  // A value that differs from the 0 written below, so an untouched answer can be told from a
  // written one.
  int found = 7;
  EXPECT_EQ(levels.CheckPartFeature(u"", kScopePage, &found), S_OK);
  EXPECT_EQ(found, 7);  // an empty name leaves the answer alone
  EXPECT_EQ(levels.CheckPartFeature(u"Mark", 3, &found), E_INVALIDARG);
  EXPECT_EQ(found, 0);  // still written: nothing recorded yet
  // With no user ticket loaded this still succeeds, where GetTicket would answer E_PENDING.
  EXPECT_EQ(levels.CheckPartFeature(u"Mark", kScopeJob, &found), S_OK);
  EXPECT_EQ(found, 0);  // no own ticket at any level
}

}  // namespace
}  // namespace xpsfw
