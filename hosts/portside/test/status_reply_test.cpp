// The port side's reading of status jobs and its reply plans from scenarios.
#include "status_reply.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(PortSide, ReadsTheStatusRequestOfAJob) {
  struct Case {
    std::string job;
    bool status;
    std::string path;
  } cases[] = {
      {"\x1B%-12345X@PJL \r\n@PJL INFO ZQOPTSTATUS\r\n@PJL COMMENT = \"/t/dat1.tmp\"\r\n\x1B%-12345X", true, "/t/dat1.tmp"},
      {"@PJL INFO ZQOPTSTATUS\n@PJL COMMENT = \"a b\"\n", true, "a b"},
      {"@PJL COMMENT = \"/t/x\"\r\n", false, "/t/x"},
      {"@PJL INFO ZQOPTSTATUS\r\n@PJL COMMENT = \"unterminated\r\n", true, ""},
      {"plain text of a document", false, ""},
  };
  for (const auto& c : cases) {
    const portside::StatusRequest r = portside::ParseStatusJob(c.job);
    EXPECT_EQ(r.optionStatus, c.status) << c.job;
    EXPECT_EQ(r.replyPath, c.path) << c.job;
  }
}

TEST(PortSide, PlansTheReplyFromTheScenario) {
  const std::string file = std::filesystem::temp_directory_path() / ("portside-" + std::to_string(getpid()) + ".printer");
  struct Case {
    std::string scenario;
    bool ok;
    std::string written;
    portside::ReplyWhen when;
    unsigned at;
  } cases[] = {
      {"[usb.status]\nrow key=MODEL value=TX-63\nrow key=RAMSIZE value=640\n", true,
       "[PrinterStatus]\r\nMODEL=TX-63\r\nRAMSIZE=640\r\n", portside::ReplyWhen::kNow, 0},
      {"[usb.status]\nrow key=MODEL value=TX-63\n[usb.reply]\nrow when=held at=2500 cut=20\n", true,
       "[PrinterStatus]\r\nMOD", portside::ReplyWhen::kHeld, 2500},
      {"[usb.reply]\nrow when=late at=0x10 raw=\"x=y\"\n", true, "x=y", portside::ReplyWhen::kLate, 16},
      {"[usb.reply]\nrow when=never\n", true, "[PrinterStatus]\r\n", portside::ReplyWhen::kNever, 0},
      {"[usb.reply]\nrow when=sometimes\n", false, "", portside::ReplyWhen::kNow, 0},
      {"[usb.status]\nrow key=MODEL\n", false, "", portside::ReplyWhen::kNow, 0},
      {"[usb.status]\nrow key=\"A=B\" value=1\n", false, "", portside::ReplyWhen::kNow, 0},
      {"[usb.status]\nrow key=K value=\"two\\nlines\"\n", false, "", portside::ReplyWhen::kNow, 0},
      {"[usb.status\n", false, "", portside::ReplyWhen::kNow, 0},
  };
  for (const auto& c : cases) {
    std::ofstream(file) << c.scenario;
    std::string error;
    auto plan = portside::PlanReply(file, &error);
    ASSERT_EQ(plan.has_value(), c.ok) << c.scenario << error;
    if (!plan) {
      EXPECT_NE(error.find(".printer:"), std::string::npos) << error;  // file and line named
      continue;
    }
    EXPECT_EQ(portside::WrittenText(*plan), c.written) << c.scenario;
    EXPECT_EQ(plan->when, c.when);
    EXPECT_EQ(plan->at, c.at);
  }
  std::filesystem::remove(file);
}

}  // namespace
