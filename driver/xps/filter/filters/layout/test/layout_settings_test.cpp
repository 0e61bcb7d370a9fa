// LayoutSettings read from ticket snippets: each feature's options, its absent and unknown forms,
// the clean-up rules, refused papers, the job-level steps and what a later sparse ticket keeps.
#include "layout_settings_reader.h"

#include "layout_ticket_fixture.h"

#include <plat/com_testing.h>

#include <gtest/gtest.h>

#include <functional>

namespace xpslayout {
namespace {

using testing::LayoutTicket;
using xpsfw::testing::ComScope;
using xpsfw::testing::LoadDom;

// HRESULT_FROM_WIN32 sets the failure bit, so this is a failing HRESULT. Cases that expect it ask
// for exactly this code, not just any failure.
constexpr HRESULT kNotFound = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);

// A snippet that does not parse gives E_UNEXPECTED, which no case expects, so a malformed ticket
// shows up as a wrong result instead of a null DOM reaching ReadSettings. The state belongs to the
// caller: passing the same one again lays a second ticket over what the first one set.
HRESULT Read(const std::string& xml, LayoutReadState* state) {
  auto dom = LoadDom(xml);
  if (!dom) return E_UNEXPECTED;
  return ReadSettings(dom.Get(), state);
}

// One ticket snippet with the outcome it must have. The body holds only what the case adds,
// because papers and orientation come from the base that RunCases puts in front of it.
struct Case {
  const char* label;
  std::string body;  // added to the base body
  HRESULT result;    // kAnySuccess for S_OK or S_FALSE
  // May be null, as in the cases that expect a failure and make no claim about the state left
  // behind.
  std::function<void(const LayoutReadState&)> check;
};
// A marker, not a code that a read has to return. It is positive and differs from both S_OK (0)
// and S_FALSE (1), so it cannot be mistaken for an exact expectation, and RunCases tests for it
// before comparing.
constexpr HRESULT kAnySuccess = 0x7fffffff;

// Runs each case as base plus body in a ticket of its own. The expectations are non-fatal, so one
// failing case does not hide those after it, and the trace label tells which one failed.
void RunCases(const std::vector<Case>& cases, const std::string& base) {
  LayoutTicket t;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new state for each case: nothing a former ticket set can leak in, so "stays" in these
    // tables means that the initial value stays.
    LayoutReadState state;
    HRESULT hr = Read(t.Ticket(base + c.body), &state);
    if (c.result == kAnySuccess) EXPECT_TRUE(hr == S_OK || hr == S_FALSE) << std::hex << hr;
    else EXPECT_EQ(hr, c.result) << std::hex << hr;
    // The check also runs after a wrong result, so a failure reports the fields as well as the
    // code.
    if (c.check) c.check(state);
  }
}

