// Every module the build makes exports exactly the names of its exports file: the dynamic symbol
// table (as readelf shows it) is compared with the list. The build writes the list of modules and
// their exports files to vldr-modules.txt beside the bin folder.
#include <gtest/gtest.h>

#include <random>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::set<std::string> ListedExports(const fs::path& exportsFile) {
  std::set<std::string> names;
  std::ifstream in(exportsFile);
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string name;
    if (words >> name) names.insert(name);
  }
  return names;
}

// Defined global and weak symbols of the module's dynamic symbol table.
std::set<std::string> DynamicExports(const fs::path& module, const fs::path& scratch) {
  std::string command = "readelf --dyn-syms -W '" + module.string() + "' > '" + scratch.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::set<std::string> names;
  std::ifstream in(scratch);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream cols(line);
    std::vector<std::string> c;
    for (std::string w; cols >> w;) c.push_back(w);
    if (c.size() < 8 || c[0].back() != ':') continue;
    const std::string& bind = c[4];
    const std::string& ndx = c[6];
    if (ndx == "UND" || (bind != "GLOBAL" && bind != "WEAK")) continue;
    names.insert(c[7].substr(0, c[7].find('@')));
  }
  return names;
}

TEST(Exports, EveryModuleExportsExactlyItsList) {
  const char* bin = std::getenv("VLDR_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  const fs::path manifest = fs::path(bin).parent_path() / "vldr-modules.txt";
  std::ifstream in(manifest);
  ASSERT_TRUE(in) << manifest;
  const fs::path scratch = fs::temp_directory_path() / ("vldr-exports-" + std::to_string(std::random_device{}()) + ".txt");
  int modules = 0;
  std::string line;
  while (std::getline(in, line)) {
    size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const fs::path module = line.substr(0, tab), exportsFile = line.substr(tab + 1);
    SCOPED_TRACE(module.filename().string());
    ASSERT_TRUE(fs::exists(module));
    EXPECT_EQ(DynamicExports(module, scratch), ListedExports(exportsFile));
    ++modules;
  }
  fs::remove(scratch);
  EXPECT_GE(modules, 3) << "VLDRPROC.DLL, VLDRMODS.DLL and VLDRMODR.DLL at least";
}

}  // namespace
