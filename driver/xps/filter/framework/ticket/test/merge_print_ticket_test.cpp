// The merge engine on (base, delta, scope) fixtures. Every result is re-read by python3's expat
// (xml.etree) for well-formedness and queried with xmllint --xpath for its content: two readers
// nobody here wrote. The checks are written with psf: for the framework namespace, which the test
// turns into a namespace test that xmllint can evaluate without a binding.
#include "ticket/merge_print_ticket.h"
#include "ticket/print_schema_namespaces.h"
#include "ticket/test/ticket_writer.h"

#include <win/comptr.h>
#include <win/memory.h>

#include <plat/parse_failure.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace xpsfw {
namespace {

namespace fs = std::filesystem;

// One question to xmllint and the text it must print. The expressions are count() or string()
// calls, so the answer is a single value and never a list of nodes; a count is compared as text,
// "1" and not 1.
struct Check {
  const char* xpath;
  const char* expected;
};

// One run of the merge. base and delta are fixture names without folder or extension, and hr is
// compared exactly. The checks are evaluated only for kMergeSucceeded, so a case that expects a
// failure carries an empty list.
struct MergeCase {
  const char* what;
  const char* base;
  const char* delta;
  int scope;
  HRESULT hr;
  std::vector<Check> checks;
};

// Reads in binary mode so that the merge gets the bytes exactly as they are stored. A path that
// cannot be opened gives an empty string and no error, so a misspelt fixture name shows up only as
// an unexpected merge result.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path Fixture(const char* name) { return fs::path(TICKET_FIXTURES) / (std::string(name) + ".xml"); }

// The stream owns its memory (TRUE) and frees it on the last release. Write leaves the position
// behind the last byte and nothing here rewinds it, so the tests also rely on the merge going to
// the start of its inputs by itself.
win::ComPtr<IStream> StreamOf(const std::string& bytes) {
  win::ComPtr<IStream> s;
  CreateStreamOnHGlobal(nullptr, TRUE, s.Put());
  ULONG written = 0;
  s->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  return s;
}

// Learns the size by seeking to the end, then rewinds, since the merge leaves the position
// wherever it stopped writing. The final resize cuts the text to what Read really delivered.
std::string BytesOf(IStream* s) {
  LARGE_INTEGER zero{};
  ULARGE_INTEGER end{};
  s->Seek(zero, STREAM_SEEK_END, &end);
  s->Seek(zero, STREAM_SEEK_SET, nullptr);
  std::string bytes(static_cast<size_t>(end.QuadPart), '\0');
  ULONG got = 0;
  s->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got);
  bytes.resize(got);
  return bytes;
}

// psf:Name in a check becomes a test of local name and framework namespace.
std::string Expand(const std::string& xpath) {
  std::string fw = win::Utf16ToUtf8(kFrameworkUri), out;
  for (size_t i = 0; i < xpath.size();) {
    if (xpath.compare(i, 4, "psf:") == 0) {
      // The name runs over letters, digits and the star, and ends at the first other character,
      // such as a slash or bracket. The search for "psf:" does not know about quotes, so a literal
      // inside a check must not contain that text.
      size_t j = i + 4;
      while (j < xpath.size() && (std::isalnum(static_cast<unsigned char>(xpath[j])) || xpath[j] == '*')) ++j;
      std::string local = xpath.substr(i + 4, j - i - 4);
      out += local == "*" ? "*[namespace-uri()='" + fw + "']"
                          : "*[local-name()='" + local + "' and namespace-uri()='" + fw + "']";
      i = j;
    } else {
      out += xpath[i++];
    }
  }
  return out;
}

// Runs the two command-line readers on one result at a time. Put must come first: WellFormed and
// Query both read the result.xml it wrote last. The folder also holds the query and the answer,
// and goes away with the object.
class OutsideTools {
 public:
  // A folder of its own: test processes of several builds may run side by side.
  OutsideTools() {
    // create_directories returns false when the folder already exists, so a name taken by another
    // process leads to a new draw instead of a shared folder.
    std::random_device device;
    do {
      dir_ = fs::temp_directory_path() / ("ticket_merge_" + std::to_string(device()) + std::to_string(device()));
    } while (!fs::create_directories(dir_));
  }
  ~OutsideTools() { fs::remove_all(dir_); }
  // The shell returns 0 only when both commands are found, because the second lookup runs only
  // after the first one succeeded.
  static bool Present() { return std::system("command -v xmllint >/dev/null && command -v python3 >/dev/null") == 0; }