TEST(LayoutSettingsReader, FeatureTable) {
  ComScope com;
  LayoutTicket t;
  const std::string nin1 = "PageZQdmNin1";
  // The type and whatever is passed as more are nested inside the N-in-1 feature, side by side, so
  // sub-features such as order, border and poster line belong in more.
  auto nup = [&](const std::string& type, const std::string& more = "") {
    return t.Opt(nin1, "ON", t.Opt("PageZQdmNin1Type", type) + more);
  };
  std::vector<Case> cases = {
      {"no layout feature", "", kAnySuccess,
       [](const LayoutReadState& s) {
         EXPECT_EQ(s.current.nup.enabled, 0);
         EXPECT_EQ(s.current.duplexType, kSimplex);
         EXPECT_EQ(s.current.inputTray.index, 0);
         EXPECT_EQ(s.current.outputTray, 0);
         EXPECT_EQ(s.current.mediaType, 0);
         EXPECT_EQ(s.current.bindShift.enabled, 0);
         EXPECT_EQ(s.current.imageShift.enabled, 0);
         // The ticket says "psk:ISOA4". The prefix is split off the device name and kept as the
         // name kind: psk gives 1 here, and zq gives 3 in the input tray case below.
         EXPECT_TRUE(s.current.paper.output.deviceName.Equals(u"ISOA4"));
         EXPECT_EQ(s.current.paper.output.nameKind, 1);
       }},
      {"4in1 with order and line border",
       nup("4in1", t.Opt("PageZQdmNin1OrderType", "UpperRight_Columns") +
                       t.Opt("PageZQdmNin1Border", "ON", t.Opt("PageZQdmNin1BorderType", "Line"))),
       kAnySuccess,
       [](const LayoutReadState& s) {
         // The border is two values, a switch and a line type, and both must come through. The
         // page count follows from the type alone: 4in1 gives 4.
         const NupSettings& n = s.current.nup;
         EXPECT_EQ(n.enabled, 1);
         EXPECT_EQ(n.type, kNup4in1);
         EXPECT_EQ(n.orderType, kOrderUpperRightColumns);
         EXPECT_EQ(n.border, 1);
         EXPECT_EQ(n.borderType, 1);
         EXPECT_EQ(n.PagesPerSheet(), 4);
       }},
      {"order absent reads UpperLeft_Rows", nup("9in1"), kAnySuccess,
       [](const LayoutReadState& s) { EXPECT_EQ(s.current.nup.orderType, kOrderUpperLeftRows); }},
      {"order unknown stays", nup("9in1", t.Opt("PageZQdmNin1OrderType", "Spiral")), kAnySuccess,
       [](const LayoutReadState& s) { EXPECT_EQ(s.current.nup.orderType, kOrderLeftToRight); }},
      {"type absent disables", t.Opt(nin1, "ON"), kAnySuccess,
       [](const LayoutReadState& s) { EXPECT_EQ(s.current.nup.enabled, 0); }},
      {"type unknown disables", nup("3in1"), kAnySuccess,
       [](const LayoutReadState& s) { EXPECT_EQ(s.current.nup.enabled, 0); }},
      {"poster margin line", nup("Poster33", t.Opt("PageZQdmNin1PosterMarginLine", "ON")), kAnySuccess,
       [](const LayoutReadState& s) {
         // The poster type is an N-in-1 type too, but its size is asked through PosterFactor:
         // Poster33 gives 3.
         EXPECT_TRUE(s.current.nup.IsPoster());
         EXPECT_EQ(s.current.nup.posterMarginLine, 1);
         EXPECT_EQ(s.current.nup.PosterFactor(), 3);
       }},
      {"nup booklet binding unknown disables", nup("Booklet", t.Opt("PageZQdmBookletBindingType", "Middle")),
       kAnySuccess, [](const LayoutReadState& s) { EXPECT_EQ(s.current.nup.enabled, 0); }},
      {"nup booklet folds into duplex",
       nup("Booklet", t.Opt("PageZQdmBookletBindingType", "Right") + t.Opt("PageZQdmBookletBorder", "ON")) +
           t.Opt("PageZQdmDuplexType", "Duplex"),
       kAnySuccess,
       [](const LayoutReadState& s) {
         // A booklet asked for through N-in-1 becomes a duplex type, and it wins over the ticket's
         // own "Duplex". N-in-1 is then switched off, while binding and border move to the booklet
         // fields and the filter binding follows the booklet's right side.
         EXPECT_EQ(s.current.duplexType, kBooklet);
         EXPECT_EQ(s.current.bookletBinding, kBookletRight);
         EXPECT_EQ(s.current.bookletBorder, 1);
         EXPECT_EQ(s.current.nup.enabled, 0);
         EXPECT_EQ(s.current.bindingForFilter.side, kSideRight);
       }},
      {"trays, media, rotation",
       t.Opt("PageZQdmOutputTray", "Bin13") + t.Opt("PageZQdmMediaType", "Prepunched") +
           t.Opt("PageZQdmRotate180", "ON") + t.Tray("PageZQdmInputTray", "PITRAY2", ""),
       kAnySuccess,
       [](const LayoutReadState& s) {
         // Output trays are kept as list indexes, not bin numbers. Bin13 gives 15 here and Bin3
         // gives 5 in the later table, so a change to the order of the list changes these values.
         EXPECT_EQ(s.current.outputTray, 15);
         EXPECT_EQ(s.current.mediaType, 14);
         EXPECT_EQ(s.current.rotate180, 1);
         // Input tray indexes come from a list as well: PITRAY2 gives 12, while TRAY1 to TRAY4
         // give 2 to 5 in the other tests.
         EXPECT_EQ(s.current.inputTray.index, 12);
       }},
      {"output tray and media outside the lists stay",
       t.Opt("PageZQdmOutputTray", "Bin14") + t.Opt("PageZQdmMediaType", "Vellum") + t.Opt("PageZQdmRotate180", "YES"),
       kAnySuccess,
       [](const LayoutReadState& s) {
         // Bin14 is one past the highest bin used above and is not in the list. None of the three
         // unknown options fails the read, and "YES" does not count as "ON" for the rotation.
         EXPECT_EQ(s.current.outputTray, 0);
         EXPECT_EQ(s.current.mediaType, 0);
         EXPECT_EQ(s.current.rotate180, 0);
       }},
      {"input tray outside the list with device name", t.Tray("PageZQdmInputTray", "LCT", "zq:LargeTray"), S_FALSE,
       [](const LayoutReadState& s) {
         // Index 0 together with a device name means a tray known only by its name. Without the
         // name there is nothing to select the tray by, and the next case expects the whole read
         // to fail.
         EXPECT_EQ(s.current.inputTray.index, 0);
         EXPECT_TRUE(s.current.inputTray.deviceName.Equals(u"LargeTray"));
         EXPECT_EQ(s.current.inputTray.nameKind, 3);
       }},
      {"input tray outside the list without device name", t.Tray("PageZQdmInputTray", "LCT", ""), kNotFound, nullptr},
      {"bindings by list index", t.Opt("PageZQdmBindingForFilter", "ShortedgeTop") + t.Opt("PageZQdmBinding", "LongedgeRight"),
       kAnySuccess,
       [](const LayoutReadState& s) {
         // One option text carries both the side and the edge kind. The two binding features are
         // read apart, so they can disagree, as top/short and right/long do here.
         EXPECT_EQ(s.current.bindingForFilter.side, kSideTop);
         EXPECT_EQ(s.current.bindingForFilter.edgeKind, kEdgeShort);
         EXPECT_EQ(s.current.binding.side, kSideRight);
         EXPECT_EQ(s.current.binding.edgeKind, kEdgeLong);
       }},
      {"scaling manual", t.OptRef("PageZQdmScaling", "Manual", 150), kAnySuccess,
       [](const LayoutReadState& s) {
         // Manual scaling needs its percentage. Without the Ref value, as in the next case, the
         // manual switch stays 0 and the read still succeeds.
         EXPECT_EQ(s.current.scalingManual, 1);
         EXPECT_EQ(s.current.scalingPercent, 150);
       }},
      {"scaling manual without value", t.Opt("PageZQdmScaling", "Manual"), kAnySuccess,
       [](const LayoutReadState& s) { EXPECT_EQ(s.current.scalingManual, 0); }},
  };
  RunCases(cases, t.Base());
}

