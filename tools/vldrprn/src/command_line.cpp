// Splitting a command's arguments.
#include "command_line.h"

#include <win/text.h>

#include <algorithm>

namespace vldrprn {

bool SplitCommandLine(const std::vector<std::string>& args, const std::vector<std::string>& allowed,
                      CommandLine* out, std::string* why) {
  // Names become UTF-16 for the spooler and the registry; bytes that are not UTF-8 would all
  // become U+FFFD there, so that two different names would reach the same queue or value.
  auto text = [&](const std::string& word) {
    if (win::IsValidUtf8(word)) return true;
    *why = "\"" + win::Utf16ToUtf8(win::Utf8ToUtf16(word)) + "\" is not valid UTF-8 text";
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
      if (!text(a)) return false;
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
    // A file's path is the file system's own bytes and may be in any encoding.
    if (name != "file" && !text(args[i + 1])) return false;
    if (!out->options.emplace(name, args[++i]).second) {
      *why = "option " + a + " given twice";
      return false;
    }
  }
  return true;
}

}  // namespace vldrprn
