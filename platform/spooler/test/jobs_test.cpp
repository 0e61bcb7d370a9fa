// Print jobs: documents spooled into files, the jobs' records, deletion with its access rule, and
// job ids that two processes never share.
#include "spooler_fixture.h"

#include <plat/identity.h>
#include <plat/security_testing.h>
#include <plat/spool_files.h>
#include <win/security.h>
#include <win/sync.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using spool_test::Spooler;

constexpr uint32_t kOtherUid = 4242;

std::string Slurp(const std::string& path) {
  std::ostringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

struct JobView {
  DWORD id, status, position, pages;
  std::u16string queue, user, document, datatype;
};

class Jobs : public Spooler {
 protected:
  // Starts a document on the handle, writes the pieces, ends it; the job's id.
  static DWORD Print(HANDLE h, const char16_t* document, std::initializer_list<std::string> pages) {
    DOC_INFO_1W doc{const_cast<LPWSTR>(document), nullptr, nullptr};
    DWORD id = StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&doc));
    EXPECT_NE(id, 0u) << GetLastError();
    for (const std::string& page : pages) {
      EXPECT_TRUE(StartPagePrinter(h));
      DWORD written = 0;
      EXPECT_TRUE(WritePrinter(h, const_cast<char*>(page.data()), static_cast<DWORD>(page.size()), &written))
          << GetLastError();
      EXPECT_EQ(written, page.size());
      EXPECT_TRUE(EndPagePrinter(h));
    }
    EXPECT_TRUE(EndDocPrinter(h));
    return id;
  }
  // The queue's jobs through EnumJobsW, read the way callers do: size query, then the read.
  static std::vector<JobView> List(HANDLE h, DWORD first = 0, DWORD count = 100) {
    DWORD needed = 0, returned = 0;
    std::vector<BYTE> buf;
    if (!EnumJobsW(h, first, count, 1, nullptr, 0, &needed, &returned)) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
      buf.resize(needed);
      EXPECT_FALSE(EnumJobsW(h, first, count, 1, buf.data(), needed - 1, &needed, &returned));
      EXPECT_TRUE(EnumJobsW(h, first, count, 1, buf.data(), needed, &needed, &returned)) << GetLastError();
    }
    std::vector<JobView> out;
    auto* info = reinterpret_cast<JOB_INFO_1W*>(buf.data());
    for (DWORD i = 0; i < returned; ++i)
      out.push_back({info[i].JobId, info[i].Status, info[i].Position, info[i].TotalPages, info[i].pPrinterName,
                     info[i].pUserName, info[i].pDocument, info[i].pDatatype});
    return out;
  }
  static std::vector<DWORD> Ids(HANDLE h) {
    std::vector<DWORD> ids;
    for (const JobView& j : List(h)) ids.push_back(j.id);
    return ids;
  }
};

TEST_F(Jobs, ADocumentLandsInItsSpoolFileAndIsListed) {
  HANDLE h = Add(u"TX-63");
  ClosePrinter(Add(u"TX-41"));
  HANDLE user = Open(u"tx-63");  // the queue named in another case; the stored name is listed
  EXPECT_TRUE(List(user).empty());
  const DWORD first = Print(user, u"Quarterly report", {"%!PS page one\n", std::string("\0\x1b%-12345X", 10)});
  const DWORD second = Print(h, nullptr, {});
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
  EXPECT_EQ(Slurp(plat::JobSpoolFile(u"TX-63", first)), "%!PS page one\n" + std::string("\0\x1b%-12345X", 10));
  EXPECT_EQ(Slurp(plat::JobSpoolFile(u"TX-63", second)), "");
  EXPECT_EQ(plat::JobSpoolFile(u"TX-63", 3), "");

  auto jobs = List(h);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_2W*>(Info(h, 2).data())->cJobs, 2u);
  EXPECT_EQ(jobs[0].id, first);
  EXPECT_EQ(jobs[0].queue, u"TX-63");
  EXPECT_EQ(jobs[0].user, plat::ThreadUser().name);
  EXPECT_EQ(jobs[0].document, u"Quarterly report");
  EXPECT_EQ(jobs[0].datatype, u"RAW");
  EXPECT_EQ(jobs[0].status, 0u);
  EXPECT_EQ(jobs[0].pages, 2u);
  EXPECT_EQ(jobs[1].position, 2u);
  EXPECT_EQ(jobs[1].document, u"");
  // A window of the list, and one past its end.
  auto window = List(h, 1, 5);
  ASSERT_EQ(window.size(), 1u);
  EXPECT_EQ(window[0].id, second);
  EXPECT_EQ(window[0].position, 2u);
  EXPECT_TRUE(List(h, 2).empty());

  // Ids are per queue, and one once used is not handed out again.
  HANDLE other = Open(u"TX-41");
  EXPECT_EQ(Print(other, u"x", {"x"}), 1u);
  EXPECT_TRUE(SetJobW(h, second, 0, nullptr, JOB_CONTROL_DELETE));
  EXPECT_EQ(Print(h, u"y", {"y"}), 3u);
  // A queue deleted takes its jobs' spool files along.
  const std::string file = plat::JobSpoolFile(u"TX-63", first);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(DeletePrinter(h));
  EXPECT_FALSE(std::filesystem::exists(file));
  for (HANDLE x : {h, user, other}) ClosePrinter(x);
}

