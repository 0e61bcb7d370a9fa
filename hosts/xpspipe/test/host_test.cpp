// The contract of the pipeline stand-in that filters rely on: parts in document order, tickets,
// fresh streams, rewriting on close, new part names, and the errors of a misbehaving filter.
#include "font_obfuscation.h"
#include "job.h"
#include "package_fixture.h"
#include "package_writer.h"
#include "part_name.h"
#include "part_objects.h"
#include "pipeline_objects.h"
#include "xpspipe/pipeline.h"

#include <win/comptr.h>
#include <win/error.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

using win::ComPtr;

namespace xpspipe {
namespace {

using testing::ReadItem;
using testing::TwoPagePackage;
using testing::WritePackage;

// Reads with a seven-byte buffer until the stream raises its end flag or gives nothing. A failed
// read yields a marker text instead of the part read so far, so that a comparison with the
// expected content fails and shows why.
std::string ReadAll(IPrintReadStream* stream) {
  std::string out;
  char buffer[7];  // small on purpose: reads cross piece boundaries
  BOOL end = FALSE;
  while (!end) {
    ULONG read = 0;
    if (FAILED(stream->ReadBytes(buffer, sizeof buffer, &read, &end))) return "<read failed>";
    out.append(buffer, read);
    // A stream that gives no bytes without raising the end flag would otherwise keep this loop
    // running forever.
    if (read == 0) break;
  }
  return out;
}

// Asks the part for a new stream on each call, so the result is the content as it stands at that
// moment. Tests call it before and after a Close to see the change. A part without a stream gives
// a marker text.
std::string ContentOf(IUnknown* part) {
  ComPtr<IPartBase> base;
  ComPtr<IUnknown>(part).As(&base);
  ComPtr<IPrintReadStream> stream;
  if (!base || FAILED(base->GetStream(stream.Put()))) return "<no stream>";
  return ReadAll(stream.Get());
}

std::string UriOf(IUnknown* part) {
  ComPtr<IPartBase> base;
  ComPtr<IUnknown>(part).As(&base);
  BSTR uri = nullptr;
  if (!base || FAILED(base->GetUri(&uri))) return "<no uri>";
  std::string out = win::Utf16ToUtf8(uri);
  // GetUri hands the string over to the caller, so it is freed here once the UTF-8 copy exists.
  SysFreeString(uri);
  return out;
}

// Gives back only the result code. Tests that care about what was stored read the content back, as
// the injected write fault does.
HRESULT Write(IPrintWriteStream* stream, const std::string& text) {
  ULONG written = 0;
  return stream->WriteBytes(text.data(), static_cast<ULONG>(text.size()), &written);
}

// Open has to run before anything else, because job and provider are null until then. With the
// two-page package, TakeAll gives index 0 for the package, 1 for the sequence, 2 for the fixed
// document, and 3 and 4 for the pages; the tests rely on these positions.
class HostTest : public ::testing::Test {
 protected:
  void Open(const testing::Items& items) {
    job = std::make_shared<Job>();
    std::string error;
    ASSERT_TRUE(job->OpenInput(WritePackage("in.xps", items), &error)) << error;
    provider = std::make_unique<InputProvider>(job);
  }
  // Takes every part of the provider.
  std::vector<ComPtr<IUnknown>> TakeAll() {
    // The end is reported as S_OK with a null part, so the loop stops on the empty pointer and not
    // on the result code. The provider is used up afterwards: a second call would give an empty
    // list.
    std::vector<ComPtr<IUnknown>> parts;
    for (;;) {
      ComPtr<IUnknown> part;
      EXPECT_EQ(provider->GetXpsPart(part.Put()), S_OK);
      if (!part) break;
      parts.push_back(part);
    }
    return parts;
  }
  // A failed query is recorded without stopping the test, so use it only for an interface the part
  // is expected to have.
  template <typename I>
  ComPtr<I> As(const ComPtr<IUnknown>& part) {
    ComPtr<I> out;
    EXPECT_EQ(part.As(&out), S_OK);
    return out;
  }
  // Shared because the provider and any PackageWriter of a test are built on the same job; faults
  // armed and errors recorded through one are seen through the others.
  std::shared_ptr<Job> job;
  std::unique_ptr<InputProvider> provider;
};

TEST_F(HostTest, PartsComeInDocumentOrderAndTheEndIsOkWithNoPart) {
  Open(TwoPagePackage());
  auto parts = TakeAll();
  struct Row { const IID* iid; const char* uri; };
  const Row expected[] = {
      {&IID_IXpsDocument, "/"},
      {&IID_IFixedDocumentSequence, "/FixedDocumentSequence.fdseq"},
      {&IID_IFixedDocument, "/Documents/1/FixedDocument.fdoc"},
      {&IID_IFixedPage, "/Documents/1/Pages/1.fpage"},
      {&IID_IFixedPage, "/Documents/1/Pages/2.fpage"},
  };
  // This stops the test on a mismatch, because the loop below indexes the expected rows by the
  // number of parts received.
  ASSERT_EQ(parts.size(), std::size(expected));
  for (size_t i = 0; i < parts.size(); ++i) {
    void* probe = nullptr;
    EXPECT_EQ(parts[i]->QueryInterface(*expected[i].iid, &probe), S_OK) << i;
    // A successful QueryInterface adds a reference that no smart pointer holds here, so it is
    // released by hand. Starting from null keeps a failed query from releasing a stray pointer.
    if (probe) static_cast<IUnknown*>(probe)->Release();
    EXPECT_EQ(UriOf(parts[i].Get()), expected[i].uri);
  }
  // A page is no document, and the end stays the end.
  void* probe = nullptr;
  EXPECT_EQ(parts[3]->QueryInterface(IID_IFixedDocument, &probe), E_NOINTERFACE);
  // One more request after TakeAll has already met the end must again give S_OK and no part, not
  // an error.
  ComPtr<IUnknown> after;
  EXPECT_EQ(provider->GetXpsPart(after.Put()), S_OK);
  EXPECT_FALSE(after);
}

TEST_F(HostTest, TicketsAndResourcesOfEachPart) {
  Open(TwoPagePackage());
  auto parts = TakeAll();
  ComPtr<IPartPrintTicket> ticket;
  EXPECT_EQ(As<IFixedDocumentSequence>(parts[1])->GetPrintTicket(ticket.Put()), S_OK);
  EXPECT_EQ(UriOf(ticket.Get()), "/Metadata/Job_PT.xml");
  // The pointer still holds the job ticket from the call above, so the check after this one also
  // proves that a failed lookup leaves no old ticket behind.
  EXPECT_EQ(As<IFixedDocument>(parts[2])->GetPrintTicket(ticket.Put()), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
  EXPECT_FALSE(ticket);
  EXPECT_EQ(As<IFixedPage>(parts[3])->GetPrintTicket(ticket.Put()), S_OK);
  // The same code as the macro above, written as a number: ERROR_NOT_FOUND is 1168, or 0x490,
  // under the 0x8007 prefix. This pins the value a filter would compare with.
  EXPECT_EQ(As<IFixedPage>(parts[4])->GetPrintTicket(ticket.Put()), static_cast<HRESULT>(0x80070490));

  ComPtr<IXpsPartIterator> it;
  ASSERT_EQ(As<IFixedPage>(parts[3])->GetXpsPartIterator(it.Put()), S_OK);
  std::vector<std::string> names;
  std::vector<bool> isFont;
  // Current hands out a string and a reference for each position, so both are fresh variables per
  // turn and the string is freed before Next.
  for (it->Reset(); !it->IsDone(); it->Next()) {
    BSTR uri = nullptr;
    ComPtr<IUnknown> part;
    ASSERT_EQ(it->Current(&uri, part.Put()), S_OK);
    names.push_back(win::Utf16ToUtf8(uri));
    SysFreeString(uri);
    void* font = nullptr;
    // The iterator does not say what kind a resource is; asking for the font interface is how a
    // font is told from an image.
    isFont.push_back(SUCCEEDED(part->QueryInterface(IID_IPartFont, &font)));
    if (font) static_cast<IUnknown*>(font)->Release();
  }
  // Names come back percent-encoded, with the space as %20, and the font comes before the image.
  EXPECT_EQ(names, (std::vector<std::string>{"/Resources/Font.ttf", "/Resources/A%20Image.PNG"}));
  EXPECT_EQ(isFont, (std::vector<bool>{true, false}));
  // The page finds its resource by a relative or differently spelt name.
  ComPtr<IUnknown> image;
  // From /Documents/1/Pages/ the three steps up reach the root, giving /resources/a image.png. Its
  // key equals that of /Resources/A%20Image.PNG, since case and percent-encoding do not count.
  EXPECT_EQ(As<IFixedPage>(parts[3])->GetPagePart(u"../../../resources/a image.png", image.Put()), S_OK);
}

TEST_F(HostTest, EveryGetStreamIsFreshAtPositionZero) {
  Open(testing::TwoPagePackageInPieces());
  auto parts = TakeAll();
  auto page = As<IFixedPage>(parts[3]);
  ComPtr<IPrintReadStream> first, second;
  ASSERT_EQ(page->GetStream(first.Put()), S_OK);
  char head[10];
  ULONG read = 0;
  // Starts as TRUE so that the FALSE expected below can only come from the call itself.
  BOOL end = TRUE;
  ASSERT_EQ(first->ReadBytes(head, sizeof head, &read, &end), S_OK);
  EXPECT_EQ(read, 10u);
  EXPECT_FALSE(end);
  // The first stream now stands at position 10. The second must still begin at 0, so the two
  // cannot share a position.
  ASSERT_EQ(page->GetStream(second.Put()), S_OK);
  EXPECT_EQ(ReadAll(second.Get()), testing::kPage1);  // the three pieces, in order

  ULONGLONG position = 0;
  // Seeking to the end reports the length of the joined pieces, not that of the last piece.
  EXPECT_EQ(first->Seek(0, STREAM_SEEK_END, &position), S_OK);
  EXPECT_EQ(position, std::strlen(testing::kPage1));
  // Five bytes back from the end leaves exactly the tail of the closing tag, which the next read
  // returns.
  EXPECT_EQ(first->Seek(-5, STREAM_SEEK_CUR, &position), S_OK);
  EXPECT_EQ(ReadAll(first.Get()), "Page>");
  // A target before the start is refused. The seek after it shows that the new position need not
  // be asked for.
  EXPECT_EQ(first->Seek(-1, STREAM_SEEK_SET, &position), HRESULT_FROM_WIN32(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(first->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
  // A value no empty read could give, so the zero checked below proves that the count is written
  // even when no bytes are requested.
  read = 99;
  EXPECT_EQ(first->ReadBytes(head, 0, &read, &end), S_OK);
  EXPECT_EQ(read, 0u);
}

TEST_F(HostTest, NewPageMarkupReplacesTheOldWhenItsStreamIsClosed) {
  Open(TwoPagePackage());
  auto parts = TakeAll();
  auto page = As<IFixedPage>(parts[4]);
  ComPtr<IPrintWriteStream> out;
  ASSERT_EQ(page->GetWriteStream(out.Put()), S_OK);
  ComPtr<IPrintWriteStream> second;
  // One write stream at a time: while the first is open, asking for another fails.
  EXPECT_TRUE(FAILED(page->GetWriteStream(second.Put())));
  ASSERT_EQ(Write(out.Get(), "<FixedPage/>"), S_OK);
  // Written text stays apart until Close, so a reader at this point still gets the old markup and
  // never a half-written page.
  EXPECT_EQ(ContentOf(parts[4].Get()), testing::kPage2);
  out->Close();
  EXPECT_EQ(ContentOf(parts[4].Get()), "<FixedPage/>");
  // After Close the content is settled, and a late write is refused instead of being added to it.
  EXPECT_EQ(Write(out.Get(), "more"), STG_E_REVERTED);
}

TEST(PartNameTest, ComparisonAndResolution) {
  struct Row { const char* a; const char* b; bool equal; };
  // Two names are equal when their keys are. %41 decodes to 'A' and then folds to 'a', so it
  // matches a.png. %zz is no valid escape and stays as text, yet still compares without regard to
  // case.
  const Row rows[] = {
      {"/Documents/1/Pages/1.fpage", "/documents/1/PAGES/1.FPAGE", true},
      {"/Resources/A%20B.png", "/resources/a b.PNG", true},
      {"/Resources/%41.png", "/Resources/a.png", true},
      {"/Resources/a.png", "/Resources/b.png", false},
      {"/R/%zz", "/r/%ZZ", true},
  };
  for (const auto& r : rows) EXPECT_EQ(PartNameKey(r.a) == PartNameKey(r.b), r.equal) << r.a << " " << r.b;

  struct Resolve { const char* base; const char* ref; const char* result; };
  // A null result means the reference must be refused. From /a/b.x, "../../c.y" goes up once to
  // the root and once more beyond it, so it names nothing. A fragment is dropped, while an
  // absolute URL, an empty reference and one ending in a slash have no part to name.
  const Resolve resolves[] = {
      {"/Documents/1/Pages/1.fpage", "../../../Resources/F.ttf", "/Resources/F.ttf"},
      {"/Documents/1/FixedDocument.fdoc", "Pages/1.fpage", "/Documents/1/Pages/1.fpage"},
      {"/a/b.x", "/c/d.y#frag", "/c/d.y"},
      {"/a/b.x", "./c.y", "/a/c.y"},
      {"/a/b.x", "../../c.y", nullptr},
      {"/a/b.x", "http://example.com/x", nullptr},
      {"/a/b.x", "", nullptr},
      {"/a/b.x", "c/", nullptr},
  };
  for (const auto& r : resolves) {
    auto got = ResolvePartReference(r.base, r.ref);
    if (r.result) EXPECT_EQ(got.value_or("<none>"), r.result) << r.ref;
    else EXPECT_FALSE(got) << r.ref;
  }
  EXPECT_TRUE(IsValidPartName("/a/b.xml"));
  // Each name breaks a rule: no leading slash, an empty segment, a dot segment, a segment ending
  // in a dot, or a backslash.
  for (const char* bad : {"a", "/", "/a/", "/a//b", "/a/./b", "/a/../b", "/a/b.", "/a\\b"}) EXPECT_FALSE(IsValidPartName(bad)) << bad;
}

// Broken packages are refused with a reason.
TEST(PackageReadingTest, BrokenPackagesAreRefused) {
  struct Row { const char* what; testing::Items items; const char* reason; };
  // Takes the zip item name, which has no leading slash and must match exactly; a misspelt name
  // would remove nothing and leave a good package.
  auto without = [](const char* item) {
    auto items = TwoPagePackage();
    std::erase_if(items, [&](const auto& i) { return i.first == item; });
    return items;
  };
  auto with = [](std::pair<std::string, std::string> extra) {
    auto items = TwoPagePackage();
    items.push_back(std::move(extra));
    return items;
  };
  auto missingPiece = testing::TwoPagePackageInPieces();
  // Drops the middle piece, so piece 0 is followed by piece 2. The gap has to be noticed, not
  // joined over.
  std::erase_if(missingPiece, [](const auto& i) { return i.first.find("[1].piece") != std::string::npos; });
  auto withDtd = TwoPagePackage();
  for (auto& i : withDtd)
    if (i.first == "FixedDocumentSequence.fdseq") i.second = "<!DOCTYPE x [<!ENTITY e \"boom\">]>" + i.second;
  std::vector<Row> rows;
  rows.push_back({"no content types", without("[Content_Types].xml"), "Content_Types"});
  rows.push_back({"no root relationship", without("_rels/.rels"), "_rels/.rels"});
  rows.push_back({"a page that is missing", without("Documents/1/Pages/2.fpage"), "not in the package"});
  // Differs from the existing page item only in case, so both fall on one key.
  rows.push_back({"a name used twice", with({"documents/1/pages/2.FPAGE", "x"}), "used twice"});
  rows.push_back({"a missing piece", missingPiece, "incomplete"});
  rows.push_back({"a document type declaration", withDtd, "well-formed"});
  // The prefix x has no xmlns declaration. Plain XML syntax would let the attribute pass; only a
  // reader that applies the namespace rules refuses it.
  auto unbound = TwoPagePackage();
  for (auto& i : unbound)
    if (i.first == "Documents/1/FixedDocument.fdoc") i.second.insert(i.second.find("/>"), " x:hint=\"1\"");
  rows.push_back({"a prefix nothing declares", unbound, "well-formed"});
  auto twice = TwoPagePackage();
  for (auto& i : twice)
    if (i.first == "Documents/1/FixedDocument.fdoc") i.second.insert(i.second.find("</FixedDocument>"), "<PageContent Source=\"Pages/1.fpage\"/>");
  rows.push_back({"a page referenced twice", twice, "the page '/Documents/1/Pages/1.fpage' is referenced twice"});
  // The content types item and the relationship items describe the package and are not parts of
  // it. The first page's image relationship is pointed at each in turn, and each must be refused
  // as a resource.
  for (const char* record : {"/[Content_Types].xml", "/_rels/.rels", "/Documents/1/_rels/FixedDocument.fdoc.rels"}) {
    auto targeted = TwoPagePackage();
    for (auto& i : targeted)
      if (i.first == "Documents/1/Pages/_rels/1.fpage.rels") i.second.replace(i.second.find("/Resources/A Image.PNG"), std::strlen("/Resources/A Image.PNG"), record);
    rows.push_back({"a package record as a resource", targeted, "one of the package's own records"});
  }
  // Every row gets its own Job, so no state from one refused package can affect the next. The
  // reason is looked for inside the message, which leaves the rest of the wording free.
  for (const auto& r : rows) {
    Job job;
    std::string error;
    EXPECT_FALSE(job.OpenInput(WritePackage("broken.xps", r.items), &error)) << r.what;
    EXPECT_NE(error.find(r.reason), std::string::npos) << r.what << ": " << error;
  }
  Job job;
  std::string error;
  EXPECT_FALSE(job.OpenInput(testing::ScratchFolder() + "/none.xps", &error));
  auto huge = TwoPagePackage();
  // 1 << 20 bytes is sixteen times the 1 << 16 used among the limits below. One repeated letter
  // compresses very well, so the size of the file on disk gives no hint of it.
  huge.push_back({"Resources/Big.bin", std::string(1 << 20, 'a')});  // inflates far beyond its size
  Job small(PackageLimits{1 << 16, 1 << 30, 1 << 16, 1000});
  EXPECT_FALSE(small.OpenInput(WritePackage("huge.xps", huge), &error));
  EXPECT_NE(error.find("limit"), std::string::npos) << error;
}

TEST_F(HostTest, NewPartsNamesKindsAndMisuse) {
  Open(TwoPagePackage());
  PackageWriter writer(job);
  ComPtr<IPartPrintTicket> ticket;
  ComPtr<IPrintWriteStream> stream;
  ASSERT_EQ(writer.GetNewEmptyPart(u"ZQ_PT_1.xml", IID_IPartPrintTicket, ticket.PutVoid(), stream.Put()), S_OK);
  EXPECT_EQ(UriOf(ticket.Get()), "/ZQ_PT_1.xml");  // a name without "/" sits at the root
  stream->Close();
  EXPECT_FALSE(job->HasErrors());

  struct Row { const char16_t* name; const IID* iid; HRESULT result; const char* error; };
  // The first name clashes with the ticket made above, whatever its case. In the second, %31 is
  // the digit 1, so it clashes with a page of the input: names from the input are taken as well. A
  // null error text means the call is refused without a record in the job.
  const Row rows[] = {
      {u"/zq_pt_1.XML", &IID_IPartPrintTicket, HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS), "used twice"},
      {u"/Documents/1/Pages/%31.fpage", &IID_IFixedPage, HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS), "used twice"},
      {u"/Other.bin", &IID_IStream, E_NOINTERFACE, "unknown kind"},
      {u"/a/../b.xml", &IID_IPartPrintTicket, E_INVALIDARG, "invalid name"},
      {u"", &IID_IPartPrintTicket, E_INVALIDARG, nullptr},
  };
  for (const auto& r : rows) {
    ComPtr<IUnknown> part;
    ComPtr<IPrintWriteStream> s;
    Job fresh;
    // The job keeps its errors from row to row, so each row compares with the count before its own
    // call.
    size_t before = job->Errors().size();
    EXPECT_EQ(writer.GetNewEmptyPart(r.name, *r.iid, part.PutVoid(), s.Put()), r.result) << win::Utf16ToUtf8(r.name);
    EXPECT_FALSE(part);
    EXPECT_FALSE(s);
    auto errors = job->Errors();
    if (r.error) {
      ASSERT_EQ(errors.size(), before + 1);
      EXPECT_NE(errors.back().find(r.error), std::string::npos) << errors.back();
    } else {
      EXPECT_EQ(errors.size(), before);
    }
  }
}

// What the package writer refuses: each row is one misbehaving filter.
TEST(PackageWriterTest, MisbehavingSendersFailTheJob) {
  // The action is a plain function pointer, so the functions in the table cannot capture anything;
  // what they need comes in as arguments or from a static.
  struct Row {
    const char* what;
    void (*act)(Job&, InputProvider&, PackageWriter&);
    const char* error;
  };
  // Forwards every part to the writer by its kind and then closes the sender. The package part
  // matches none of the three kinds and is passed over. With skipDocument set, pages arrive with
  // no document before them.
  auto sendAll = [](InputProvider& p, PackageWriter& w, bool skipDocument) {
    for (;;) {
      ComPtr<IUnknown> part;
      p.GetXpsPart(part.Put());
      if (!part) break;
      ComPtr<IFixedDocumentSequence> s;
      ComPtr<IFixedDocument> d;
      ComPtr<IFixedPage> pg;
      if (SUCCEEDED(part.As(&s))) w.SendFixedDocumentSequence(s.Get());
      else if (SUCCEEDED(part.As(&d))) { if (!skipDocument) w.SendFixedDocument(d.Get()); }
      else if (SUCCEEDED(part.As(&pg))) w.SendFixedPage(pg.Get());
    }
    w.CloseSender();
  };
  // Static because the functions in the table capture nothing: a static local can be used without
  // capture, and they still convert to function pointers.
  static decltype(sendAll) send = sendAll;
  const Row rows[] = {
      {"a page sent twice",
       [](Job&, InputProvider& p, PackageWriter& w) {
         std::vector<ComPtr<IUnknown>> parts;
         // The condition fetches the part. Both tests are needed, as the end comes as success with
         // an empty pointer.
         for (ComPtr<IUnknown> x; SUCCEEDED(p.GetXpsPart(x.Put())) && x;) parts.push_back(x);
         // The sequence and the document go first, so that the page is refused for being repeated
         // and not for lacking a document.
         ComPtr<IFixedDocumentSequence> s; parts[1].As(&s); w.SendFixedDocumentSequence(s.Get());
         ComPtr<IFixedDocument> d; parts[2].As(&d); w.SendFixedDocument(d.Get());
         ComPtr<IFixedPage> pg; parts[3].As(&pg);
         EXPECT_EQ(w.SendFixedPage(pg.Get()), S_OK);
         EXPECT_EQ(w.SendFixedPage(pg.Get()), HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));
         w.CloseSender();
       },
       "sent twice"},
      {"a page before any document", [](Job&, InputProvider& p, PackageWriter& w) { send(p, w, true); },
       "before any FixedDocument"},
      {"a new resource never closed",
       [](Job&, InputProvider& p, PackageWriter& w) {
         ComPtr<IPartResourceDictionary> dict;
         ComPtr<IPrintWriteStream> s;
         // Close is not called on this stream; it is merely released when the function returns.
         // That must not count as finishing the part.
         EXPECT_EQ(w.GetNewEmptyPart(u"/Dict.xml", IID_IPartResourceDictionary, dict.PutVoid(), s.Put()), S_OK);
         send(p, w, false);
       },
       "never closed"},
      {"a rewritten page never closed",
       [](Job&, InputProvider& p, PackageWriter& w) {
         std::vector<ComPtr<IUnknown>> parts;
         for (ComPtr<IUnknown> x; SUCCEEDED(p.GetXpsPart(x.Put())) && x;) parts.push_back(x);
         ComPtr<IFixedDocumentSequence> s; parts[1].As(&s); w.SendFixedDocumentSequence(s.Get());
         ComPtr<IFixedDocument> d; parts[2].As(&d); w.SendFixedDocument(d.Get());
         ComPtr<IFixedPage> pg; parts[3].As(&pg);
         ComPtr<IPrintWriteStream> out;
         pg->GetWriteStream(out.Put());
         // The open write stream makes the send itself fail, and the job must also carry the error
         // after the sender is closed.
         EXPECT_EQ(w.SendFixedPage(pg.Get()), E_UNEXPECTED);
         w.CloseSender();
       },
       "still being written"},
      {"an object that is no part",
       [](Job&, InputProvider& p, PackageWriter& w) {
         // A real COM object that is not one of the pipeline's parts. It lives on the stack, so
         // nothing may hold on to it after this function returns.
         PropertyBag stranger;
         EXPECT_EQ(w.SendXpsUnknown(&stranger), E_INVALIDARG);
         send(p, w, false);
       },
       "not a part of the pipeline"},
      {"a close that failed",
       [](Job& job, InputProvider& p, PackageWriter& w) {
         // Makes the first Close fail. The part then counts as never closed, even though the
         // filter did call Close.
         job.Faults().Arm(FaultPoint::Close, 1, E_FAIL);
         ComPtr<IPartFont> font;
         ComPtr<IPrintWriteStream> s;
         w.GetNewEmptyPart(u"/F.ttf", IID_IPartFont, font.PutVoid(), s.Put());
         s->Close();
         send(p, w, false);
       },
       "never closed"},
  };
  for (const auto& r : rows) {
    auto job = std::make_shared<Job>();
    std::string error;
    ASSERT_TRUE(job->OpenInput(WritePackage("in.xps", TwoPagePackage()), &error)) << error;
    InputProvider provider(job);
    PackageWriter writer(job);
    r.act(*job, provider, writer);
    // Either a failed write or a recorded error will do. Write runs first, so errors that it adds
    // itself are seen by HasErrors.
    EXPECT_FALSE(writer.Write(testing::ScratchFolder() + "/out.xps") && !job->HasErrors()) << r.what;
    bool found = false;
    for (const auto& e : job->Errors()) found = found || e.find(r.error) != std::string::npos;
    EXPECT_TRUE(found) << r.what;
  }
}

// Changes the bytes of one item of a written package: the callback gets the whole file, the
// offset of the item's local header and of its central directory entry.
void PatchItem(const std::string& path, const std::string& item,
               const std::function<void(std::string&, size_t, size_t)>& patch) {
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Reads two bytes, low byte first, as zip stores its numbers. The cast to uint8_t keeps bytes
  // above 0x7F from turning negative and spoiling the upper bits.
  auto u16 = [&](size_t at) { return static_cast<size_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8); };
  // Looks for the signature of a central directory entry through the whole file. Compressed data
  // could hold the same four bytes, so a match counts only if the item's name stands where an
  // entry would have it.
  for (size_t at = bytes.find("PK\1\2"); at != std::string::npos; at = bytes.find("PK\1\2", at + 1)) {
    if (bytes.compare(at + 46, u16(at + 28), item) != 0 || u16(at + 28) != item.size()) continue;
    // The entry gives the position of the local header as four bytes, joined here from two halves.
    size_t local = u16(at + 42) | u16(at + 44) << 16;
    patch(bytes, local, at);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the caller opens the package. A patch must keep the length, or the positions stored in the
    // archive no longer fit.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return;
  }
  FAIL() << item << " is not in " << path;
}

// Stores the low byte first: 0x01020304 becomes 04 03 02 01. Get32 is its exact inverse.
void Put32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}
uint32_t Get32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
  return v;
}