  // The temporary stream closes at the end of the statement, so the bytes are on disk before a
  // tool is started.
  void Put(const std::string& xml) { std::ofstream(dir_ / "result.xml", std::ios::binary) << xml; }
  bool WellFormed() {
    // The path is handed over as an argument and not pasted into the Python text. A parse error
    // raises an exception, which ends python3 with a non-zero status.
    std::string cmd = "python3 -c \"import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])\" '" +
                      (dir_ / "result.xml").string() + "' 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
  }
  std::string Query(const std::string& xpath) {
    // The query goes through a file because it is full of quotes and brackets. The shell does not
    // interpret the output of $(cat ...) inside double quotes again, so the expression reaches
    // xmllint unchanged.
    std::ofstream(dir_ / "query") << Expand(xpath);
    // Error output goes to the same file, and the exit status is not looked at. A query that fails
    // therefore appears as xmllint's own message in the failed comparison, not as an unexplained
    // empty text.
    std::string cmd = "xmllint --xpath \"$(cat '" + (dir_ / "query").string() + "')\" '" +
                      (dir_ / "result.xml").string() + "' > '" + (dir_ / "out").string() + "' 2>&1";
    std::system(cmd.c_str());
    // Trailing newlines and blanks are cut, so a printed "1" with its line end equals the expected
    // "1". An expected text must not end in a blank itself.
    std::string out = ReadFile(dir_ / "out");
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
  }

 private:
  fs::path dir_;
};

// The com member is built before SetUp and destroyed after the test body has returned, so the COM
// pointers held by a body are released while it still exists.
class Merge : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running. A machine without the tools thus
    // reports a failure and does not quietly skip the checks.
    ASSERT_TRUE(OutsideTools::Present())
        << "xmllint or python3 is missing: install the packages libxml2-utils and python3 (tools/setup.sh does)";
  }
  testing::ComScope com;
};

// The common start of the queries on this feature; the test appends the path to the option or the
// count.
const char kNin1[] = "//psf:Feature[@name='zqdm:PageZQdmNin1']";