TEST(LayoutSettingsReader, ShiftsAndCapabilities) {
  ComScope com;
  LayoutTicket t;
  // The filter binding is set to Left because a shift needs a known side: the automatic-binding
  // case below leaves it out and gets no shift. An empty same argument omits the switch
  // altogether, which differs from "OFF". The lengths are features beside the shift, not inside
  // it.
  auto bindShift = [&](const std::string& same, const std::string& lengths) {
    return t.Opt("PageZQdmBindingForFilter", "Left") +
           t.Opt("PageZQdmBindShift", "ON",
                 t.Opt("PageZQdmBindShiftMode", "Parallel") + (same.empty() ? "" : t.Opt("PageZQdmBindShiftLengthSame", same))) +
           lengths;
  };
  // Adds the first count lengths in the order of names, with the values 10, 20, 30 and 40. A count
  // of 2 therefore gives the two front lengths and leaves out both back ones.
  auto imageShift = [&](int count) {
    std::string body = t.Opt("PageZQdmImageShift", "ON");
    const char* names[] = {"FrontHorizontal", "FrontVertical", "BackHorizontal", "BackVertical"};
    for (int i = 0; i < count; ++i) body += t.Ref(std::string("PageZQdmImageShiftLength") + names[i], std::to_string(10 * (i + 1)));
    return body;
  };
  std::vector<Case> cases = {
      {"bind shift 2500 same length", bindShift("ON", t.Ref("PageZQdmBindShiftLengthFront", "2500")), kAnySuccess,
       [](const LayoutReadState& s) {
         // The length of 2500 is brought down to the upper limit of 1960. With the same-length
         // switch on, the back takes the front's limited value, though the ticket holds no back
         // length.
         const BindShiftSettings& b = s.current.bindShift;
         EXPECT_EQ(b.enabled, 1);
         EXPECT_EQ(b.mode, kBindShiftParallel);
         EXPECT_EQ(b.frontLength, 1960);
         EXPECT_EQ(b.backLength, 1960);
       }},
      {"bind shift -5 and back 30",
       bindShift("OFF", t.Ref("PageZQdmBindShiftLengthFront", "-5") + t.Ref("PageZQdmBindShiftLengthBack", "30")),
       kAnySuccess,
       [](const LayoutReadState& s) {
         // The lower limit is 0, so -5 becomes 0 without switching the shift off. With the switch
         // "OFF" the back length is read on its own, and 30 lies within the limits and passes
         // unchanged.
         EXPECT_EQ(s.current.bindShift.enabled, 1);
         EXPECT_EQ(s.current.bindShift.frontLength, 0);
         EXPECT_EQ(s.current.bindShift.backLength, 30);
       }},
      {"bind shift missing back length", bindShift("OFF", t.Ref("PageZQdmBindShiftLengthFront", "40")), kAnySuccess,
       [](const LayoutReadState& s) { EXPECT_EQ(s.current.bindShift.enabled, 0); }},
      {"bind shift missing same-length switch", bindShift("", t.Ref("PageZQdmBindShiftLengthFront", "40")), kAnySuccess,
       [](const LayoutReadState& s) { EXPECT_EQ(s.current.bindShift.enabled, 0); }},
      {"bind shift with automatic binding", t.Opt("PageZQdmBindShift", "ON", t.Opt("PageZQdmBindShiftLengthSame", "ON")) +
                                                 t.Ref("PageZQdmBindShiftLengthFront", "40"),
       kAnySuccess, [](const LayoutReadState& s) { EXPECT_EQ(s.current.bindShift.enabled, 0); }},
      {"image shift", imageShift(4), kAnySuccess,
       [](const LayoutReadState& s) {
         // All four lengths were found, so the shift is on. The back vertical length is the fourth
         // in the helper's list, hence 40.
         EXPECT_EQ(s.current.imageShift.enabled, 1);
         EXPECT_EQ(s.current.imageShift.backVertical, 40);
       }},
      {"image shift missing a length", imageShift(2), S_FALSE,
       [](const LayoutReadState& s) {
         // A missing length turns the shift off, but the lengths read before the gap stay in the
         // state. Code that uses them must look at enabled first.
         EXPECT_EQ(s.current.imageShift.enabled, 0);
         EXPECT_EQ(s.current.imageShift.frontVertical, 20);
       }},
      {"image shift done by the printer", imageShift(4) + t.Capability("ZQdmImageShiftPrint", "Printer"), S_FALSE,
       [](const LayoutReadState& s) { EXPECT_EQ(s.current.imageShift.enabled, 0); }},
      {"image shift capability of another text", imageShift(4) + t.Capability("ZQdmImageShiftPrint", "Driver"), S_OK,
       [](const LayoutReadState& s) { EXPECT_EQ(s.current.imageShift.enabled, 1); }},
  };
  RunCases(cases, t.Base());
}

