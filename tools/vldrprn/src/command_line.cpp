// Splitting a command's arguments.
#include "command_line.h"

#include <algorithm>

namespace vldrprn {

bool SplitCommandLine(const std::vector<std::string>& args, const std::vector<std::string>& allowed,
                      CommandLine* out, std::string* why) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
      out->words.push_back(a);
      continue;
    }
    const std::string name = a.substr(2);
    if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
      *why = "unknown option " + a;
      return false;
    }
    if (i + 1 >= args.size()) {
      *why = "option " + a + " needs a value";
      return false;
    }
    if (!out->options.emplace(name, args[++i]).second) {
      *why = "option " + a + " given twice";
      return false;
    }
  }
  return true;
}

}  // namespace vldrprn
