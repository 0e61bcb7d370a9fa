// The port side's reading of status jobs and its replies (status_reply.h).
#include "status_reply.h"

#include <scenario.h>

#include <optional>

namespace portside {
namespace {

constexpr std::string_view kUniversalExit = "\x1B%-12345X";
constexpr std::string_view kInfo = "@PJL INFO ZQOPTSTATUS";
constexpr std::string_view kComment = "@PJL COMMENT = \"";

struct WhenRow {
  std::string_view word;
  ReplyWhen when;
};
constexpr WhenRow kWhens[] = {
    {"now", ReplyWhen::kNow}, {"late", ReplyWhen::kLate}, {"held", ReplyWhen::kHeld}, {"never", ReplyWhen::kNever}};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

}  // namespace

StatusRequest ParseStatusJob(std::string_view job) {
  StatusRequest request;
  while (!job.empty()) {
    const size_t end = job.find('\n');
    std::string_view line = Trim(job.substr(0, end));
    job = end == std::string_view::npos ? std::string_view{} : job.substr(end + 1);
    while (line.substr(0, kUniversalExit.size()) == kUniversalExit) line.remove_prefix(kUniversalExit.size());
    if (line == kInfo) request.optionStatus = true;
    if (line.substr(0, kComment.size()) == kComment && line.size() > kComment.size() && line.back() == '"')
      request.replyPath = std::string(line.substr(kComment.size(), line.size() - kComment.size() - 1));
  }
  return request;
}

std::optional<ReplyPlan> PlanReply(const std::string& scenarioPath, std::string* error) {
  auto scenario = printer::Scenario::Load(scenarioPath, error);
  if (!scenario) return std::nullopt;
  ReplyPlan plan;
  plan.text = "[PrinterStatus]\r\n";
  if (const printer::Section* status = scenario->Find("usb.status")) {
    for (const printer::Row& row : status->rows) {
      const std::string* key = row.Find("key");
      const std::string* value = row.Find("value");
      if (!key || !value || key->empty() || key->find_first_of("=[]\r\n") != std::string::npos ||
          value->find_first_of("\r\n") != std::string::npos) {
        *error = scenario->Where(row) + ": [usb.status] rows are key=KEY value=VALUE on one line";
        return std::nullopt;
      }
      plan.text += *key + "=" + *value + "\r\n";
    }
  }
  if (const printer::Section* reply = scenario->Find("usb.reply"); reply && !reply->rows.empty()) {
    const printer::Row& row = reply->rows.front();
    if (const std::string* when = row.Find("when")) {
      bool known = false;
      for (const WhenRow& w : kWhens)
        if (*when == w.word) plan.when = w.when, known = true;
      if (!known) {
        *error = scenario->Where(row) + ": [usb.reply] when is now, late, held or never";
        return std::nullopt;
      }
    }
    if (const std::string* at = row.Find("at")) {
      auto n = printer::ParseNumber(*at);
      if (!n || *n < 0 || *n > 0x7FFFFFFF) {
        *error = scenario->Where(row) + ": [usb.reply] at is a time in ms";
        return std::nullopt;
      }
      plan.at = static_cast<unsigned>(*n);
    }
    if (const std::string* cut = row.Find("cut")) {
      auto n = printer::ParseNumber(*cut);
      if (!n || *n < 0) {
        *error = scenario->Where(row) + ": [usb.reply] cut is a byte count";
        return std::nullopt;
      }
      plan.cut = static_cast<size_t>(*n);
    }
    if (const std::string* raw = row.Find("raw")) plan.raw = *raw, plan.text = *raw;
    if (const std::string* pad = row.Find("pad")) {
      auto n = printer::ParseNumber(*pad);
      if (!n || *n < 0 || *n > (64 << 20)) {
        *error = scenario->Where(row) + ": [usb.reply] pad is a byte count up to 64 MiB";
        return std::nullopt;
      }
      plan.pad = static_cast<size_t>(*n);
      plan.text += ";" + std::string(plan.pad, '-') + "\r\n";
    }
  }
  return plan;
}

std::string WrittenText(const ReplyPlan& plan) {
  return plan.cut && *plan.cut < plan.text.size() ? plan.text.substr(0, *plan.cut) : plan.text;
}

}  // namespace portside