TEST(LayoutSettingsReader, BookletsAndCovers) {
  ComScope com;
  LayoutTicket t;
  // Mode and tray are nested inside the cover feature and take its name as their prefix. The
  // device name is optional, since a listed tray is found by its option alone.
  auto cover = [&](const std::string& which, const std::string& mode, const std::string& tray, const std::string& device = "") {
    const std::string f = "JobZQdm" + which + "Cover";
    return t.Opt(f, "ON", t.Opt(f + "Mode", mode) + t.Tray(f + "Tray", tray, device));
  };
  std::vector<Case> cases = {
      {"portrait booklet bound at the top binds left", t.Opt("PageZQdmDuplexType", "Booklet", t.Opt("PageZQdmBookletBindingType", "Top")),
       kAnySuccess,
       [](const LayoutReadState& s) {
         // A portrait booklet folds along its height, so Top is turned into Left. The filter
         // binding must be turned with it, or the two would name different edges.
         EXPECT_EQ(s.current.bookletBinding, kBookletLeft);
         EXPECT_EQ(s.current.bindingForFilter.side, kSideLeft);
       }},
      {"front cover only on a booklet: blank back cover on its tray",
       t.Opt("PageZQdmDuplexType", "Booklet") + cover("Front", "PrintSimplex", "TRAY1"), kAnySuccess,
       [](const LayoutReadState& s) {
         // The ticket asks for a front cover only. On a booklet the back cover is switched on as
         // well, blank and from the same tray: TRAY1 is index 2.
         EXPECT_EQ(s.current.backCover.enabled, 1);
         EXPECT_EQ(s.current.backCover.mode, kCoverBlank);
         EXPECT_EQ(s.current.backCover.trayIndex, 2);
       }},
      {"duplex cover on a simplex job is dropped", cover("Front", "PrintDuplex", "TRAY1"), kAnySuccess,
       [](const LayoutReadState& s) { EXPECT_EQ(s.current.frontCover.enabled, 0); }},
      {"cover tray outside the list", cover("Back", "Blank", "LCT"), kAnySuccess,
       [](const LayoutReadState& s) { EXPECT_EQ(s.current.backCover.enabled, 0); }},
      {"cover tray outside the list with device name", cover("Back", "Blank", "LCT", "zq:LCT"), kAnySuccess,
       [](const LayoutReadState& s) {
         // The device name stands in for the unlisted tray, so the cover stays on. Without it the
         // case above loses just the cover and the read succeeds, whereas an input tray in the
         // same position fails the read.
         EXPECT_EQ(s.current.backCover.enabled, 1);
         EXPECT_TRUE(s.current.backCover.deviceName.Equals(u"LCT"));
       }},
      {"front cover printed by the device", cover("Front", "PrintSimplex", "TRAY2") + t.Capability("ZQdmFeatureFCoverPrint", "Printer"),
       kAnySuccess, [](const LayoutReadState& s) { EXPECT_EQ(s.current.frontCover.enabled, 0); }},
      {"front cover without capability", cover("Front", "PrintSimplex", "TRAY2"), kAnySuccess,
       [](const LayoutReadState& s) {
         // With no capability in the ticket the cover stays a task of the filter. Only the
         // "Printer" value in the case above takes it away.
         EXPECT_EQ(s.current.frontCover.enabled, 1);
         EXPECT_EQ(s.current.frontCover.trayIndex, 3);
       }},
      {"booklet done by the printer halves the output paper",
       t.Opt("PageZQdmDuplexType", "Booklet") + t.Capability("ZQdmFeatureBookletPrint", "Printer") +
           t.Paper("PageZQdmOutputHalfPaperSize", "A5", "psk:ISOA5", 14800, 21000, 3496, 4960, 3296, 4760),
       kAnySuccess,
       [](const LayoutReadState& s) {
         // When the printer makes the booklet, the pages go out as plain duplex on half-size
         // sheets, and the output paper is replaced by the one from the half-paper feature.
         EXPECT_EQ(s.halfSizeOutput, 1);
         EXPECT_EQ(s.current.duplexType, kDuplex);
         EXPECT_TRUE(s.current.paper.output.paperName.Equals(u"A5"));
       }},
      {"BookletNoreduction without PaperSizeTwice",
       t.Opt("PageZQdmDuplexType", "BookletNoreduction") +
           t.Paper("PageZQdmOutputHalfPaperSize", "A5", "psk:ISOA5", 14800, 21000, 3496, 4960, 3296, 4760),
       kAnySuccess,
       [](const LayoutReadState& s) {
         // This type gives half-size duplex output without any capability in the ticket. The width
         // is the half paper's 14800, not the 21000 of the base, and the next case shows that the
         // read fails if that paper is missing.
         EXPECT_EQ(s.halfSizeOutput, 1);
         EXPECT_EQ(s.current.duplexType, kDuplex);
         EXPECT_EQ(s.current.paper.output.width, 14800);
       }},
      {"half paper missing fails the read", t.Opt("PageZQdmDuplexType", "BookletNoreduction"), kNotFound, nullptr},
      {"combination 4Repeat", t.Opt("JobZQdmCombination", "ON") + t.Opt("JobZQdmCombinationType", "4Repeat") +
                                  t.Paper("PageZQdmOutputQuarterPaperSize", "A6", "psk:ISOA6", 10500, 14800, 2480, 3496, 2280, 3296),
       kAnySuccess,
       [](const LayoutReadState& s) {
         // 4Repeat takes the quarter paper. The counter object exists even though it is not armed,
         // so callers test IsArmed and not just the pointer; the 2In1 type is the one seen to arm
         // it.
         EXPECT_EQ(s.quarterSizeOutput, 1);
         EXPECT_EQ(s.combinationEnabled, 1);
         EXPECT_FALSE(s.combinationCounter->IsArmed());
         EXPECT_TRUE(s.current.paper.output.paperName.Equals(u"A6"));
       }},
  };
  RunCases(cases, t.Base());
}

// Papers from the ticket's signed integers that cannot be laid out are refused.
TEST(LayoutSettingsReader, RefusedPapers) {
  ComScope com;
  LayoutTicket t;
  // A valid input paper, kept apart from the orientation. Base() cannot be used here because it
  // already brings a good output paper, which would stand beside the one under test.
  const std::string in = t.Paper("PageZQdmPaperSize", "A4");
  const std::string orientation = t.Orientation();
  // Margin and printable size are checked together against the sheet. The usual 100 + 4760 = 4860
  // dots fit into 4960, but a margin of 300 gives 5060 and is refused. Tab paper is the one
  // exception to the rule that an output paper needs a device name.
  struct {
    const char* label;
    std::string papers;
    HRESULT result;
  } cases[] = {
      {"zero printable width", in + t.Paper("PageZQdmOutputPaperSize", "A4", "psk:ISOA4", 21000, 29700, 4960, 7015, 0), kNotFound},
      {"negative size", in + t.Paper("PageZQdmOutputPaperSize", "A4", "psk:ISOA4", -21000), kNotFound},
      {"negative margin", in + t.Paper("PageZQdmOutputPaperSize", "A4", "psk:ISOA4", 21000, 29700, 4960, 7015, 4760, 6815, -1), kNotFound},
      {"margin beyond the sheet", in + t.Paper("PageZQdmOutputPaperSize", "A4", "psk:ISOA4", 21000, 29700, 4960, 7015, 4760, 6815, 300), kNotFound},
      {"input paper of zero height", t.Paper("PageZQdmPaperSize", "A4", "", 21000, 0) + t.Paper("PageZQdmOutputPaperSize", "A4"), kNotFound},
      {"output without device name", in + t.Paper("PageZQdmOutputPaperSize", "A4", ""), kNotFound},
      {"tab paper without device name", in + t.Paper("PageZQdmOutputPaperSize", "FBA4TAB", ""), S_FALSE},
      {"no output paper", in, kNotFound},
  };
  for (const auto& c : cases) {
    LayoutReadState state;
    HRESULT hr = Read(t.Ticket(c.papers + orientation), &state);
    // S_OK is folded into S_FALSE, so the accepted tab paper passes with either success code while
    // the failures are still compared exactly.
    EXPECT_EQ(hr == S_OK ? S_FALSE : hr, c.result) << c.label;
  }
  LayoutReadState state;
  // Both papers are good here, which leaves the absent orientation as the only reason for the
  // failure.
  EXPECT_EQ(Read(t.Ticket(in + t.Paper("PageZQdmOutputPaperSize", "A4")), &state), kNotFound) << "no orientation";
}

