// Print jobs through a queue handle: StartDocPrinterW, StartPagePrinter, EndPagePrinter,
// WritePrinter, EndDocPrinter, SetJobW and EnumJobsW.
//
// A handle has at most one document open; its job is kept in the store from the start (status
// JOB_STATUS_SPOOLING until the document ends), so other processes see it being spooled and may
// delete it, after which the handle's writes fail with ERROR_PRINT_CANCELLED.
#include "caller_text.h"
#include "document_faults.h"
#include "info_packer.h"
#include "job_store.h"
#include "printer_handle.h"
#include "queue_store.h"

#include <plat/identity.h>
#include <win/error.h>
#include <win/spooler.h>
#include <win/sync.h>
#include <win/text.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plat::spool {

// Carries a document through a queue handle: StartDocPrinterW creates the job and notes its id,
// file and page count in the handle, the page and write calls reach that state through
// WithDocument, and EndDocPrinter or EndOpenDocument clears it. A docJob of 0 means that no
// document is open, and docMutex guards the three fields. Page ends and writes update the stored
// job too, which is how a handle learns that its job was deleted. SetJobW and EnumJobsW work on
// the stored jobs of the queue and leave the handle's document state alone.
void EndOpenDocument(PrinterHandle& h) {
  std::lock_guard<std::mutex> lock(h.docMutex);
  if (h.docJob == 0) return;
  // A job deleted meanwhile stays deleted; ending its document is not an error.
  SetJobNumber(h.name, h.docJob, kJobStatus, 0);
  h.docJob = 0;
  h.docFile.clear();
  h.docPages = 0;
}

}  // namespace plat::spool

namespace {

using namespace plat::spool;

constexpr char16_t kRaw[] = u"RAW";
constexpr char16_t kXpsPass[] = u"XPS_PASS";  // bytes for the device as they stand, never rendered

BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

// What SetJobW does with a command at level 0.
enum class JobCommand { Remove, NotOffered, Unknown };

// Listed commands that are not offered stay apart from unlisted ones because SetJobW answers them
// differently: ERROR_NOT_SUPPORTED for the first, ERROR_INVALID_PARAMETER for the second.
JobCommand CommandOf(DWORD command) {
  struct Rule {
    DWORD command;
    JobCommand what;
  };
  static constexpr Rule kRules[] = {
      {JOB_CONTROL_CANCEL, JobCommand::Remove},         {JOB_CONTROL_DELETE, JobCommand::Remove},
      {JOB_CONTROL_PAUSE, JobCommand::NotOffered},      {JOB_CONTROL_RESUME, JobCommand::NotOffered},
      {JOB_CONTROL_RESTART, JobCommand::NotOffered},    {JOB_CONTROL_SENT_TO_PRINTER, JobCommand::NotOffered},
      {JOB_CONTROL_LAST_PAGE_EJECTED, JobCommand::NotOffered}, {JOB_CONTROL_RETAIN, JobCommand::NotOffered},
      {JOB_CONTROL_RELEASE, JobCommand::NotOffered},
  };
  for (const Rule& r : kRules)
    if (r.command == command) return r.what;
  return JobCommand::Unknown;
}

bool MayUse(const PrinterHandle& h) { return (h.access & (PRINTER_ACCESS_USE | PRINTER_ACCESS_ADMINISTER)) != 0; }

// Runs body with the handle's open document; ERROR_SPL_NO_STARTDOC without one.
template <typename Body>
BOOL WithDocument(HANDLE printer, Body body) {
  auto h = FindQueueHandle(printer);
  if (!h) return FALSE;
  // The lock is held while body runs, so calls on one handle's document take turns and docJob
  // cannot change under them. The mutex is not recursive: body must not call EndOpenDocument or
  // WithDocument for the same handle.
  std::lock_guard<std::mutex> lock(h->docMutex);
  if (h->docJob == 0) return Fail(ERROR_SPL_NO_STARTDOC);
  return body(*h);
}

DWORD AppendToFile(const std::string& path, const BYTE* data, DWORD size, DWORD* fileSize) {
  // There is no O_CREAT, so a spool file that was removed with its job is not made again; its
  // absence is reported as a cancelled job.
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ERROR_PRINT_CANCELLED : ERROR_CANTWRITE;
  DWORD rc = ERROR_SUCCESS;
  // One write may take fewer bytes than asked, so the loop goes on from what is done: of 1000
  // bytes with 600 taken, the next call passes the remaining 400. A size of 0 skips the loop.
  for (DWORD done = 0; done < size;) {
    ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 counts as a failure as well; without that the loop could repeat forever with
    // no progress.
    if (n <= 0) {
      rc = ERROR_CANTWRITE;
      break;
    }
    done += static_cast<DWORD>(n);
  }
  struct stat st {};
  // This is the size of the whole file, earlier writes included. It is capped to fit a DWORD, so a
  // file of 5 GiB gives 4294967295.
  if (rc == ERROR_SUCCESS && fstat(fd, &st) == 0)
    *fileSize = static_cast<uint64_t>(st.st_size) > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(st.st_size);
  close(fd);
  return rc;
}

}  // namespace

