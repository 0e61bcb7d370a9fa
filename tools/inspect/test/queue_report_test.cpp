// The inspector's queue report as the main job runs it: a queue made with vldrprn in a scratch
// state folder, the report as JSON read back by python3's own parser, the capability lists
// agreeing with their counts and the merge of the command line's public DEVMODE.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path BinDir() { return fs::path(std::getenv("VLDR_BIN_DIR") ? std::getenv("VLDR_BIN_DIR") : "."); }

class QueueReport : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("vldrinspect-queue-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_);
    ASSERT_EQ(0, Run("'" + (BinDir() / "vldrprn").string() + "' queue add TX-63 --driver TX-63Series --port IP_192.0.2.10"));
  }
  void TearDown() override { fs::remove_all(root_); }
  int Run(const std::string& command) {
    const std::string full = "VLDR_ROOT='" + root_.string() + "' " + command + " > '" + (root_ / "out.txt").string() + "' 2>&1";
    const int status = std::system(full.c_str());
    std::stringstream s;
    s << std::ifstream(root_ / "out.txt").rdbuf();
    output_ = s.str();
    return status;
  }
  std::string Inspector() { return "'" + (BinDir() / "vldrinspect").string() + "' '" + BinDir().string() + "'"; }
  fs::path root_;
  std::string output_;
};

TEST_F(QueueReport, JsonReadByAnOutsideParser) {
  ASSERT_EQ(0, Run(Inspector() + " --paper A3 --orientation landscape --duplex long --json")) << output_;
  std::ofstream(root_ / "r.json") << output_;
  const std::string check =
      "python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); c=d[\"capabilities\"]; "
      "assert len(c[\"papers\"]) == c[\"DC_MEDIAREADY\"] > 0; assert len(c[\"resolutions\"]) > 0; "
      "assert d[\"after merge\"][\"paper code\"] == 8 and d[\"after merge\"][\"orientation\"] == 2; "
      "assert d[\"after merge\"][\"public dmDuplex\"] == 2; print(\"ok\")' '" + (root_ / "r.json").string() + "'";
  EXPECT_EQ(0, Run(check)) << output_;
}

TEST_F(QueueReport, TextReportAndBadRequests) {
  ASSERT_EQ(0, Run(Inspector() + " --queue TX-63")) << output_;
  EXPECT_NE(std::string::npos, output_.find("  papers:"));
  EXPECT_NE(std::string::npos, output_.find("default DEVMODE:"));
  EXPECT_NE(0, Run(Inspector() + " --queue TX-63 --paper NoSuchPaper"));
  EXPECT_NE(std::string::npos, output_.find("offers no paper"));
  EXPECT_NE(0, Run(Inspector() + " --queue NoSuchQueue"));
  EXPECT_NE(std::string::npos, output_.find("cannot be opened"));
  EXPECT_EQ(2 << 8, Run(Inspector() + " --duplex"));
}

}  // namespace