TEST(LayoutSettingsReader, SparsePageTicketKeepsJobFields) {
  ComScope com;
  LayoutTicket t;
  LayoutReadState state;
  // The first ticket sets page-level and job-level fields alike, so that the second can show which
  // of them are read again.
  std::string job = t.Base() + t.Opt("PageZQdmNin1", "ON", t.Opt("PageZQdmNin1Type", "2in1") + t.Opt("PageZQdmNin1OrderType", "TopToBottom")) +
                    t.Opt("PageZQdmDuplexType", "Duplex") + t.Opt("PageZQdmMediaType", "Gloss") +
                    t.Opt("JobZQdmFrontCover", "ON", t.Opt("JobZQdmFrontCoverMode", "PrintSimplex") + t.Tray("JobZQdmFrontCoverTray", "TRAY3", "")) +
                    t.Opt("JobZQdmChapter", "ON") + t.RefText("JobZQdmChapterText", "1-3,5") +
                    t.Opt("PageZQdmAdhesiveBind", "OFF");
  ASSERT_TRUE(SUCCEEDED(Read(t.Ticket(job), &state)));
  EXPECT_EQ(state.pages.newSheetPages.Text(), "1-3,5");
  // The lock is set between the two reads. If it were set before the first, the job-level fields
  // would not be read at all; if it were left out, the page ticket's cover, chapter and adhesive
  // options would be read as well.
  state.jobSettingsLocked = 1;
  // A copy taken before the second read, because that read changes state.current in place.
  LayoutSettings jobSettings = state.current;

  // The page ticket names only a new media type and a chapter list; covers, chapters and
  // adhesive binding are job-level and no longer read.
  std::string page = t.Base() + t.Opt("PageZQdmMediaType", "Label") + t.Opt("JobZQdmFrontCover", "OFF") +
                     t.Opt("JobZQdmChapter", "ON") + t.RefText("JobZQdmChapterText", "7") +
                     t.Opt("PageZQdmAdhesiveBind", "ON");
  EXPECT_EQ(Read(t.Ticket(page), &state), S_FALSE);
  EXPECT_EQ(state.current.mediaType, 5);
  // Switching N-in-1 off does not clear its other fields: type and order still hold the job
  // ticket's values, so they mean something only while enabled is 1.
  EXPECT_EQ(state.current.nup.enabled, 0) << "N-in-1 absent reads as off";
  EXPECT_EQ(state.current.nup.type, kNup2in1);
  EXPECT_EQ(state.current.nup.orderType, kOrderTopToBottom) << "not read without N-in-1 type";
  EXPECT_EQ(state.current.duplexType, kSimplex) << "duplex type absent reads as Simplex";
  // The page ticket says "OFF" for this cover, yet the job's cover survives with TRAY3, index 4.
  EXPECT_EQ(state.current.frontCover.enabled, 1);
  EXPECT_EQ(state.current.frontCover.trayIndex, 4);
  EXPECT_EQ(state.current.adhesiveBind, 0);
  EXPECT_EQ(state.pages.newSheetPages.Text(), "1-3,5");
  // The saved copy still has 2in1 with top-to-bottom. With two pages on a sheet this order is
  // treated as left-to-right, while the stored orderType stays as it was read.
  EXPECT_EQ(jobSettings.nup.EffectiveOrder(), kOrderLeftToRight);
}