TEST_F(Merge, FixturesCheckedByOutsideReaders) {
  // These strings must stay named variables: Check keeps only the pointer from c_str(), which has
  // to be valid until the last case has run.
  const std::string nin1Option = std::string("string(") + kNin1 + "/psf:Option/@name)";
  const std::string nin1Options = std::string("count(") + kNin1 + "/psf:Option)";
  // Takes the last framework child of the feature whatever its element name. Together with an
  // option count of 1 it shows that the delta's option stands there and the old one is gone.
  const std::string nin1Last = std::string("string(") + kNin1 + "/psf:*[last()]/@name)";
  // The union counts elements of either name and does not care which kind they are: 2 when the job
  // names are kept, 0 when the scope removed them.
  const char* jobGone = "count(//psf:*[@name='psk:JobCopiesAllDocuments'] | //psf:*[@name='psk:JobCopies'])";
  const char* documentGone = "count(//psf:Feature[@name='psk:DocumentCollate'])";
  const char* mediaKept = "count(//psf:Feature[@name='psk:PageMediaSize'])";
  const MergeCase cases[] = {
      {"a delta option replaces the base option", "nin1.base", "nin1.delta", kScopeJob, kMergeSucceeded,
       {{nin1Options.c_str(), "1"}, {nin1Last.c_str(), "zqdm:ON"}, {mediaKept, "1"}}},
      {"delta prefix ns0001 takes the base's zqdm", "nin1.base", "ns0001.delta", kScopeJob, kMergeSucceeded,
       {{nin1Option.c_str(), "zqdm:ON"}, {nin1Options.c_str(), "1"}, {"count(//namespace::*[name()='ns0001'])", "0"}}},
      {"a prefix bound elsewhere in the base moves to ns0000", "collision.base", "collision.delta", kScopeJob,
       kMergeSucceeded,
       {{"count(/*/namespace::*[name()='ns0000' and .='urn:example:b'])", "1"},
        {"string(//psf:Feature[@name='ns0000:Thing']/psf:Option/@name)", "ns0000:Two"},
        {"count(//psf:Feature[@name='p:Other'])", "1"},
        {"count(//psf:Feature[@name='p:Thing'])", "0"}}},
      {"changed value or type replaces, the same value stays", "values.base", "values.delta", kScopeJob, kMergeSucceeded,
       {{"string(//psf:ScoredProperty[@name='zqdm:Changed']/psf:Value)", "6"},
        {"count(//psf:ScoredProperty[@name='zqdm:Changed']/psf:Value)", "1"},
        {"string(//psf:ScoredProperty[@name='zqdm:Retyped']/psf:Value/@*[local-name()='type'])", "xsd:string"},
        {"count(//psf:Value)", "3"},
        {"string(//psf:Feature/psf:Option/@name)", "zqdm:A4"}}},
      {"an option where the base feature has none appends the whole feature", "nooption.base", "nooption.delta",
       kScopeJob, kMergeSucceeded,
       {{"count(//psf:Feature[@name='zqdm:PageZQdmBinding'])", "2"},
        {"string(//psf:Feature[@name='zqdm:PageZQdmBinding'][1]/psf:ScoredProperty/psf:Value)", "10"}}},
      {"page scope removes job and document names", "scopes.base", "scopes.delta", kScopePage, kMergeSucceeded,
       {{jobGone, "0"}, {documentGone, "0"}, {mediaKept, "1"}, {"count(//psf:Feature[@name='psk:PageOrientation'])", "1"}}},
      {"document scope removes job names", "scopes.base", "scopes.delta", kScopeDocument, kMergeSucceeded,
       {{jobGone, "0"}, {documentGone, "1"}}},
      {"job scope removes nothing", "scopes.base", "scopes.delta", kScopeJob, kMergeSucceeded,
       {{jobGone, "2"}, {documentGone, "1"}}},
      {"an empty delta returns the base, filtered", "scopes.base", "empty.delta", kScopePage, kMergeSucceeded,
       {{jobGone, "0"}, {mediaKept, "1"}}},
      {"an empty base returns the delta, filtered", "empty.base", "scopes.base", kScopePage, kMergeSucceeded,
       {{jobGone, "0"}, {mediaKept, "1"}}},
      {"two empty tickets", "empty.base", "empty.delta", kScopePage, kMergeSucceeded, {{"count(/*/*)", "0"}}},
      {"an unnamed option without children changes nothing", "nin1.base", "unnamedoption.delta", kScopeJob,
       kMergeSucceeded, {{nin1Option.c_str(), "zqdm:OFF"}, {nin1Options.c_str(), "1"}}},
      {"an option under the delta root stops the root's later children", "nin1.base", "rootoption.delta", kScopeJob,
       kMergeSucceeded, {{"count(//psf:Feature[@name='zqdm:PageZQdmLater'])", "0"}}},
      {"a delta root without prefix", "nin1.base", "unprefixed.delta", kScopeJob, E_FAIL, {}},
      {"a delta feature without name", "nin1.base", "unnamed.delta", kScopeJob, E_INVALIDARG, {}},
      // Faults mended: renaming k: must not touch psk:; a ParameterRef replaces the base Value;
      // a name that is not a qualified name never reaches an XPath literal.
      {"a renamed prefix changes only names that begin with it", "nin1.base", "prefixstart.delta", kScopeJob,
       kMergeSucceeded,
       {{"count(//*[contains(@name, 'pszqdm')])", "0"},
        {"string(//psf:Feature[@name='psk:PageMediaSize']/psf:Option/@name)", "psk:ISOA5"},
        {nin1Option.c_str(), "zqdm:ON"}}},
      {"a ParameterRef replaces the base's Value", "parameterref.base", "parameterref.delta", kScopeJob, kMergeSucceeded,
       {{"count(//psf:ScoredProperty[@name='zqdm:PageZQdmPaperSizeWidth'])", "1"},
        {"count(//psf:ScoredProperty[@name='zqdm:PageZQdmPaperSizeWidth']/psf:Value)", "0"},
        {"string(//psf:ScoredProperty[@name='zqdm:PageZQdmPaperSizeWidth']/psf:ParameterRef/@name)", "psk:PaperWidth"},
        {"string(//psf:ParameterInit[@name='psk:PaperWidth']/psf:Value)", "21000"}}},
      {"a quote in a delta name is refused", "nin1.base", "quote.delta", kScopeJob, E_INVALIDARG, {}},
      // The system's own option names may begin with a digit ("2in1"): a delta choosing one in
      // a sub-feature the base has replaces the base's choice.
      {"a sub-feature's option named with a leading digit", "nested.base", "nested.delta", kScopePage, kMergeSucceeded,
       {{"string(//psf:Feature[@name='zqdm:PageZQdmNin1Type']/psf:Option/@name)", "zqdm:2in1"},
        {"count(//psf:Feature[@name='zqdm:PageZQdmNin1Type']/psf:Option)", "1"}}},
  };
  // One folder serves every case; each Put overwrites the previous result.
  OutsideTools tools;
  // Taken before the first merge and compared after the last, so a text leaked in any case,
  // including the failing ones, makes the numbers differ.
  const size_t liveBstrs = win::LiveBstrCount();
  for (const MergeCase& c : cases) {
    auto base = StreamOf(ReadFile(Fixture(c.base))), delta = StreamOf(ReadFile(Fixture(c.delta)));
    win::ComPtr<IStream> result;
    CreateStreamOnHGlobal(nullptr, TRUE, result.Put());
    BSTR error = nullptr;
    EXPECT_EQ(MergePrintTicket(base.Get(), delta.Get(), c.scope, result.Get(), &error), c.hr) << c.what;
    // No error text is expected even for the cases that end in E_FAIL or E_INVALIDARG. The text
    // belongs to tickets that cannot be read, which the next test covers.
    EXPECT_EQ(error, nullptr) << c.what;
    // Freeing null is allowed, so this line needs no test and still releases the text when the
    // expectation above has failed.
    SysFreeString(error);
    if (c.hr != kMergeSucceeded) continue;
    std::string xml = BytesOf(result.Get());
    // rfind with position 0 can match only at the very start, which makes it a "begins with" test.
    // The stream must therefore hold nothing before the declaration.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << c.what;
    tools.Put(xml);
    EXPECT_TRUE(tools.WellFormed()) << c.what << "\n" << xml;
    for (const Check& k : c.checks) EXPECT_EQ(tools.Query(k.xpath), k.expected) << c.what << ": " << k.xpath << "\n" << xml;
  }
  EXPECT_EQ(win::LiveBstrCount(), liveBstrs);  // every text the merge made is freed again
}