// A part whose stored data is damaged fails the job with the part's name and the cause.
TEST(PackageReadingTest, DamagedDataNamesThePartAndTheCause) {
  const std::string item = "Resources/A%20Image.PNG";
  std::string image;
  // Each row takes 6 to 8 characters, so the image has at least 120,000 bytes. That leaves ample
  // room for taking 100 off its size, and the changing numbers keep the deflate data longer than
  // the stretch overwritten below.
  for (int i = 0; i < 20000; ++i) image += "row " + std::to_string(i * 7919 % 1000) + ";";
  auto items = TwoPagePackage();
  for (auto& i : items)
    if (i.first == item) i.second = image;
  // Offsets within a zip record: the CRC and the sizes stand at 14/18/22 of a local header and
  // at 16/20/24 of a central directory entry.
  auto both = [](size_t field, std::function<uint32_t(uint32_t)> change) {
    // Captures by copy, because the returned function outlives the call that made it.
    return [=](std::string& b, size_t local, size_t central) {
      Put32(b, local + 14 + field, change(Get32(b, local + 14 + field)));
      Put32(b, central + 16 + field, change(Get32(b, central + 16 + field)));
    };
  };
  const struct {
    const char* what;
    std::function<void(std::string&, size_t, size_t)> patch;
    const char* cause;
  } cases[] = {
      {"a CRC that does not match", both(0, [](uint32_t crc) { return crc ^ 1u; }), "CRC"},
      {"a size larger than the data", both(8, [](uint32_t size) { return size + 100; }), "bytes it declares"},
      {"a size smaller than the data", both(8, [](uint32_t size) { return size - 100; }), "bytes it declares"},
      {"corrupt deflate data",
       [](std::string& b, size_t local, size_t) {
         // The data starts after the 30 fixed bytes of the local header, the name and the extra
         // field, whose lengths stand at 26 and 28.
         size_t data = local + 30 + (static_cast<uint8_t>(b[local + 26]) | static_cast<uint8_t>(b[local + 27]) << 8) +
                       (static_cast<uint8_t>(b[local + 28]) | static_cast<uint8_t>(b[local + 29]) << 8);
         // Leaves the first 40 bytes as they were, so inflating begins on good data and meets the
         // damage on the way.
         for (size_t i = 40; i < 80; ++i) b[data + i] = '\xFF';
       },
       "damaged"},
  };
  for (const auto& c : cases) {
    RunOptions options;
    // Written anew for each case, so one patch never adds to another. No filters are set, so the
    // run goes from the input directly to the output.
    options.input = WritePackage("damaged.xps", items);
    PatchItem(options.input, item, c.patch);
    options.output = testing::ScratchFolder() + "/damaged-out.xps";
    RunResult result = RunPipeline(options);
    EXPECT_FALSE(result.ok) << c.what;
    std::string errors;
    for (const auto& e : result.errors) errors += e + "\n";
    // Stops before the space in the name, so the message may spell it plainly or as %20.
    EXPECT_NE(errors.find("Resources/A"), std::string::npos) << c.what << ": " << errors;
    EXPECT_NE(errors.find(c.cause), std::string::npos) << c.what << ": " << errors;
    // A bare library message would tell the user nothing, so it must not show up in place of the
    // cause.
    EXPECT_EQ(errors.find("Read error"), std::string::npos) << c.what << ": " << errors;
  }
}

