// The layout filter's part loop through the pipeline stand-in with the host's knobs: a clean
// 2in1 job, a shutdown from the control thread midway, failures injected into the parts the
// filter writes and a page that arrives before the sequence, each taking the error path;
// FilterFinished once in every row.
#include "job.h"
#include "package_fixture.h"

#include "xpspipe/pipeline.h"

#include "filter/filter_clsids.h"

#include <plat/testing.h>
#include <win/error.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace xpslayout {
namespace {

constexpr char kServicePack1[] = "6.0.6001/1";

// The test filter module REORDER.DLL.
VLDR_DEFINE_GUID(kReorderFilter, 0x3E6D1A97, 0x0B5C, 0x4C28, 0x9A, 0x47, 0x81, 0xF2, 0xD6, 0xE3, 0xB5, 0xA0);

std::string BinFile(const char* file) {
  const char* bin = std::getenv("VLDR_BIN_DIR");
  return std::string(bin ? bin : ".") + "/" + file;
}

std::string SampleTicket(const char* name) {
  std::ifstream in(std::string(VLDR_TEST_SOURCE_DIR) + "/samples/tickets/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Row {
  const char* what;
  size_t shutdownAfterParts = 0;
  xpspipe::FaultPoint point = xpspipe::FaultPoint::Write;
  unsigned nth = 0;  // the n-th call at the point fails with E_ACCESSDENIED
  bool pageFirst = false;  // a filter before the layout filter sends the first page ahead of the sequence
  HRESULT startResult;
  bool shutdownRequested;
  bool ok;
};

TEST(LayoutPipeline, ErrorPathsEndTheJobOnce) {
  plat::testing::ScopedSetting winver("WINVER", kServicePack1);
  xpspipe::testing::Items items = xpspipe::testing::TwoPagePackage();
  for (auto& [name, bytes] : items)
    if (name == "Metadata/Job_PT.xml") bytes = SampleTicket("layout-2up.xml");
  const std::string input = xpspipe::testing::WritePackage("layout-2up.xps", items);
  const Row rows[] = {
      {.what = "a clean 2in1 job", .startResult = S_OK, .shutdownRequested = false, .ok = true},
      {.what = "ShutdownOperation midway", .shutdownAfterParts = 3, .startResult = S_OK, .shutdownRequested = false,
       .ok = true},
      {.what = "the sheet part cannot be made", .point = xpspipe::FaultPoint::CreatePart, .nth = 2,
       .startResult = E_ACCESSDENIED, .shutdownRequested = true, .ok = false},
      {.what = "a write into the sheet fails", .point = xpspipe::FaultPoint::Write, .nth = 3,
       .startResult = E_ACCESSDENIED, .shutdownRequested = true, .ok = false},
      {.what = "a page before the sequence", .pageFirst = true, .startResult = E_FAIL, .shutdownRequested = true,
       .ok = false},
  };
  for (const Row& row : rows) {
    xpspipe::RunOptions options;
    options.input = input;
    options.output = xpspipe::testing::ScratchFolder() + "/layout-out.xps";
    if (row.pageFirst) options.filters.push_back({BinFile("REORDER.DLL"), kReorderFilter});
    options.filters.push_back({BinFile("VLDRXLAY.DLL"), xpsfw::CLSID_LayoutXpsFilter});
    options.shutdownAfterParts = row.shutdownAfterParts;
    if (row.nth) options.prepare = [&](xpspipe::Job& job) { job.Faults().Arm(row.point, row.nth, E_ACCESSDENIED); };
    xpspipe::RunResult result = xpspipe::RunPipeline(options);
    ASSERT_EQ(result.filters.size(), row.pageFirst ? 2u : 1u) << row.what;
    const auto& outcome = result.filters.back();
    EXPECT_EQ(outcome.startResult, row.startResult) << row.what;
    EXPECT_EQ(outcome.filterFinished, 1) << row.what;
    EXPECT_EQ(!outcome.shutdownRequests.empty(), row.shutdownRequested) << row.what;
    if (row.shutdownRequested && !outcome.shutdownRequests.empty()) {
      EXPECT_EQ(outcome.shutdownRequests[0], row.startResult) << row.what;
    }
    EXPECT_EQ(result.ok, row.ok) << row.what;
    if (row.ok && !row.shutdownAfterParts) {
      // Both pages on one sheet.
      const std::string fdoc = xpspipe::testing::ReadItem(options.output, "Documents/1/FixedDocument.fdoc");
      size_t count = 0;
      for (size_t at = fdoc.find("<PageContent"); at != std::string::npos; at = fdoc.find("<PageContent", at + 1)) ++count;
      EXPECT_EQ(count, 1u) << fdoc;
    }
  }
}

}  // namespace
}  // namespace xpslayout