// An option outside its list keeps what the previous ticket set; an absent feature resets.
TEST(LayoutSettingsReader, UnknownKeepsAbsentResets) {
  ComScope com;
  LayoutTicket t;
  // An empty order keeps N-in-1 and its type and leaves out just the order. Dropping the whole
  // feature would not show the reset, since the order is not read without a type.
  auto nup = [&](const std::string& order) {
    return t.Opt("PageZQdmNin1", "ON", t.Opt("PageZQdmNin1Type", "4in1") + (order.empty() ? "" : t.Opt("PageZQdmNin1OrderType", order)));
  };
  struct {
    const char* feature;
    // Three bodies for the same feature, read in this sequence. "gloss" beside "Gloss" shows that
    // options are matched with their case.
    std::string known, unknown, absent;
    // Reduces each feature to one number so that a single loop can compare them all. The filter
    // binding packs two fields as side * 10 + edge kind: 42 is side 4 with kind 2, and its reset
    // value 2 is side 0 with kind 2.
    std::function<LONG(const LayoutSettings&)> field;
    // The value is expected after the known option and again after the unknown one; the reset is
    // expected once the feature is absent. A reset need not be 0: the N-in-1 order goes back to 4.
    LONG value, reset;
  } cases[] = {
      {"output tray", t.Opt("PageZQdmOutputTray", "Bin3"), t.Opt("PageZQdmOutputTray", "Bin0"), "",
       [](const LayoutSettings& s) { return s.outputTray; }, 5, 0},
      {"media type", t.Opt("PageZQdmMediaType", "Gloss"), t.Opt("PageZQdmMediaType", "gloss"), "",
       [](const LayoutSettings& s) { return s.mediaType; }, 10, 0},
      {"duplex type", t.Opt("PageZQdmDuplexType", "Duplex"), t.Opt("PageZQdmDuplexType", "Triplex"), "",
       [](const LayoutSettings& s) { return s.duplexType; }, 1, 0},
      {"binding", t.Opt("PageZQdmBinding", "Right"), t.Opt("PageZQdmBinding", "Middle"), "",
       [](const LayoutSettings& s) { return s.binding.side; }, 2, 0},
      {"filter binding", t.Opt("PageZQdmBindingForFilter", "ShortedgeBottom"), t.Opt("PageZQdmBindingForFilter", "Middle"), "",
       [](const LayoutSettings& s) { return s.bindingForFilter.side * 10 + s.bindingForFilter.edgeKind; }, 42, 2},
      {"N-in-1 order", nup("UpperRight_Rows"), nup("Diagonal"), nup(""),
       [](const LayoutSettings& s) { return s.nup.orderType; }, 6, 4},
      {"input tray", t.Tray("PageZQdmInputTray", "TRAY4", ""), t.Tray("PageZQdmInputTray", "LCT", "zq:LCT"), "",
       [](const LayoutSettings& s) { return s.inputTray.index; }, 5, 0},
  };
  for (const auto& c : cases) {
    // One state serves all three reads. The unknown option must follow the known one, since on a
    // new state a kept value and a reset one could look the same.
    LayoutReadState state;
    ASSERT_TRUE(SUCCEEDED(Read(t.Ticket(t.Base() + c.known), &state))) << c.feature;
    EXPECT_EQ(c.field(state.current), c.value) << c.feature;
    ASSERT_TRUE(SUCCEEDED(Read(t.Ticket(t.Base() + c.unknown), &state))) << c.feature;
    // An input tray outside the list with a device name is that device's tray, index 0.
    EXPECT_EQ(c.field(state.current), std::string(c.feature) == "input tray" ? 0 : c.value) << c.feature << " unknown";
    ASSERT_TRUE(SUCCEEDED(Read(t.Ticket(t.Base() + c.absent), &state))) << c.feature;
    EXPECT_EQ(c.field(state.current), c.reset) << c.feature << " absent";
  }
}

TEST(LayoutSettingsReader, LandscapeBookletBindsAtTheTop) {
  ComScope com;
  LayoutTicket t;
  // Papers only, because Base() would add a Portrait orientation of its own.
  const std::string papers = t.Paper("PageZQdmPaperSize", "A4") + t.Paper("PageZQdmOutputPaperSize", "A4");
  LayoutReadState state;
  ASSERT_TRUE(SUCCEEDED(Read(t.Ticket(papers + t.Orientation("Landscape") +
                                      t.Opt("PageZQdmDuplexType", "Booklet", t.Opt("PageZQdmBookletBindingType", "Left"))),
                             &state)));
  EXPECT_EQ(state.current.orientation, kLandscape);
  // The counterpart of the portrait case: on a landscape sheet Left is turned into Top, and the
  // filter binding goes with it.
  EXPECT_EQ(state.current.bookletBinding, kBookletTop);
  EXPECT_EQ(state.current.bindingForFilter.side, kSideTop);
  // The device makes booklets itself: the sheets are half-size and printed two-sided.
  LayoutReadState device;
  ASSERT_TRUE(SUCCEEDED(Read(t.Ticket(papers + t.Orientation("Landscape") + t.Capability("ZQdmFeatureBookletPrint", "Printer") +
                                      t.Opt("PageZQdmDuplexType", "Booklet", t.Opt("PageZQdmBookletBindingType", "Left")) +
                                      t.Paper("PageZQdmOutputHalfPaperSize", "A5", "psk:ISOA5", 14800, 21000, 3496, 4960, 3296, 4760)),
                             &device)));
  EXPECT_EQ(device.halfSizeOutput, 1);
  EXPECT_EQ(device.current.duplexType, kDuplex);
}

TEST(LayoutSettingsReader, ChapterAndPerPageLists) {
  ComScope com;
  LayoutTicket t;
  // The mode and an optional tab are nested in the element, while its page numbers are a separate
  // feature that shares the element's name prefix.
  auto element = [&](int n, const std::string& pages, const std::string& mode, const std::string& tab = "") {
    const std::string e = "JobZQdmPerPageSettingListElement" + std::to_string(n);
    return t.Opt(e, "ON", t.Opt(e + "Mode", mode) + tab) + t.RefText(e + "PageNumberText", pages);
  };
  // The page-number features end up inside the list feature here, whereas other tests put them
  // beside it at ticket level. Both places are read.
  auto perPage = [&](const std::string& elements) { return t.Opt("JobZQdmPerPageSetting", "ON", elements); };
  // The three expected page lists. A mode that needs its own sheets starts a new one at its first
  // page and at the page after its last: duplex on 2-3 gives "2,4". Blank marks just the page
  // after, so page 4 gives "5". For 1-4294967295 the result stops at 4294967295, because one more
  // would overflow 32 bits.
  struct {
    const char* label;
    std::string body;
    const char* newSheet;
    const char* simplex;
    const char* duplex;
  } cases[] = {
      {"chapter 1-3,5", t.Opt("JobZQdmChapter", "ON") + t.RefText("JobZQdmChapterText", "1-3,5"), "1-3,5", "", ""},
      {"chapter out of order", t.Opt("JobZQdmChapter", "ON") + t.RefText("JobZQdmChapterText", "3,1"), "", "", ""},
      {"chapter off", t.Opt("JobZQdmChapter", "OFF") + t.RefText("JobZQdmChapterText", "2"), "", "", ""},
      {"blank after page 4", perPage(element(1, "4", "Blank")), "5", "", ""},
      {"duplex pages 2-3", perPage(element(1, "2-3", "PrintDuplex")), "2,4", "", "2-3"},
      {"page 3 twice: the lower element wins", perPage(element(1, "3", "PrintSimplex") + element(2, "3", "PrintDuplex")),
       "3-4", "3", ""},
      {"element switched off is skipped",
       perPage(t.Opt("JobZQdmPerPageSettingListElement1", "OFF") + element(2, "6", "PrintDuplex")), "6-7", "", "6"},
      {"unknown mode drops the element", perPage(element(1, "2", "Fold") + element(2, "6", "Blank")), "7", "", ""},
      {"another element option ends the list unapplied",
       perPage(element(1, "2", "Blank") + t.Opt("JobZQdmPerPageSettingListElement2", "Maybe")), "", "", ""},
      {"single-page BlankFront beyond page 1 is pruned", perPage(element(1, "5", "BlankFront") + element(2, "1", "BlankFront")), "", "", ""},
      {"tab on more than one page is skipped",
       perPage(element(1, "2-3", "PrintSimplex", t.Opt("JobZQdmPerPageSettingListElement1Tab", "Index1"))), "", "", ""},
      {"list off", t.Opt("JobZQdmPerPageSetting", "OFF", element(1, "4", "Blank")), "", "", ""},
      {"range to the last page number", perPage(element(1, "1-4294967295", "Blank")), "2-4294967295", "", ""},
  };
  for (const auto& c : cases) {
    LayoutReadState state;
    // Faulty lists do not fail the read. They only leave entries out, as "3,1" does, which loses
    // the whole chapter list.
    EXPECT_TRUE(SUCCEEDED(Read(t.Ticket(t.Base() + c.body), &state))) << c.label;
    // Neighbouring pages are joined in the text, so new sheets at 3 and 4 read "3-4", while 2 and
    // 4 stay "2,4".
    EXPECT_EQ(state.pages.newSheetPages.Text(), c.newSheet) << c.label;
    EXPECT_EQ(state.pages.simplexPages.Text(), c.simplex) << c.label;
    EXPECT_EQ(state.pages.duplexPages.Text(), c.duplex) << c.label;
  }
}

