// One call of a stand-in entry point: its number since the library was loaded, the scenario and
// script it answers from, and its log line ("LIBRARY call ENTRY n=N ..."). A scenario that cannot
// be read makes the call fail: the reason goes to the log and to stderr.
#pragma once

#include "call_log.h"
#include "call_script.h"
#include "record_writer.h"
#include "scenario.h"

#include <cstdint>
#include <optional>
#include <string>

namespace printer {

class StandInCall {
 public:
  StandInCall(const char* library, const char* entry);
  StandInCall(const StandInCall&) = delete;
  StandInCall& operator=(const StandInCall&) = delete;

  bool ok() const { return scenario_.has_value(); }
  // The scenario the call answers from, or null when it could not be read.
  const Scenario* scenario() const { return scenario_ ? &*scenario_ : nullptr; }
  uint32_t n() const { return n_; }
  const CallScript& script() const { return script_; }
  LogLine& log() { return line_; }
  // The result the script gives, else `fallback`.
  int32_t Result(int32_t fallback) const { return script_.result.value_or(fallback); }
  // Logs the error and makes the call fail.
  void Fail(const std::string& error);
  // "FILE:LINE" of a row of the scenario, for errors the stand-in finds itself.
  std::string Where(const Row& row) const { return scenario_ ? scenario_->Where(row) : std::string(); }

  // The section of a record, or null (also when the scenario could not be read).
  const Section* SectionOf(const RecordLayout& layout) const;
  // The first row of a fixed record's section laid into `out` (layout.size bytes, zeroed here);
  // false when the section is missing or empty (the device does not answer) or the row does not
  // fit.
  bool FillFixed(const RecordLayout& layout, void* out);
  bool FillRecord(const RecordLayout& layout, const Row& row, uint8_t* out);

  // Writes the log line, then pauses or ends the process as the script says; returns `result`.
  int32_t Finish(int32_t result);

 private:
  const char* library_;
  uint32_t n_;
  LogLine line_;
  std::optional<Scenario> scenario_;
  CallScript script_;
};

// How often an entry point was called since the library was loaded.
uint32_t CallCount(const char* entry);

}  // namespace printer