TEST_F(Jobs, WhileSpooling) {
  HANDLE h = Add(u"TX-63");
  DOC_INFO_1W doc{const_cast<LPWSTR>(u"d"), nullptr, const_cast<LPWSTR>(u"raw")};
  const DWORD id = StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(id, 0u);
  auto jobs = List(h);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].status, static_cast<DWORD>(JOB_STATUS_SPOOLING));
  // One document per handle at a time.
  EXPECT_EQ(StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_STATE));
  // Deleted meanwhile: the writer learns it was cancelled, and can still end its document.
  HANDLE other = Open(u"TX-63");
  EXPECT_TRUE(SetJobW(other, id, 0, nullptr, JOB_CONTROL_CANCEL));
  DWORD written = 7;
  EXPECT_FALSE(WritePrinter(h, const_cast<char*>("x"), 1, &written));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINT_CANCELLED));
  EXPECT_EQ(written, 0u);
  EXPECT_TRUE(EndDocPrinter(h));
  EXPECT_TRUE(List(h).empty());
  // Closing a handle ends the document open on it.
  const DWORD open = StartDocPrinterW(other, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(open, 0u);
  ClosePrinter(other);
  jobs = List(h);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].id, open);
  EXPECT_EQ(jobs[0].status, 0u);
  ClosePrinter(h);
}

TEST_F(Jobs, DocumentCallsRefuseWhatTheyCannotDo) {
  HANDLE h = Add(u"TX-63");
  HANDLE server = Open(nullptr);
  HANDLE stale = Open(u"TX-63");
  ClosePrinter(stale);
  DOC_INFO_1W raw{const_cast<LPWSTR>(u"d"), nullptr, nullptr};
  DOC_INFO_1W emf{const_cast<LPWSTR>(u"d"), nullptr, const_cast<LPWSTR>(u"NT EMF 1.008")};
  DOC_INFO_1W toFile{const_cast<LPWSTR>(u"d"), const_cast<LPWSTR>(u"/tmp/out.prn"), nullptr};
  struct Case {
    const char* what;
    HANDLE printer;
    DWORD level;
    DOC_INFO_1W* doc;
    DWORD error;
  } cases[] = {
      {"stale handle", stale, 1, &raw, ERROR_INVALID_HANDLE},
      {"server handle", server, 1, &raw, ERROR_INVALID_HANDLE},
      {"level 2", h, 2, &raw, ERROR_INVALID_LEVEL},
      {"no record", h, 1, nullptr, ERROR_INVALID_PARAMETER},
      {"another datatype", h, 1, &emf, ERROR_INVALID_DATATYPE},
      {"an output file", h, 1, &toFile, ERROR_NOT_SUPPORTED},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(StartDocPrinterW(c.printer, c.level, reinterpret_cast<LPBYTE>(c.doc)), 0u) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  DWORD written = 0;
  for (BOOL ok : {StartPagePrinter(h), EndPagePrinter(h), WritePrinter(h, const_cast<char*>("x"), 1, &written),
                  EndDocPrinter(h)}) {
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));
  }
  EXPECT_TRUE(List(h).empty());
  ClosePrinter(server);
  ClosePrinter(h);
}

