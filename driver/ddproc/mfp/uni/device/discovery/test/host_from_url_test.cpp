// HostFromUrl against python3's urllib.parse (the host it names, percent escapes decoded), through
// the wininet.dll stand-in of the system folder and through the library's own reading alike.
#include "discovery/host_from_url.h"

#include <plat/testing.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const kUrls[] = {
    "http://10.1.2.3/ipp/print",        "http://[fe80::1]:80/wsd",     "https://[2001:db8::5]:8443/x",
    "http://user:pw@10.1.2.6/ipp",      "http://us%40er@host.example/", "http://%31%30.0.0.7/",
    "http://printer.example",           "http://10.1.2.3:631",          "http://a@b@10.0.0.8/x",
    "http://Printer.Example:80/ipp/%41",
};

// The host python3 reads from each URL (lower case, escapes decoded); fails the test without it.
std::vector<std::string> PythonHosts() {
  const std::string file = std::filesystem::temp_directory_path() / ("vldr-urls-" + std::to_string(getpid()));
  {
    std::ofstream out(file);
    for (const char* u : kUrls) out << u << "\n";
  }
  const std::string cmd = "python3 -c \"import sys, urllib.parse as p\nfor l in open(sys.argv[1]).read().split():\n"
                          "  print(p.unquote(p.urlsplit(l).hostname or ''))\" " + file;
  std::vector<std::string> hosts;
  if (FILE* pipe = popen(cmd.c_str(), "r")) {
    char line[512];
    while (fgets(line, sizeof line, pipe)) {
      std::string h(line);
      while (!h.empty() && (h.back() == '\n' || h.back() == '\r')) h.pop_back();
      hosts.push_back(h);
    }
    pclose(pipe);
  }
  std::filesystem::remove(file);
  return hosts;
}

std::string Lower(std::string s) {
  for (char& c : s) c = win::ToLowerAscii(c);
  return s;
}

TEST(HostFromUrl, AgreesWithPythonOnBothRoads) {
  const std::vector<std::string> expected = PythonHosts();
  ASSERT_EQ(expected.size(), std::size(kUrls)) << "python3 (Debian package python3) is needed";
  const std::string system = std::string(std::getenv("VLDR_BIN_DIR")) + "/system";
  const std::string empty = std::filesystem::temp_directory_path() / ("vldr-nosys-" + std::to_string(getpid()));
  std::filesystem::create_directories(empty);
  for (const std::string& folder : {system, empty}) {
    plat::testing::ScopedSetting sys("SYSTEM_DIR", folder);
    for (size_t i = 0; i < std::size(kUrls); ++i) {
      char16_t host[64] = {};
      ASSERT_TRUE(HostFromUrl(win::Widen(kUrls[i]).c_str(), host, 64)) << kUrls[i];
      EXPECT_EQ(Lower(win::Utf16ToUtf8(host)), expected[i]) << kUrls[i] << " via " << folder;
    }
    char16_t host[4];
    ASSERT_TRUE(HostFromUrl(u"http://printer.example/", host, 4));  // cut to size - 1
    EXPECT_EQ(std::u16string(host), u"pri");
    EXPECT_FALSE(HostFromUrl(u"no url here", host, 4));
    EXPECT_FALSE(HostFromUrl(u"http:///path", host, 4));
  }
  std::filesystem::remove_all(empty);
}

}  // namespace