TEST_F(HostTest, InjectedFaults) {
  Open(TwoPagePackage());
  auto parts = TakeAll();
  PackageWriter writer(job);
  // Faults count calls: the first creation after arming succeeds and the second fails with the
  // given code.
  job->Faults().Arm(FaultPoint::CreatePart, 2, E_OUTOFMEMORY);
  ComPtr<IPartPrintTicket> a, b;
  ComPtr<IPrintWriteStream> sa, sb;
  EXPECT_EQ(writer.GetNewEmptyPart(u"/a.xml", IID_IPartPrintTicket, a.PutVoid(), sa.Put()), S_OK);
  EXPECT_EQ(writer.GetNewEmptyPart(u"/b.xml", IID_IPartPrintTicket, b.PutVoid(), sb.Put()), E_OUTOFMEMORY);
  job->Faults().Arm(FaultPoint::Write, 2, STG_E_MEDIUMFULL);
  EXPECT_EQ(Write(sa.Get(), "one"), S_OK);
  EXPECT_EQ(Write(sa.Get(), "two"), STG_E_MEDIUMFULL);
  // The fault fires once; the stream stays usable after it. The refused "two" leaves no trace, so
  // the content is "one" followed by "three".
  EXPECT_EQ(Write(sa.Get(), "three"), S_OK);
  sa->Close();
  EXPECT_EQ(ContentOf(a.Get()), "onethree");
  job->Faults().Arm(FaultPoint::TicketRead, 1, E_ACCESSDENIED);
  ComPtr<IPartPrintTicket> t;
  EXPECT_EQ(As<IFixedPage>(parts[3])->GetPrintTicket(t.Put()), E_ACCESSDENIED);
  EXPECT_EQ(As<IFixedPage>(parts[3])->GetPrintTicket(t.Put()), S_OK);
}

