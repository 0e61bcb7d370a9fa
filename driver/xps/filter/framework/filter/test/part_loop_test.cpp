// The part loop through the pipeline stand-in: the error policy, row by row, with the host's
// fault injection and knobs; FilterFinished once in every row.
#include "filter/windows_version.h"
#include "job.h"
#include "package_fixture.h"
#include "spool_fixture.h"

#include "xpspipe/pipeline.h"

#include <plat/registry_testing.h>
#include <plat/security_testing.h>
#include <plat/testing.h>
#include <win/com.h>
#include <win/error.h>
#include <win/spooler.h>

#include "filter_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using xpspipe::RunOptions;
using xpspipe::RunResult;

constexpr HRESULT kCancelled = static_cast<HRESULT>(0x8007003Fu);
constexpr HRESULT kNotFound = static_cast<HRESULT>(0x80070490u);
constexpr const char kNoServicePack[] = "6.0.6000/0";
constexpr const char kServicePack1[] = "6.0.6001/1";

VLDR_DEFINE_GUID(CLSID_PassFilter, 0x6F1E2D3C, 0x4B5A, 0x4978, 0x86, 0x95, 0xA4, 0xB3, 0xC2, 0xD1, 0xE0, 0xF9);

std::string BinFile(const char* file) {
  const char* bin = std::getenv("VLDR_BIN_DIR");
  return std::string(bin ? bin : ".") + "/" + file;
}

RunOptions PassOptions(const std::string& input) {
  RunOptions options;
  options.input = input;
  options.output = xpspipe::testing::ScratchFolder() + "/out.xps";
  options.filters.push_back({BinFile("PASS.DLL"), CLSID_PassFilter});
  return options;
}

TEST(WindowsVersion, DeletionNeedsVersionSixWithoutServicePack) {
  struct Case {
    const char* winver;
    bool want;
  } cases[] = {
      {"5.1.2600/3", false}, {"5.2.3790/0", false}, {kNoServicePack, true},
      {kServicePack1, false}, {"6.1.7600/0", true}, {"6.1.7601/1", false}, {"10.0.19041/0", true},
  };
  for (const auto& c : cases) {
    plat::testing::ScopedSetting winver("WINVER", c.winver);
    EXPECT_EQ(xpsfw::IsNt6OrLaterWithoutServicePack(), c.want) << c.winver;
  }
}

// Who started the job the pipeline runs (none: no job in the queue).
enum class JobOwner { None, TheUser, AnotherUser };
constexpr uint32_t kAnotherUid = 4242;

struct PolicyRow {
  const char* what;
  const char* winver;
  // The knobs of the row.
  bool initialiseMultithreaded = false;
  bool withoutUserTicket = false;
  bool neighboursWithoutInterfaces = false;
  unsigned failTicketRead = 0;  // n-th ticket read fails with ticketFailure
  HRESULT ticketFailure = S_OK;
  size_t shutdownAfterParts = 0;
  bool withQueue = false;  // the job's queue exists, so the pipeline hands over its printer handle
  const char* jobTicket = nullptr;  // replaces the sequence's ticket part
  JobOwner job = JobOwner::None;    // a job started on the queue through the spooler
  // What the filter does.
  HRESULT startResult;
  std::vector<HRESULT> shutdownRequests;
  // Input parts the filter took: the package holds the XPS document, the sequence, the document
  // and two pages.
  size_t partsTaken;
  bool jobKept = false;  // the job is still in the queue afterwards
};

// Spools a job on the queue as its owner.
DWORD SpoolJob(JobOwner owner) {
  return xpspipe::testing::SpoolJob(owner == JobOwner::AnotherUser ? std::optional<uint32_t>(kAnotherUid) : std::nullopt);
}

using xpspipe::testing::QueueJobs;

class ErrorPolicy : public ::testing::TestWithParam<PolicyRow> {};

