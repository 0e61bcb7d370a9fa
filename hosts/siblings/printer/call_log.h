// The stand-ins' call log: one line per event (a load, an unload, a call with what it was given
// and what it answered, an overlap of two calls), appended to the file that the setting
// SIBLING_LOG names; without the setting nothing is written. Lines are whole even when threads
// and processes write at once.
//
//   VLDRBDCL call BdcGetDevNameEx2 n=1 result=0 reply.in=1 reply.out=4097 kind=2 req.w0=1 ...
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace printer {

// Builds one line: the library, the event, then name=value pairs.
class LogLine {
 public:
  LogLine(std::string_view library, std::string_view event);
  LogLine& Add(std::string_view name, std::string_view value);
  LogLine& Add(std::string_view name, int64_t value);
  // A text field of a record, up to its first NUL within `width` bytes, quoted.
  LogLine& AddText(std::string_view name, const char* text, size_t width);
  void Write();
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace printer

namespace printer {

// One line of the log read back (for tests and the inspector): library, event, the entry point
// named after a call event, and the name=value pairs with quoted texts unquoted.
struct LoggedEvent {
  std::string library;
  std::string event;
  std::string entry;
  std::vector<std::pair<std::string, std::string>> values;
  // The value of a pair, or null.
  const std::string* Find(std::string_view name) const;
};

std::vector<LoggedEvent> ReadCallLog(const std::string& path);

}  // namespace printer