// A font a filter marks is written obfuscated with the key of its name; the bytes come back.
TEST_F(HostTest, MarkedFontIsObfuscatedAndStoredFontsPassUnchanged) {
  Open(TwoPagePackage());
  // A second provider over the same job starts from its own beginning; the fixture's provider is
  // not used in this test.
  InputProvider input(job);
  PackageWriter writer(job);
  const char* name = "/5FBAB3E1-72E2-47C0-BC15-7A8672D8FA15.odttf";
  std::string font(100, '\0');
  // The cast wraps at 256, so the bytes cover high and low values: index 37 gives 259, stored as
  // 3.
  for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<char>(i * 7);
  ComPtr<IPartFont> part;
  ComPtr<IPrintWriteStream> s;
  ASSERT_EQ(writer.GetNewEmptyPart(win::Utf8ToUtf16(name).c_str(), IID_IPartFont, part.PutVoid(), s.Put()), S_OK);
  EXPECT_EQ(part->SetFontOptions(Font_Obfusticate), S_OK);
  ASSERT_EQ(Write(s.Get(), font), S_OK);
  s->Close();
  std::vector<ComPtr<IUnknown>> parts;
  for (ComPtr<IUnknown> x; SUCCEEDED(input.GetXpsPart(x.Put())) && x;) parts.push_back(x);
  ComPtr<IFixedDocumentSequence> seq; parts[1].As(&seq); writer.SendFixedDocumentSequence(seq.Get());
  ComPtr<IFixedDocument> doc; parts[2].As(&doc); writer.SendFixedDocument(doc.Get());
  for (int i : {3, 4}) {
    ComPtr<IFixedPage> pg; parts[i].As(&pg);
    // Only the second page takes the new font, so the relationship checked at the end must be that
    // page's own.
    if (i == 4) {
      EXPECT_EQ(pg->SetPagePart(part.Get()), S_OK);
    }
    writer.SendFixedPage(pg.Get());
  }
  writer.CloseSender();
  std::string out = testing::ScratchFolder() + "/font.xps";
  ASSERT_TRUE(writer.Write(out));
  EXPECT_TRUE(job->Errors().empty());
  // Skips the leading slash, which part names have and zip items do not.
  std::string written = ReadItem(out, name + 1);
  ASSERT_EQ(written.size(), font.size());
  EXPECT_NE(written.substr(0, 32), font.substr(0, 32));
  EXPECT_EQ(written.substr(32), font.substr(32));
  auto key = FontKeyFromPartName(name);
  ASSERT_TRUE(key);
  // The transformation is an XOR, so applying it again with the same key restores the font.
  ApplyFontObfuscation(*key, 0, reinterpret_cast<uint8_t*>(written.data()), written.size());
  EXPECT_EQ(written, font);
  // The length is given because the text starts with a zero byte; without it the string would end
  // there.
  EXPECT_EQ(ReadItem(out, "Resources/Font.ttf"), std::string("\0\1\0\0font", 8));
  EXPECT_NE(ReadItem(out, "[Content_Types].xml").find("obfuscated-opentype"), std::string::npos);
  EXPECT_NE(ReadItem(out, "Documents/1/Pages/_rels/2.fpage.rels").find(name), std::string::npos);
  EXPECT_NE(ReadItem(out, "Documents/1/Pages/_rels/1.fpage.rels").find("Page1_PT.xml"), std::string::npos);
}

