// Appending call-log lines: the file is opened for each line in append mode, so that lines of
// several processes and of a library loaded again stay whole and in order.
#include "call_log.h"

#include <plat/settings.h>

#include <cstdio>
#include <mutex>

namespace printer {
namespace {
std::mutex g_logMutex;
}

// The library and event become the first two words of the line, unquoted; ReadCallLog splits them
// at a space or "=", so neither may contain one.
LogLine::LogLine(std::string_view library, std::string_view event) {
  text_.append(library).append(" ").append(event);
}

LogLine& LogLine::Add(std::string_view name, std::string_view value) {
  text_.append(" ").append(name).append("=").append(value);
  return *this;
}

LogLine& LogLine::Add(std::string_view name, int64_t value) { return Add(name, std::to_string(value)); }

// A null text is logged as an empty quoted string, and a field with no NUL stops at `width`.
// Quotes, backslashes and bytes outside printable ASCII are escaped, so the value can't end its
// quotes or its line early; ReadCallLog undoes this.
LogLine& LogLine::AddText(std::string_view name, const char* text, size_t width) {
  std::string value = "\"";
  for (size_t i = 0; text && i < width && text[i]; ++i) {
    // Through a signed char, byte 0xE9 would go negative and count as a control character;
    // unsigned, it is written as \xE9.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') value.push_back('\\');
    if (c < 0x20 || c >= 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      value += hex;
    } else {
      value.push_back(static_cast<char>(c));
    }
  }
  value.push_back('"');
  return Add(name, value);
}

// The setting is read at every call. The mutex orders this process's threads, and a file that
// can't be opened drops the line silently.
void LogLine::Write() {
  std::optional<std::string> path = plat::Setting("SIBLING_LOG");
  if (!path || path->empty()) return;
  std::lock_guard<std::mutex> hold(g_logMutex);
  if (FILE* f = std::fopen(path->c_str(), "a")) {
    std::fprintf(f, "%s\n", text_.c_str());
    std::fclose(f);
  }
}

}  // namespace printer

namespace printer {

// With duplicate names the first pair wins. The pointer refers into `values`, so it lasts only
// while that vector is unchanged.
const std::string* LoggedEvent::Find(std::string_view name) const {
  for (const auto& [n, v] : values) {
    if (n == name) return &v;
  }
  return nullptr;
}

// A file that can't be opened gives an empty list, just as an empty log does.
std::vector<LoggedEvent> ReadCallLog(const std::string& path) {
  std::vector<LoggedEvent> events;
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return events;
  char buffer[8192];
  while (std::fgets(buffer, sizeof buffer, f)) {
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    LoggedEvent e;
    size_t at = 0;
    // Stops on the space or "=" without consuming it; the caller steps over it.
    auto word = [&]() {
      size_t start = at;
      while (at < line.size() && line[at] != ' ' && line[at] != '=') ++at;
      return line.substr(start, at - start);
    };
    e.library = word();
    ++at;
    e.event = word();
    while (at < line.size()) {
      ++at;
      std::string name = word();
      if (at >= line.size() || line[at] != '=') {
        // Only a bare word ahead of the pairs becomes the entry: "call BdcGetDevNameEx2 n=1" gives
        // entry BdcGetDevNameEx2, then the pair n=1.
        if (e.values.empty() && e.entry.empty()) e.entry = name;
        continue;
      }
      ++at;
      std::string value;
      if (at < line.size() && line[at] == '"') {
        ++at;
        while (at < line.size() && line[at] != '"') {
          if (line[at] == '\\' && at + 1 < line.size()) {
            ++at;
            if (line[at] == 'x' && at + 2 < line.size()) {
              value.push_back(static_cast<char>(std::stoi(line.substr(at + 1, 2), nullptr, 16)));
              // Skips the x and both hex digits; other escaped characters are taken literally
              // below.
              at += 3;
              continue;
            }
          }
          value.push_back(line[at++]);
        }
        ++at;
      } else {
        size_t start = at;
        while (at < line.size() && line[at] != ' ') ++at;
        value = line.substr(start, at - start);
      }
      e.values.emplace_back(std::move(name), std::move(value));
    }
    events.push_back(std::move(e));
  }
  std::fclose(f);
  return events;
}

}  // namespace printer