// One ticket is bad at a time, the base by a start tag that never ends and the delta by a document
// type declaration. The distinct codes tell the caller which of the two inputs to blame.
TEST_F(Merge, UnreadableTicketsGiveTheirCodeAndTheParseError) {
  std::string good = ReadFile(Fixture("nin1.base"));
  struct Case { std::string base, delta; HRESULT hr; } cases[] = {
      {"<psf:PrintTicket", good, kMergeBaseUnreadable},
      {good, "<!DOCTYPE x><x/>", kMergeDeltaUnreadable},
  };
  for (const Case& c : cases) {
    auto base = StreamOf(c.base), delta = StreamOf(c.delta);
    win::ComPtr<IStream> result;
    CreateStreamOnHGlobal(nullptr, TRUE, result.Put());
    BSTR error = nullptr;
    EXPECT_EQ(MergePrintTicket(base.Get(), delta.Get(), kScopeJob, result.Get(), &error), c.hr);
    std::string text = win::Utf16ToUtf8(error ? error : u"");
    // Only the leading digits of the error code are compared, so the check does not depend on
    // which parse error each bad ticket produces.
    EXPECT_EQ(text.rfind("MergePrintTicket IXMLDOMParseError: (ErrCode)c00ce", 0), 0u) << text;
    EXPECT_NE(text.find(" (Reason)"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    SysFreeString(error);
    // A failed merge must leave the result stream empty, not half written.
    EXPECT_EQ(BytesOf(result.Get()), "");
  }
  win::ComPtr<IStream> s = StreamOf(good);
  // One stream can stand for both delta and result, since the null base has to be refused with
  // E_POINTER. The error argument may be null as well.
  EXPECT_EQ(MergePrintTicket(nullptr, s.Get(), 0, s.Get(), nullptr), E_POINTER);
}

// A ticket of many features: one per feature, page, document and job names in turn.
std::string ManyFeatures(size_t count, const char* option) {
  std::string fw = win::Utf16ToUtf8(kFrameworkUri), x = "<?xml version=\"1.0\"?><psf:PrintTicket xmlns:psf=\"" + fw +
                                                      "\" xmlns:ns=\"urn:example\" version=\"1\">";
  const char* scopes[] = {"Page", "Document", "Job"};
  // The index picks the scope by its remainder and also ends the name, so no name occurs twice:
  // Page0, Document1, Job2, Page3 and so on. The option carries the same number, which ties it to
  // its feature.
  for (size_t i = 0; i < count; ++i)
    x += std::string("<psf:Feature name=\"ns:") + scopes[i % 3] + std::to_string(i) + "\"><psf:Option name=\"ns:" +
         option + std::to_string(i) + "\"/></psf:Feature>";
  return x + "</psf:PrintTicket>";
}

// The search resumes one character after the last hit, so overlapping matches would count too.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The merge and its scope filter find each feature by name in one walk: tickets of twenty
// thousand features merge in well under the time a search per feature would take (minutes).
TEST(MergeSize, LargeTicketsMergeInOneWalk) {
  // A plain TEST without the Merge fixture, because nothing here needs xmllint or python3; it has
  // to bring its own ComScope.
  testing::ComScope com;
  const size_t kFeatures = 20000;
  // Both tickets use the same feature names and differ only in the options, so each delta feature
  // meets a base feature and has to replace its option.
  auto base = StreamOf(ManyFeatures(kFeatures, "Old")), delta = StreamOf(ManyFeatures(kFeatures, "New"));
  win::ComPtr<IStream> result;
  CreateStreamOnHGlobal(nullptr, TRUE, result.Put());
  // The clock starts after the tickets are built, so only the merge is measured.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(MergePrintTicket(base.Get(), delta.Get(), kScopePage, result.Get(), nullptr), kMergeSucceeded);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  std::string xml = BytesOf(result.Get());
  // Indices 0, 3, ... 19998 are page features: 20000 / 3 is 6666, plus one for index 0, gives
  // 6667.
  EXPECT_EQ(Count(xml, "<psf:Feature "), kFeatures / 3 + 1);  // the page features only
  EXPECT_EQ(Count(xml, "name=\"ns:New"), kFeatures / 3 + 1);
  EXPECT_EQ(Count(xml, "name=\"ns:Old"), 0u);
  // 19998 is the highest page index, so this shows that the replacement reached the end of the
  // ticket.
  EXPECT_NE(xml.find("<psf:Feature name=\"ns:Page19998\"><psf:Option name=\"ns:New19998\"/>"), std::string::npos);
}

// A ticket beyond the size limit is unreadable, said so in the error text, before it is parsed.
TEST(MergeSize, TicketsBeyondTheLimitAreRefused) {
  testing::ComScope com;
  const std::string small = ManyFeatures(2, "A");
  std::string large = small;
  // Pads with blanks just before the closing tag, where they are mere whitespace in the root. The
  // ticket stays well-formed, so its size is the only reason to refuse it.
  large.insert(large.size() - std::strlen("</psf:PrintTicket>"), kMaxTicketBytes + 1 - large.size(), ' ');
  ASSERT_EQ(large.size(), kMaxTicketBytes + 1);
  struct Case {
    const std::string *base, *delta;
    HRESULT hr;
    const char* text;
  } cases[] = {
      {&large, &small, kMergeBaseUnreadable, "the base ticket holds 2097153 bytes, more than the limit of 2097152"},
      {&small, &large, kMergeDeltaUnreadable, "the delta ticket holds 2097153 bytes"},
  };
  for (const Case& c : cases) {
    // Both cases look for the same failure text, which does not say which ticket was too big.
    // Without clearing it, the second case could pass on what the first left behind.
    plat::ClearParseFailure();
    auto base = StreamOf(*c.base), delta = StreamOf(*c.delta);
    win::ComPtr<IStream> result;
    CreateStreamOnHGlobal(nullptr, TRUE, result.Put());
    BSTR error = nullptr;
    EXPECT_EQ(MergePrintTicket(base.Get(), delta.Get(), kScopeJob, result.Get(), &error), c.hr);
    std::string text = win::Utf16ToUtf8(error ? error : u"");
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    SysFreeString(error);
    EXPECT_EQ(BytesOf(result.Get()), "");
    // The limit in a person's unit, for the host that reports the failed filter.
    EXPECT_NE(plat::ParseFailureText().find("print ticket holds 2097153 bytes, more than the limit of 2 MiB"),
              std::string::npos)
        << plat::ParseFailureText();
  }
  // At the limit exactly, the ticket is read.
  std::string exact = large;
  // Removes the last padding blank, the character right before the closing tag, which brings the
  // size from one byte over the limit to exactly the limit.
  exact.erase(exact.size() - std::strlen("</psf:PrintTicket>") - 1, 1);
  auto base = StreamOf(exact), delta = StreamOf(small);
  win::ComPtr<IStream> result;
  CreateStreamOnHGlobal(nullptr, TRUE, result.Put());
  EXPECT_EQ(MergePrintTicket(base.Get(), delta.Get(), kScopeJob, result.Get(), nullptr), kMergeSucceeded);
}

}  // namespace
}  // namespace xpsfw