// What the input gave a page and a document beyond their parts goes out with them; a page a
// filter makes has none of it; a relationship whose target a filter dropped is left out, and
// the job warns instead of failing.
TEST_F(HostTest, InputAttributesAndRelationshipsFollowTheirParts) {
  auto items = TwoPagePackage();
  // The second page's entry gains a size and a link target, which belong to the document's markup
  // and not to the page part.
  for (auto& i : items)
    if (i.first == "Documents/1/FixedDocument.fdoc")
      i.second = "<FixedDocument xmlns=\"http://schemas.microsoft.com/xps/2005/06\"><PageContent Source=\"Pages/1.fpage\"/>"
                 "<PageContent Source=\"Pages/2.fpage\" Width=\"1056\" Height=\"816\"><PageContent.LinkTargets>"
                 "<LinkTarget Name=\"Two\"/></PageContent.LinkTargets></PageContent></FixedDocument>";
  // Gives the document a relationship to the font, which will have no target once the first page
  // drops that font.
  items.push_back({"Documents/1/_rels/FixedDocument.fdoc.rels",
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                   "<Relationship Id=\"F\" Type=\"http://schemas.microsoft.com/xps/2005/06/restricted-font\" "
                   "Target=\"../../Resources/Font.ttf\"/></Relationships>"});
  Open(items);
  PackageWriter writer(job);
  auto parts = TakeAll();
  ComPtr<IFixedDocumentSequence> seq; parts[1].As(&seq); writer.SendFixedDocumentSequence(seq.Get());
  ComPtr<IFixedDocument> doc; parts[2].As(&doc); writer.SendFixedDocument(doc.Get());
  ComPtr<IFixedPage> one; parts[3].As(&one);
  EXPECT_EQ(one->DeleteResource(u"/Resources/Font.ttf"), S_OK);
  ComPtr<IFixedPage> two; parts[4].As(&two);
  ComPtr<IPrintWriteStream> rewrite;
  // New markup for the page must not cost it the attributes of its entry, so the second page is
  // rewritten before it is sent.
  ASSERT_EQ(two->GetWriteStream(rewrite.Put()), S_OK);
  ASSERT_EQ(Write(rewrite.Get(), testing::kPage2), S_OK);
  rewrite->Close();
  ComPtr<IFixedPage> added;
  ComPtr<IPrintWriteStream> s;
  ASSERT_EQ(writer.GetNewEmptyPart(u"/Added.fpage", IID_IFixedPage, added.PutVoid(), s.Put()), S_OK);
  ASSERT_EQ(Write(s.Get(), testing::kPage2), S_OK);
  s->Close();
  for (auto* page : {one.Get(), two.Get(), added.Get()}) writer.SendFixedPage(page);
  writer.CloseSender();
  std::string out = testing::ScratchFolder() + "/kept.xps";
  ASSERT_TRUE(writer.Write(out));
  EXPECT_TRUE(job->Errors().empty());
  // The sources come out as full part names, and Height stands before Width although the input had
  // them the other way round. The added page has an entry with nothing but its source.
  EXPECT_NE(ReadItem(out, "Documents/1/FixedDocument.fdoc").find(
                "<PageContent Source=\"/Documents/1/Pages/1.fpage\"/><PageContent Source=\"/Documents/1/Pages/2.fpage\" "
                "Height=\"816\" Width=\"1056\"><PageContent.LinkTargets><LinkTarget Name=\"Two\"/>"
                "</PageContent.LinkTargets></PageContent><PageContent Source=\"/Added.fpage\"/></FixedDocument>"),
            std::string::npos) << ReadItem(out, "Documents/1/FixedDocument.fdoc");
  EXPECT_EQ(ReadItem(out, "Resources/Font.ttf"), "");
  EXPECT_EQ(ReadItem(out, "Documents/1/_rels/FixedDocument.fdoc.rels").find("restricted-font"), std::string::npos);
  auto warnings = job->Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("/Resources/Font.ttf' is left out: the part is not in the output"), std::string::npos)
      << warnings[0];
}

