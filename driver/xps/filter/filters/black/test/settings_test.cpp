// The print-with-black settings read from job tickets.
#include "print_with_black_settings.h"

#include "ticket/test/ticket_writer.h"

#include <gtest/gtest.h>

namespace xpsblack {
namespace {

using xpsfw::testing::LoadDom;
using xpsfw::testing::TicketWriter;

// Builds job tickets with the print-with-black feature and compares what
// PrintWithBlackTicketReader makes of them. The target is a sub-feature nested in the on/off
// feature, so a null option leaves out both, and a null target leaves out just the inner one.
std::string Ticket(const char* option, const char* target) {
  auto w = TicketWriter::Usual();
  std::string sub = target ? w.Feature("zqdm:JobZQdmPrintWithBlackTargetForFilter", w.Option(std::string("zqdm:") + target)) : "";
  std::string body = option ? w.Feature("zqdm:JobZQdmPrintWithBlackForFilter", w.Option(std::string("zqdm:") + option) + sub) : "";
  return w.Ticket(body);
}

// Option names are matched by exact case: "on" counts as off, yet its target is still read.
TEST(PrintWithBlackSettings, FromTicket) {
  xpsfw::testing::ComScope com;
  struct {
    const char* option;
    const char* target;
    LONG enabled, target_;
  } cases[] = {
      {"ON", "Text", 1, kTargetText},
      {"ON", "TextAndGraphics", 1, kTargetTextAndGraphics},
      {"ON", "All", 1, kTargetAll},
      {"OFF", "Text", 0, kTargetText},
      {"on", "Text", 0, kTargetText},
      {"ON", "text", 0, kTargetAll},        // unknown target: off, target kept
      {"ON", nullptr, 0, kTargetAll},       // target missing: off
      {nullptr, nullptr, 0, kTargetAll},    // feature missing: off
  };
  for (const auto& c : cases) {
    auto dom = LoadDom(Ticket(c.option, c.target));
    ASSERT_TRUE(dom);
    PrintWithBlackTicketReader reader(dom.Get());
    // Starts enabled with kTargetAll, so a row expecting 0 shows that the reader switched the
    // setting off, and the row with the unknown target shows that the old target stayed.
    PrintWithBlackSettings settings{1, kTargetAll};
    EXPECT_EQ(reader.GetPrintWithBlackSettings(&settings), S_OK);
    EXPECT_EQ(settings.enabled, c.enabled) << (c.option ? c.option : "-") << "/" << (c.target ? c.target : "-");
    EXPECT_EQ(settings.target, c.target_) << (c.option ? c.option : "-") << "/" << (c.target ? c.target : "-");
  }
  auto dom = LoadDom(Ticket("ON", "Text"));
  PrintWithBlackTicketReader reader(dom.Get());
  EXPECT_EQ(reader.GetPrintWithBlackSettings(nullptr), E_POINTER);
}

}  // namespace
}  // namespace xpsblack