TEST(LayoutSettingsReader, PerPageTabLines) {
  ComScope com;
  LayoutTicket t;
  const std::string e = "JobZQdmPerPageSettingListElement1";
  std::string body = t.Opt("JobZQdmPerPageSetting", "ON",
                           t.Opt(e, "ON", t.Opt(e + "Mode", "Print") + t.Opt(e + "Tab", "Index2"))) +
                     t.RefText(e + "PageNumberText", "2") + t.RefText(e + "TabText", "  one\ntwo\nthree\nfour \n");
  // The list is read directly through a PrintTicketReader, without ReadSettings, so that the
  // elements themselves can be examined.
  auto dom = LoadDom(t.Ticket(t.Base() + body));
  xpsfw::PrintTicketReader reader(dom.Get());
  PerPageSettingList list;
  ASSERT_EQ(list.Read(reader), S_OK);
  // Fatal, since the next line indexes the first element.
  ASSERT_EQ(list.elements.size(), 1u);
  const PerPageTab& tab = *list.elements[0]->tab;
  // Tab indexes count from 0, so Index2 is 1.
  EXPECT_EQ(tab.index, 1);
  // The text has four lines and only the first three are kept. The blanks in front of "one" are
  // trimmed as well.
  ASSERT_EQ(tab.lineCount, 3);
  EXPECT_TRUE(tab.lines[0].Equals(u"one"));
  EXPECT_TRUE(tab.lines[2].Equals(u"three"));
  // The ticket names neither a font size nor a colour, so these are the values used in their
  // absence.
  EXPECT_EQ(tab.fontSize, 12);
  EXPECT_TRUE(tab.color.Equals(u"#000000"));
}

TEST(LayoutSettings, QueriesAndComparisons) {
  NupSettings n;
  n.enabled = 1;
  n.type = kNup2in1;
  n.orderType = kOrderBottomToTop;
  // On a 2in1 sheet a vertical order maps to a horizontal one: bottom-to-top becomes
  // right-to-left. With 16in1 below, the same order is returned as it is.
  EXPECT_EQ(n.EffectiveOrder(), kOrderRightToLeft);
  EXPECT_TRUE(n.IsRotatedGrid());
  n.type = kNup16in1;
  EXPECT_EQ(n.EffectiveOrder(), kOrderBottomToTop);
  EXPECT_EQ(n.PagesPerSheet(), 16);
  EXPECT_FALSE(n.IsRotatedGrid());

  // Mirror swaps the side for the opposite one. Auto has no opposite and must come through
  // unchanged.
  BindingEdge e{kSideTop, kEdgeLong};
  e.Mirror();
  EXPECT_EQ(e.side, kSideBottom);
  e.side = kSideAuto;
  e.Mirror();
  EXPECT_EQ(e.side, kSideAuto);

  LayoutSettings a, b;
  a.nup = n;
  b.nup = n;
  b.nup.orderType = kOrderTopToBottom;
  // With 16in1 the two vertical orders place the pages differently, so the sheets differ. The same
  // kind of comparison under 2in1 follows further down.
  EXPECT_EQ(a.DiffersForSheet(b), 1);
  b.nup.orderType = kOrderBottomToTop;
  b.binding.side = kSideLeft;  // the filter bindings still agree
  EXPECT_EQ(a.DiffersForSheet(b), 0);
  b.duplexType = kDuplex;
  // Duplex is not a property of the media, so only the combined query reports it. It is set back
  // before the width changes, so that each difference is tested alone.
  EXPECT_EQ(a.DiffersInMedia(b), 0);
  EXPECT_EQ(a.DiffersInMediaOrDuplex(b), 1);
  b.duplexType = kSimplex;
  b.paper.output.width = 20000;
  EXPECT_EQ(a.DiffersInMedia(b), 1);

  // "2in1" top-to-bottom shares a sheet with left-to-right.
  b.paper.output.width = a.paper.output.width;
  // Under 2in1 the stored orders differ but their effective orders are equal, and the comparison
  // must go by the effective ones.
  a.nup.type = b.nup.type = kNup2in1;
  a.nup.orderType = kOrderTopToBottom;
  b.nup.orderType = kOrderLeftToRight;
  EXPECT_EQ(a.DiffersForSheet(b), 0);

  // A4 portrait pages two across a landscape A4 sheet with 10-unit margins.
  EXPECT_DOUBLE_EQ(FitScale({794, 1123}, {1123, 794}, {10, 5}, 2, 1), (794 - 20) / 1123.0);
}

