// What the port side of a USB printer answers to a status job: the job's request read from its
// PJL lines, and the reply (an INI file, section "PrinterStatus") made from the printer
// scenario's sections usb.status (the keys and values) and usb.reply (how the reply is given).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace portside {

struct StatusRequest {
  bool optionStatus = false;  // "@PJL INFO ZQOPTSTATUS"
  std::string replyPath;      // the quoted path of "@PJL COMMENT = "..."", empty without one
};
// Reads the job's lines (ended by CR LF or LF; the universal exit before "@PJL" is skipped).
StatusRequest ParseStatusJob(std::string_view job);

enum class ReplyWhen { kNow, kLate, kHeld, kNever };
struct ReplyPlan {
  ReplyWhen when = ReplyWhen::kNow;
  unsigned at = 0;                  // virtual time for kLate and kHeld, in ms
  std::optional<size_t> cut;        // write only this many bytes
  std::optional<std::string> raw;   // these bytes instead of the status section
  size_t pad = 0;                   // a comment line of this many bytes added at the end
  std::string text;                 // the reply as it will be written (before any cut)
};
// The plan and text from the scenario at `scenarioPath`; nullopt with `error` when the scenario
// cannot be read or its usb sections are not as described in docs/port-side.md.
std::optional<ReplyPlan> PlanReply(const std::string& scenarioPath, std::string* error);
// The bytes the plan writes: its text, cut when a cut is set.
std::string WrittenText(const ReplyPlan& plan);

}  // namespace portside
