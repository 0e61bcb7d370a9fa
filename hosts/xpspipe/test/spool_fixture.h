// The layer's spooler around a pipeline run, for tests of what a filter's failure does to the
// job: the queue the pipeline hands its printer handle for, a job spooled on it as a given user,
// and the jobs the queue still holds afterwards (a deleted job is gone from the list).
#pragma once

#include <plat/security_testing.h>
#include <win/error.h>
#include <win/spooler.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace xpspipe::testing {

// Adds the queue "xpspipe" (the printer name of RunOptions); false when the spooler refuses.
inline bool AddPipelineQueue() {
  PRINTER_INFO_2W info{};
  info.pPrinterName = const_cast<LPWSTR>(u"xpspipe");
  info.pDriverName = const_cast<LPWSTR>(u"TX-63Series");
  info.pPortName = const_cast<LPWSTR>(u"IP_127.0.0.1");
  HANDLE queue = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (!queue) return false;
  ClosePrinter(queue);
  return true;
}

// Starts a document on the queue "xpspipe" as the process's user, or as the user of otherUid,
// and spools a few bytes; the job's id.
inline DWORD SpoolJob(std::optional<uint32_t> otherUid = std::nullopt) {
  HANDLE queue = nullptr;
  EXPECT_TRUE(OpenPrinterW(u"xpspipe", &queue, nullptr));
  std::optional<plat::testing::ScopedImpersonation> other;
  if (otherUid) other.emplace(*otherUid);
  DOC_INFO_1W doc{const_cast<LPWSTR>(u"job.xps"), nullptr, nullptr};
  DWORD id = StartDocPrinterW(queue, 1, reinterpret_cast<LPBYTE>(&doc));
  EXPECT_NE(id, 0u) << GetLastError();
  DWORD written = 0;
  EXPECT_TRUE(WritePrinter(queue, const_cast<char*>("PK"), 2, &written));
  EXPECT_TRUE(EndDocPrinter(queue));
  ClosePrinter(queue);
  return id;
}

// The ids of the jobs of the queue "xpspipe".
inline std::vector<DWORD> QueueJobs() {
  HANDLE queue = nullptr;
  EXPECT_TRUE(OpenPrinterW(u"xpspipe", &queue, nullptr));
  DWORD needed = 0, returned = 0;
  std::vector<BYTE> buf;
  if (!EnumJobsW(queue, 0, 100, 1, nullptr, 0, &needed, &returned)) {
    buf.resize(needed);
    EXPECT_TRUE(EnumJobsW(queue, 0, 100, 1, buf.data(), needed, &needed, &returned));
  }
  std::vector<DWORD> ids;
  for (DWORD i = 0; i < returned; ++i) ids.push_back(reinterpret_cast<JOB_INFO_1W*>(buf.data())[i].JobId);
  ClosePrinter(queue);
  return ids;
}

}  // namespace xpspipe::testing
