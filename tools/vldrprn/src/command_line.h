// The words of one command: positional arguments and --name value options, checked against what
// the command takes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vldrprn {

struct CommandLine {
  std::vector<std::string> words;
  std::map<std::string, std::string> options;

  std::optional<std::string> Option(const std::string& name) const {
    auto it = options.find(name);
    return it == options.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
};

// Splits the arguments; false (with the reason) for an option without a value, an option the
// command does not take, or the same option twice.
bool SplitCommandLine(const std::vector<std::string>& args, const std::vector<std::string>& allowed,
                      CommandLine* out, std::string* why);

}  // namespace vldrprn
