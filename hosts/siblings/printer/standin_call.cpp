// Calls of the stand-ins: counted per entry point, answered from the scenario read afresh.
#include "standin_call.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace printer {
namespace {

std::mutex g_countsMutex;
std::map<std::string, uint32_t> g_calls;

uint32_t NextCall(const char* entry) {
  std::lock_guard<std::mutex> hold(g_countsMutex);
  return ++g_calls[entry];
}

}  // namespace

StandInCall::StandInCall(const char* library, const char* entry)
    : library_(library), n_(NextCall(entry)), line_(library, std::string("call ") + entry) {
  line_.Add("n", n_);
  std::string error;
  scenario_ = CurrentScenario(&error);
  if (scenario_ && !ScriptFor(*scenario_, entry, n_, &script_, &error)) scenario_.reset();
  if (!scenario_) Fail(error);
}

void StandInCall::Fail(const std::string& error) {
  std::fprintf(stderr, "%s: %s\n", library_, error.c_str());
  line_.AddText("error", error.c_str(), error.size());
  scenario_.reset();
}

const Section* StandInCall::SectionOf(const RecordLayout& layout) const {
  return scenario_ ? scenario_->Find(layout.section) : nullptr;
}

bool StandInCall::FillFixed(const RecordLayout& layout, void* out) {
  if (!out) return false;
  std::memset(out, 0, layout.size);
  const Section* section = SectionOf(layout);
  if (!section || section->rows.empty()) return false;
  return FillRecord(layout, section->rows[0], static_cast<uint8_t*>(out));
}

bool StandInCall::FillRecord(const RecordLayout& layout, const Row& row, uint8_t* out) {
  std::string error;
  if (WriteRecord(layout, *scenario_, row, out, &error)) return true;
  Fail(error);
  return false;
}

int32_t StandInCall::Finish(int32_t result) {
  line_.Add("result", result);
  if (script_.exitCode) line_.Add("exit", *script_.exitCode);
  line_.Write();
  RunDelayAndExit(script_);
  return result;
}

uint32_t CallCount(const char* entry) {
  std::lock_guard<std::mutex> hold(g_countsMutex);
  auto it = g_calls.find(entry ? entry : "");
  return it == g_calls.end() ? 0 : it->second;
}

}  // namespace printer