TEST(LayoutSettingsReader, CombinationPairs) {
  ComScope com;
  LayoutTicket t;
  LayoutReadState state;
  ASSERT_TRUE(SUCCEEDED(Read(t.Ticket(t.Base() + t.Opt("JobZQdmCombination", "ON") + t.Opt("JobZQdmCombinationType", "2In1") +
                                      t.Paper("PageZQdmOutputHalfPaperSize", "A5", "psk:ISOA5", 14800, 21000, 3496, 4960, 3296, 4760)),
                             &state)));
  EXPECT_EQ(state.halfSizeOutput, 1);
  // Fatal, because the counter is dereferenced below. It checks the pointer before IsArmed.
  ASSERT_TRUE(state.combinationCounter && state.combinationCounter->IsArmed());
  std::string pairs;
  // CountPage returns true on the page that completes a pair, so pages 2, 4 and 6 give 1.
  for (int page = 1; page <= 6; ++page) pairs += state.combinationCounter->CountPage() ? '1' : '0';
  EXPECT_EQ(pairs, "010101");
  // Leaves a pair half filled. Reset must forget that page, or the next call would complete the
  // pair and return true.
  state.combinationCounter->CountPage();
  state.combinationCounter->Reset();
  EXPECT_FALSE(state.combinationCounter->CountPage());
  // An unknown type: both values taken as 0, the counter not armed.
  LayoutReadState other;
  // This ticket has no half paper. The read still succeeds, because an unknown type switches the
  // combination off and so asks for no smaller paper.
  ASSERT_TRUE(SUCCEEDED(Read(t.Ticket(t.Base() + t.Opt("JobZQdmCombination", "ON") + t.Opt("JobZQdmCombinationType", "3In1")), &other)));
  EXPECT_EQ(other.combinationEnabled, 0);
  EXPECT_FALSE(other.combinationCounter->IsArmed());
  EXPECT_EQ(other.halfSizeOutput, 0);
}

// Memory running short anywhere in a read ends it or falls back; nothing crashes or leaks, and a
// read that gets through unhindered gives the full result.
TEST(LayoutSettingsReader, AllocationFailures) {
  ComScope com;
  LayoutTicket t;
  const std::string e = "JobZQdmPerPageSettingListElement1";
  // Brings together features that store texts, page lists and list elements, so that a failed
  // allocation can strike in many different parts of the read.
  const std::string body = t.Base() + t.Opt("PageZQdmNin1", "ON", t.Opt("PageZQdmNin1Type", "4in1")) +
                           t.Opt("PageZQdmDuplexType", "Duplex") + t.Tray("PageZQdmInputTray", "LCT", "zq:LCT") +
                           t.Opt("JobZQdmFrontCover", "ON", t.Opt("JobZQdmFrontCoverMode", "PrintDuplex") +
                                                            t.Tray("JobZQdmFrontCoverTray", "TRAY3", "zq:T3")) +
                           t.Opt("JobZQdmChapter", "ON") + t.RefText("JobZQdmChapterText", "1-3,5") +
                           t.Opt("JobZQdmPerPageSetting", "ON", t.Opt(e, "ON", t.Opt(e + "Mode", "PrintDuplex"))) +
                           t.RefText(e + "PageNumberText", "7-9");
  // Parsed once, before any allocation is made to fail, so the failures hit the read and not the
  // building of the DOM.
  auto dom = LoadDom(t.Ticket(body));
  ASSERT_TRUE(dom);
  int passes = 0;
  // Moves the failing allocation one further each time. One success does not prove that n is past
  // the last allocation, since a read may fall back and still succeed. Thirty in a row end the
  // loop, and any failure starts the count again.
  for (unsigned n = 1; passes < 30; ++n) {
    // A bound for the loop, in case the reads never settle into success.
    ASSERT_LT(n, 20000u);
    LayoutReadState state;
    plat::testing::FailComAllocation(n);
    HRESULT hr = ReadSettings(dom.Get(), &state);
    // Switched off right after the read, so that the test's own later work is not hit.
    plat::testing::FailComAllocation(0);
    passes = SUCCEEDED(hr) ? passes + 1 : 0;
  }
  LayoutReadState state;
  ASSERT_TRUE(SUCCEEDED(ReadSettings(dom.Get(), &state)));
  // The chapters give 1-3 and 5. The duplex pages 7-9 add a new sheet at 7 and another at 10, the
  // page after them.
  EXPECT_EQ(state.pages.newSheetPages.Text(), "1-3,5,7,10");
  EXPECT_TRUE(state.current.inputTray.deviceName.Equals(u"LCT"));
}

// CopyFrom returns an HRESULT so that a text lost for want of memory can be reported. The rule
// tested is that a successful copy has both texts.
TEST(LayoutSettings, CopyReportsLostTexts) {
  LayoutSettings a;
  a.paper.output.paperName.Assign(u"A4");
  a.frontCover.deviceName.Assign(u"LCT");
  LayoutSettings b;
  int failures = 0;
  for (unsigned n = 1; n < 20; ++n) {
    plat::testing::FailComAllocation(n);
    HRESULT hr = b.CopyFrom(a);
    plat::testing::FailComAllocation(0);
    // A reported failure is a permitted outcome, and the contents of the target are not examined
    // after it.
    if (FAILED(hr)) {
      ++failures;
      continue;
    }
    EXPECT_TRUE(b.paper.output.paperName.Equals(u"A4")) << n;
    EXPECT_TRUE(b.frontCover.deviceName.Equals(u"LCT")) << n;
  }
  // Without at least one failure the loop would pass without having tested anything.
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace xpslayout