TEST_F(Jobs, DeletionByTheOwnerOrAnAdministrator) {
  HANDLE admin = Add(u"TX-63");
  HANDLE user = Open(u"TX-63", PRINTER_ACCESS_USE);
  HANDLE stale = Open(u"TX-63");
  ClosePrinter(stale);
  DWORD mine = Print(user, u"mine", {"m"});
  DWORD theirs = 0;
  {
    plat::testing::ScopedImpersonation other(kOtherUid);
    theirs = Print(user, u"theirs", {"t"});
  }
  const std::string theirFile = plat::JobSpoolFile(u"TX-63", theirs);
  ASSERT_TRUE(std::filesystem::exists(theirFile));
  struct Case {
    const char* what;
    HANDLE printer;
    DWORD job, level, command;
    DWORD error;  // 0: done
  } cases[] = {
      {"stale handle", stale, mine, 0, JOB_CONTROL_DELETE, ERROR_INVALID_HANDLE},
      {"unknown job", user, 99, 0, JOB_CONTROL_DELETE, ERROR_INVALID_PARAMETER},
      {"level 1", user, mine, 1, JOB_CONTROL_DELETE, ERROR_INVALID_LEVEL},
      {"no command", user, mine, 0, 0, ERROR_INVALID_PARAMETER},
      {"an unknown command", user, mine, 0, 42, ERROR_INVALID_PARAMETER},
      {"pausing is not offered", user, mine, 0, JOB_CONTROL_PAUSE, ERROR_NOT_SUPPORTED},
      {"another user's job, use access", user, theirs, 0, JOB_CONTROL_DELETE, ERROR_ACCESS_DENIED},
      {"another user's job, cancelled", user, theirs, 0, JOB_CONTROL_CANCEL, ERROR_ACCESS_DENIED},
      {"own job", user, mine, 0, JOB_CONTROL_DELETE, 0},
      {"own job again", user, mine, 0, JOB_CONTROL_DELETE, ERROR_INVALID_PARAMETER},
      {"another user's job, administer access", admin, theirs, 0, JOB_CONTROL_DELETE, 0},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(SetJobW(c.printer, c.job, c.level, nullptr, c.command), c.error == 0) << c.what;
    if (c.error) {
      EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
  }
  EXPECT_TRUE(List(user).empty());
  EXPECT_FALSE(std::filesystem::exists(theirFile));
  // Impersonating the owner through a token is being the owner.
  DWORD again = 0;
  {
    plat::testing::ScopedImpersonation other(kOtherUid);
    again = Print(admin, u"theirs", {"t"});
  }
  HANDLE token = plat::CreateUserToken(kOtherUid);
  ASSERT_TRUE(ImpersonateLoggedOnUser(token));
  EXPECT_TRUE(SetJobW(user, again, 0, nullptr, JOB_CONTROL_DELETE)) << GetLastError();
  RevertToSelf();
  CloseHandle(token);
  ClosePrinter(user);
  ClosePrinter(admin);
}

TEST_F(Jobs, ListingChecksItsArguments) {
  HANDLE h = Add(u"TX-63");
  Print(h, u"d", {"x"});
  DWORD needed = 0, returned = 0;
  EXPECT_FALSE(EnumJobsW(h, 0, 1, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  EXPECT_FALSE(EnumJobsW(h, 0, 1, 1, nullptr, 0, nullptr, &returned));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(EnumJobsW(h, 0, 0, 1, nullptr, 0, &needed, &returned));  // none asked for
  EXPECT_EQ(returned, 0u);
  ClosePrinter(h);
}

// Two processes spooling on one queue at once: every job kept, no id given twice.
TEST(JobProcesses, TwoSpoolersNeverShareAnId) {
  plat::testing::ScopedTempRoot root;
  constexpr int kPerProcess = 15;
  pid_t pids[2];
  for (pid_t& pid : pids) {
    fflush(nullptr);
    pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      PRINTER_INFO_2W info{};
      info.pPrinterName = const_cast<LPWSTR>(u"TX-63");
      info.pDriverName = const_cast<LPWSTR>(u"TX-63Series");
      info.pPortName = const_cast<LPWSTR>(u"IP_192.0.2.10");
      if (HANDLE made = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info))) ClosePrinter(made);
      HANDLE h = nullptr;
      for (int tries = 0; !OpenPrinterW(u"TX-63", &h, nullptr); ++tries) {
        if (tries == 200) _exit(2);  // the other process is still making the queue
        Sleep(10);
      }
      DOC_INFO_1W doc{const_cast<LPWSTR>(u"d"), nullptr, nullptr};
      for (int i = 0; i < kPerProcess; ++i) {
        DWORD written = 0;
        if (!StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&doc)) ||
            !WritePrinter(h, const_cast<char*>("abc"), 3, &written) || !EndDocPrinter(h))
          _exit(3);
      }
      ClosePrinter(h);
      _exit(0);
    }
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(u"TX-63", &h, nullptr));
  DWORD needed = 0, returned = 0;
  EnumJobsW(h, 0, 1000, 1, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buf(needed);
  ASSERT_TRUE(EnumJobsW(h, 0, 1000, 1, buf.data(), needed, &needed, &returned));
  ASSERT_EQ(returned, 2u * kPerProcess);
  std::set<DWORD> ids;
  for (DWORD i = 0; i < returned; ++i) {
    const auto& job = reinterpret_cast<JOB_INFO_1W*>(buf.data())[i];
    ids.insert(job.JobId);
    EXPECT_EQ(Slurp(plat::JobSpoolFile(u"TX-63", job.JobId)), "abc");
  }
  EXPECT_EQ(ids.size(), 2u * kPerProcess);
  ClosePrinter(h);
}

}  // namespace
