// The lines the sibling stand-ins append to their call log (setting SIBLING_LOG) while a report
// runs: the log's size is taken when the report starts, and what follows is printed at its end.
#pragma once

#include <plat/settings.h>

#include <cstdio>
#include <fstream>
#include <string>

class CallLogTail {
 public:
  CallLogTail() : path_(plat::SettingOr("SIBLING_LOG", "")) {
    std::ifstream in(path_, std::ios::binary | std::ios::ate);
    start_ = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  }
  // Prints "call log (PATH):" and every line written since; nothing without a log.
  void Print() const {
    if (path_.empty()) return;
    std::ifstream in(path_, std::ios::binary);
    in.seekg(start_);
    std::printf("call log (%s):\n", path_.c_str());
    for (std::string line; std::getline(in, line);) std::printf("  %s\n", line.c_str());
  }

 private:
  std::string path_;
  std::streamoff start_ = 0;
};