TEST(FontObfuscationTest, KeyComesFromTheGuidOfTheName) {
  EXPECT_FALSE(FontKeyFromPartName("/Resources/font.odttf"));
  // The last character is a G, which is no hexadecimal digit, so the name holds no GUID.
  EXPECT_FALSE(FontKeyFromPartName("/5FBAB3E1-72E2-47C0-BC15-7A8672D8FA1G.odttf"));
  // Braces, a folder in front, and the case of digits and extension make no difference to the key.
  auto braced = FontKeyFromPartName("/{5FBAB3E1-72E2-47C0-BC15-7A8672D8FA15}.odttf");
  auto plain = FontKeyFromPartName("/x/5fbab3e1-72e2-47c0-bc15-7a8672d8fa15.ODTTF");
  ASSERT_TRUE(braced && plain);
  EXPECT_EQ(*braced, *plain);
  EXPECT_EQ((*plain)[0], 0x15);   // the last byte of the text comes first
  EXPECT_EQ((*plain)[15], 0x5F);
  // The corpus's embedded font de-obfuscates to a TrueType header.
  std::string corpus = std::string(VLDR_CORPUS_DIR) + "/report-one-page.xps";
  // Fails with the path instead of passing quietly when the sample package is absent.
  ASSERT_TRUE(std::ifstream(corpus)) << corpus << " is missing: the shared corpus belongs beside the source tree";
  std::string item = "Documents/1/Resources/Fonts/5FBAB3E1-72E2-47C0-BC15-7A8672D8FA15.odttf";
  std::string bytes = ReadItem(corpus, item);
  ASSERT_GE(bytes.size(), 32u);
  // The item is named by the same GUID as the key above, so that key undoes it. The size check
  // before this guarantees the 32 bytes changed here.
  ApplyFontObfuscation(*plain, 0, reinterpret_cast<uint8_t*>(bytes.data()), 32);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\0\1\0\0", 4));
}

