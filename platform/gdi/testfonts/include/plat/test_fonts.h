// Tests' side of the test-font set: the path of a fixture file, and the outside tools the
// tests compare against (fontTools, hb-shape), run with their output captured. A tool that fails
// or is missing fails the test with the Debian package that provides it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace plat::testfonts {

// A file of the set (VLDR_TEST_FONT_CONFIG is compiled in by vldr_use_test_fonts).
inline std::string File(const std::string& name) {
  std::string conf = VLDR_TEST_FONT_CONFIG;
  return conf.substr(0, conf.rfind('/')) + "/files/" + name;
}

// Runs a command and answers what it printed (standard error included).
inline std::string RunTool(const std::string& command, const char* package) {
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) {
    ADD_FAILURE() << "cannot run " << command << " (Debian package " << package << ")";
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (pclose(p) != 0) ADD_FAILURE() << command << " failed (Debian package " << package << "): " << out;
  return out;
}

// Runs a python script with fontTools' TTFont and TTCollection imported. The script must not
// contain single quotes.
inline std::string FontTools(const std::string& script) {
  return RunTool("/usr/bin/python3 -c 'from fontTools.ttLib import TTFont, TTCollection\n" + script + "'",
                 "python3-fonttools");
}

}  // namespace plat::testfonts