extern "C" {

// Failures return 0, the value of Fail's FALSE. That cannot be mistaken for a job, since CreateJob
// does not hand out the id 0.
DWORD WINAPI StartDocPrinterW(HANDLE printer, DWORD level, LPBYTE docInfo) {
  auto h = FindQueueHandle(printer);
  if (!h) return 0;
  if (level != 1) return Fail(ERROR_INVALID_LEVEL);
  if (!docInfo) return Fail(ERROR_INVALID_PARAMETER);
  if (!MayUse(*h)) return Fail(ERROR_ACCESS_DENIED);
  // An injected error is used up when taken, so it is asked for only after the checks above: a
  // call they refuse leaves it set for a later one.
  if (DWORD fault = TakeDocumentFault(plat::testing::DocumentCall::kStartDoc)) return Fail(fault);
  DOC_INFO_1W info;
  std::memcpy(&info, docInfo, sizeof info);
  Job job;
  std::u16string datatype, output;
  if (!TakeText(info.pDocName, kMaxText, &job.document) || !TakeText(info.pDatatype, kMaxText, &datatype) ||
      !TakeText(info.pOutputFile, kMaxText, &output))
    return Fail(ERROR_INVALID_PARAMETER);
  if (!output.empty()) return Fail(ERROR_NOT_SUPPORTED);
  const bool xpsPass = win::StrEqualNoCase(datatype.c_str(), kXpsPass);
  // An empty datatype counts as RAW. Case does not matter in the comparison, and the job later
  // stores the constant's spelling, not the caller's.
  if (!datatype.empty() && !xpsPass && !win::StrEqualNoCase(datatype.c_str(), kRaw)) return Fail(ERROR_INVALID_DATATYPE);

  // Held from the test of docJob until it is set, so two threads cannot both start a document on
  // one handle.
  std::lock_guard<std::mutex> lock(h->docMutex);
  if (h->docJob != 0) return Fail(ERROR_INVALID_PRINTER_STATE);
  const plat::UserIdentity user = plat::ThreadUser();
  job.datatype = xpsPass ? kXpsPass : kRaw;
  job.user = user.name;
  job.owner = plat::SidTextOfUid(user.uid);
  job.status = JOB_STATUS_SPOOLING;
  GetSystemTime(&job.submitted);
  // CreateJob fills in the id and the spool file name used below. The handle's fields are set only
  // after it succeeds, so a failure leaves the handle without an open document.
  if (DWORD rc = CreateJob(h->name, &job); rc != ERROR_SUCCESS) return Fail(rc);
  h->docJob = job.id;
  h->docFile = SpoolFilePath(job.spoolFile);
  h->docPages = 0;
  return job.id;
}

BOOL WINAPI StartPagePrinter(HANDLE printer) {
  // Only checks that a document is open; the page is counted when it ends.
  return WithDocument(printer, [](PrinterHandle&) { return TRUE; });
}

BOOL WINAPI EndPagePrinter(HANDLE printer) {
  return WithDocument(printer, [](PrinterHandle& h) {
    // The stored count is written before the handle's own. With docPages at 2, 3 goes to the store
    // first; if that fails, docPages stays 2 and a repeated call writes 3 again.
    if (DWORD rc = SetJobNumber(h.name, h.docJob, kJobPages, h.docPages + 1); rc != ERROR_SUCCESS) return Fail(rc);
    ++h.docPages;
    return TRUE;
  });
}

// *written ends as either 0 or the full size, so an append that stops partway is reported as 0
// bytes with an error. Null data is accepted when size is 0.
BOOL WINAPI WritePrinter(HANDLE printer, LPVOID data, DWORD size, LPDWORD written) {
  if (written) *written = 0;
  return WithDocument(printer, [&](PrinterHandle& h) {
    if (!written || (!data && size > 0)) return Fail(ERROR_INVALID_PARAMETER);
    if (DWORD fault = TakeDocumentFault(plat::testing::DocumentCall::kWrite)) return Fail(fault);
    DWORD fileSize = 0;
    DWORD rc = AppendToFile(h.docFile, static_cast<const BYTE*>(data), size, &fileSize);
    // Besides storing the size, this notices a job deleted during the append: an unlinked file
    // that is still open keeps taking bytes, so the append alone can succeed.
    if (rc == ERROR_SUCCESS) rc = SetJobNumber(h.name, h.docJob, kJobSize, fileSize);
    if (rc != ERROR_SUCCESS) return Fail(rc);
    *written = size;
    return TRUE;
  });
}

BOOL WINAPI EndDocPrinter(HANDLE printer) {
  std::u16string queue;
  std::string file;
  DWORD ended = 0;
  const BOOL ok = WithDocument(printer, [&](PrinterHandle& h) {
    SetJobNumber(h.name, h.docJob, kJobStatus, 0);
    // Copied out before the fields are cleared, because delivery needs them after the lock is
    // released. EndOpenDocument clears the same fields but does not deliver the job.
    queue = h.name, file = h.docFile, ended = h.docJob;
    h.docJob = 0;
    h.docFile.clear();
    h.docPages = 0;
    return TRUE;
  });
  // A job on a USB port goes on to the printer's port side (outside the handle's lock).
  if (ok) DeliverToPortSide(queue, ended, file);
  return ok;
}

BOOL WINAPI SetJobW(HANDLE printer, DWORD jobId, DWORD level, LPBYTE, DWORD command) {
  auto h = FindQueueHandle(printer);
  if (!h) return FALSE;
  if (level != 0) return Fail(ERROR_INVALID_LEVEL);
  const JobCommand what = CommandOf(command);
  if (what == JobCommand::Unknown) return Fail(ERROR_INVALID_PARAMETER);
  Job job;
  if (DWORD rc = ReadJob(h->name, jobId, &job); rc != ERROR_SUCCESS) return Fail(rc);
  // Tested after the job has been read, so an unknown job id gives the store's error for every
  // listed command, offered or not.
  if (what == JobCommand::NotOffered) return Fail(ERROR_NOT_SUPPORTED);
  // The job's owner, or whoever may administer the queue.
  if (job.owner != plat::SidTextOfUid(plat::ThreadUser().uid) && !MayAdminister(*h))
    return Fail(ERROR_ACCESS_DENIED);
  if (DWORD rc = RemoveJob(job); rc != ERROR_SUCCESS) return Fail(rc);
  return TRUE;
}

BOOL WINAPI EnumJobsW(HANDLE printer, DWORD firstJob, DWORD count, DWORD level, LPBYTE buffer, DWORD size,
                      LPDWORD needed, LPDWORD returned) {
  auto h = FindQueueHandle(printer);
  if (!h) return FALSE;
  if (!needed || !returned) return Fail(ERROR_INVALID_PARAMETER);
  *returned = 0;
  *needed = 0;
  if (level != 1) return Fail(ERROR_INVALID_LEVEL);
  std::vector<Job> jobs;
  if (DWORD rc = ListJobs(h->name, &jobs); rc != ERROR_SUCCESS) return Fail(rc);
  // firstJob is a position counted from 0, not a job id. With 5 jobs, firstJob 3 and count 10 give
  // first 3 and n 2; firstJob 9 is cut to 5 and gives n 0. Cutting it first keeps the subtraction
  // below from wrapping.
  const DWORD first = std::min<DWORD>(firstJob, static_cast<DWORD>(jobs.size()));
  const DWORD n = std::min<DWORD>(count, static_cast<DWORD>(jobs.size()) - first);
  if (n == 0) return TRUE;
  // The lambda runs once to measure and once to fill; while measuring, Put returns null and only
  // adds up the sizes. The strings must therefore be the same in both runs.
  if (!Pack<JOB_INFO_1W>(n, buffer, size, needed, [&](DWORD i, StringArea& s) {
        const Job& j = jobs[first + i];
        JOB_INFO_1W r{};
        r.JobId = j.id;
        r.pPrinterName = s.Put(j.queue);
        r.pUserName = s.Put(j.user);
        r.pDocument = s.Put(j.document);
        r.pDatatype = s.Put(j.datatype);
        r.Status = j.status;
        r.Priority = 1;
        // Counted from 1 within the whole queue, not within the returned part: with first at 3,
        // the first record has position 4.
        r.Position = first + i + 1;
        r.TotalPages = j.pages;
        r.Submitted = j.submitted;
        return r;
      }))
    return FALSE;
  *returned = n;
  return TRUE;
}

}  // extern "C"