// Filter modules loaded and chained as the pipeline does it.
TEST(FilterChainTest, ChainOfModules) {
  const char* bin = std::getenv("VLDR_BIN_DIR");
  // Building a string from a null pointer is undefined, so the test stops here when the variable
  // is not set.
  ASSERT_TRUE(bin);
  CLSID clsid = {0x5A1D3C40, 0x7E2B, 0x4F11, {0x8C, 0x6A, 0x21, 0x9F, 0x0B, 0x3D, 0x44, 0x17}};
  FilterModule module{std::string(bin) + "/XPSTESTF.DLL", clsid};
  std::string in = WritePackage("chain-in.xps", TwoPagePackage());
  struct Row { const char16_t* mode; size_t filters; bool ok; int shutdowns; };
  // The mode reaches the test filter as the printer name. Each row chains the same module several
  // times and gives the number of shutdown requests expected over the whole chain.
  const Row rows[] = {
      {u"pass", 1, true, 0},
      {u"rewrite", 3, true, 0},
      {u"shutdown", 2, false, 1},
      {u"fail", 2, false, 0},
  };
  for (const auto& r : rows) {
    RunOptions options;
    options.input = in;
    // Each mode has its own output name, so the check for a missing file cannot be misled by the
    // output of another row.
    options.output = testing::ScratchFolder() + "/chain-" + win::Utf16ToUtf8(r.mode) + ".xps";
    options.printerName = r.mode;
    options.filters.assign(r.filters, module);
    RunResult result = RunPipeline(options);
    EXPECT_EQ(result.ok, r.ok) << win::Utf16ToUtf8(r.mode) << (result.errors.empty() ? "" : result.errors[0]);
    ASSERT_EQ(result.filters.size(), r.filters);
    int shutdowns = 0;
    for (const auto& f : result.filters) {
      // Holds for failing chains too: every filter must report its finish exactly once, or the
      // pipeline could wait for it or count it twice.
      EXPECT_EQ(f.filterFinished, 1) << win::Utf16ToUtf8(r.mode);
      shutdowns += static_cast<int>(f.shutdownRequests.size());
    }
    EXPECT_EQ(shutdowns, r.shutdowns);
    if (r.ok) {  // the pages arrive unchanged
      EXPECT_EQ(result.pages, 2u);
      EXPECT_EQ(ReadItem(options.output, "Documents/1/Pages/1.fpage"), testing::kPage1);
    } else {
      EXPECT_FALSE(result.errors.empty());
      EXPECT_FALSE(std::ifstream(options.output));  // nothing written, nothing left behind
    }
  }
  // A failing filter is reported with the part it last took and, when it failed on markup the
  // XML reader refused, where and why.
  auto broken = TwoPagePackage();
  for (auto& i : broken)
    if (i.first == "Documents/1/Pages/2.fpage") i.second = "<FixedPage>\n<Path></FixedPage>";
  RunOptions parse;
  parse.input = WritePackage("chain-broken.xps", broken);
  parse.output = testing::ScratchFolder() + "/chain-broken-out.xps";
  parse.printerName = u"parse";
  parse.filters.assign(1, module);
  RunResult refused = RunPipeline(parse);
  ASSERT_FALSE(refused.ok);
  ASSERT_FALSE(refused.errors.empty());
  // The code is E_FAIL, returned by the filter. The message adds the last part taken, since the
  // code alone would not tell which page was at fault.
  EXPECT_NE(refused.errors[0].find("failed with 0x80004005 on '/Documents/1/Pages/2.fpage' (the last part it took)"),
            std::string::npos)
      << refused.errors[0];
  EXPECT_NE(refused.errors[0].find("the XML reader said: line 2, column"), std::string::npos) << refused.errors[0];

  RunOptions missing;
  missing.input = in;
  missing.output = testing::ScratchFolder() + "/x.xps";
  // The input is the good package from above, so the module that cannot be loaded is the one
  // reason for the run to fail.
  missing.filters.push_back({std::string(bin) + "/NOSUCH.DLL", clsid});
  EXPECT_FALSE(RunPipeline(missing).ok);
}

}  // namespace
}  // namespace xpspipe