TEST_P(ErrorPolicy, Row) {
  const PolicyRow& row = GetParam();
  plat::testing::ScopedSetting winver("WINVER", row.winver);
  plat::testing::ScopedTempRoot root;
  if (row.withQueue) {
    ASSERT_TRUE(xpspipe::testing::AddPipelineQueue());
  }
  xpspipe::testing::Items items = xpspipe::testing::TwoPagePackage();
  for (auto& [name, bytes] : items)
    if (row.jobTicket && name == "Metadata/Job_PT.xml") bytes = row.jobTicket;
  std::string input = xpspipe::testing::WritePackage("policy.xps", items);
  RunOptions options = PassOptions(input);
  if (row.job != JobOwner::None) {
    options.jobId = SpoolJob(row.job);
    ASSERT_EQ(QueueJobs(), std::vector<DWORD>{options.jobId});
  }
  options.withoutUserTicket = row.withoutUserTicket;
  options.neighboursWithoutInterfaces = row.neighboursWithoutInterfaces;
  options.shutdownAfterParts = row.shutdownAfterParts;
  if (row.initialiseMultithreaded)
    options.beforeStart = [](size_t) { CoInitializeEx(nullptr, COINIT_MULTITHREADED); };
  if (row.failTicketRead)
    options.prepare = [&](xpspipe::Job& job) {
      job.Faults().Arm(xpspipe::FaultPoint::TicketRead, row.failTicketRead, row.ticketFailure);
    };
  RunResult result = xpspipe::RunPipeline(options);
  ASSERT_EQ(result.filters.size(), 1u);
  const auto& outcome = result.filters[0];
  EXPECT_EQ(outcome.startResult, row.startResult);
  EXPECT_EQ(outcome.shutdownRequests, row.shutdownRequests);
  EXPECT_EQ(outcome.filterFinished, 1);
  EXPECT_EQ(result.inputParts, 5u);
  EXPECT_EQ(result.inputPartsTaken, row.partsTaken);
  if (row.job != JobOwner::None) {
    EXPECT_EQ(QueueJobs(), row.jobKept ? std::vector<DWORD>{options.jobId} : std::vector<DWORD>{});
  }
}

// Without the queue, the host hands the filter no printer handle, so a deletion ends in a
// shutdown request with that error.
const PolicyRow kRows[] = {
    {.what = "a clean run", .winver = kNoServicePack, .startResult = S_OK, .shutdownRequests = {},
     .partsTaken = 5},
    {.what = "CoInitializeEx fails", .winver = kNoServicePack, .initialiseMultithreaded = true,
     .startResult = RPC_E_CHANGED_MODE, .shutdownRequests = {}, .partsTaken = 0},
    {.what = "neighbours without interfaces, 6.0 with a service pack", .winver = kServicePack1,
     .neighboursWithoutInterfaces = true, .startResult = E_FAIL, .shutdownRequests = {E_FAIL},
     .partsTaken = 0},
    {.what = "neighbours without interfaces, 6.0 without a service pack (deletion fails)",
     .winver = kNoServicePack, .neighboursWithoutInterfaces = true, .startResult = E_FAIL,
     .shutdownRequests = {kNotFound}, .partsTaken = 0},
    {.what = "no user ticket", .winver = kNoServicePack, .withoutUserTicket = true, .startResult = kNotFound,
     .shutdownRequests = {}, .partsTaken = 0},
    {.what = "a hook cancelled: every part drained", .winver = kNoServicePack, .failTicketRead = 2,
     .ticketFailure = kCancelled, .startResult = kCancelled, .shutdownRequests = {kCancelled},
     .partsTaken = 5},
    {.what = "a hook fails, 6.0 with a service pack", .winver = kServicePack1, .failTicketRead = 2,
     .ticketFailure = E_FAIL, .startResult = E_FAIL, .shutdownRequests = {E_FAIL}, .partsTaken = 3},
    {.what = "a hook fails, 6.0 without a service pack (deletion fails)", .winver = kNoServicePack,
     .failTicketRead = 2, .ticketFailure = E_FAIL, .startResult = kNotFound, .shutdownRequests = {kNotFound},
     .partsTaken = 3},
    {.what = "a sequence ticket that does not parse", .winver = kServicePack1,
     .jobTicket = "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\">",
     .startResult = E_FAIL, .shutdownRequests = {E_FAIL}, .partsTaken = 2},
    // The queue's handle and the user's token at hand: the deletion runs as the user. The
    // spooler deletes the user's own job (a deleted job is S_FALSE, no shutdown) and refuses
    // another user's (the refusal shuts the job down and is the loop's result).
    {.what = "a hook fails, 6.0 without a service pack, the user's job deleted", .winver = kNoServicePack,
     .failTicketRead = 2, .ticketFailure = E_FAIL, .withQueue = true, .job = JobOwner::TheUser,
     .startResult = S_FALSE, .shutdownRequests = {}, .partsTaken = 3, .jobKept = false},
    {.what = "a hook fails, 6.0 without a service pack, the deletion refused", .winver = kNoServicePack,
     .failTicketRead = 2, .ticketFailure = E_FAIL, .withQueue = true, .job = JobOwner::AnotherUser,
     .startResult = HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED),
     .shutdownRequests = {HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)}, .partsTaken = 3, .jobKept = true},
    {.what = "ShutdownOperation from the control thread mid-loop", .winver = kNoServicePack,
     .shutdownAfterParts = 2, .startResult = S_OK, .shutdownRequests = {}, .partsTaken = 3},
};

INSTANTIATE_TEST_SUITE_P(PartLoop, ErrorPolicy, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<PolicyRow>& info) { return xpsfw::testing::RowName(info.param.what); });

}  // namespace
