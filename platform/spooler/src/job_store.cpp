// Print jobs in the machine hive and their spool files.
//
// A new id is found by creating the job's key: the creator of a key that did not exist owns the
// id, so two processes starting documents on one queue never share one. The queue's "Next Id"
// value only says where to start looking, so ids keep growing while jobs come and go.
#include "job_store.h"

#include "queue_store.h"
#include "reg_key.h"

#include <plat/settings.h>
#include <plat/spool_files.h>
#include <win/error.h>
#include <win/registry.h>
#include <win/spooler.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace plat::spool {
namespace {

// Keeps each job as a registry key below its queue's Jobs key, and the job's data in a spool file
// that the key names. CreateJob claims an id, makes the file and writes the Owner value last,
// while RemoveJob deletes Owner first. Readers take a key without Owner for no job, so one that is
// half made or half removed does not show. CreateJob, ReadJob and ListJobs first look up the
// queue's stored name and build the paths from it. No job state is held in memory between calls,
// so processes meet only in the registry and the spool folder.
constexpr char16_t kJobsKey[] = u"Jobs";
constexpr char16_t kNextId[] = u"Next Id";
constexpr char16_t kDocument[] = u"Document";
constexpr char16_t kDatatype[] = u"Datatype";
constexpr char16_t kUser[] = u"User";
constexpr char16_t kOwner[] = u"Owner";
constexpr char16_t kSubmitted[] = u"Submitted";
constexpr char16_t kSpoolFile[] = u"Spool File";
constexpr size_t kMaxSid = 184;
constexpr size_t kMaxSpoolName = 64;
// Ids tried past the hint before giving up (keys left half made by a process that died).
constexpr DWORD kIdAttempts = 4096;

std::u16string JobsPath(const std::u16string& queue) { return QueueKeyPath(queue) + u"\\" + kJobsKey; }
// Job 7 gets the key name "7" under Jobs. This plain decimal form is the one ParseId accepts when
// the keys are listed.
std::u16string JobPath(const std::u16string& queue, DWORD id) {
  std::string digits = std::to_string(id);
  return JobsPath(queue) + u"\\" + std::u16string(digits.begin(), digits.end());
}

// A job id key name: decimal digits without a leading zero, within 32 bits.
bool ParseId(const char16_t* name, DWORD* id) {
  // Ten digits at most fit 64 bits without overflow, so the range can be tested after the loop:
  // 4294967295 passes and 4294967296 is refused.
  uint64_t value = 0;
  size_t n = 0;
  for (; name[n]; ++n) {
    // Refusing a leading zero rules out "0", which is no job id, and "007", which would otherwise
    // be listed as job 7 although JobPath leads to another key.
    if (name[n] < u'0' || name[n] > u'9' || n >= 10 || (n == 0 && name[n] == u'0')) return false;
    value = value * 10 + static_cast<uint64_t>(name[n] - u'0');
  }
  if (n == 0 || value > 0xFFFFFFFFu) return false;
  *id = static_cast<DWORD>(value);
  return true;
}

// A spool file name as this store makes them; anything else read back is refused, so a stored
// name never leads out of the spool folder.
bool IsSpoolName(const std::string& name) {
  // The leading dot rules out "." and "..", and the character set below has no slash, so the name
  // stays a single path component.
  if (name.empty() || name.size() > kMaxSpoolName || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

std::string SpoolFolder() { return plat::RootFolder() + "/spool"; }

// Makes an empty spool file with a fresh name; empty on failure.
std::string MakeSpoolFile(DWORD id) {
  std::error_code ec;
  std::filesystem::create_directories(SpoolFolder(), ec);
  if (ec) return {};
  // For id 7 the template is "job7-XXXXXX.spl". mkstemps replaces the six X characters and needs
  // the 4 as the length of ".spl".
  std::string name = "job" + std::to_string(id) + "-XXXXXX";
  std::string path = SpoolFolder() + "/" + name + ".spl";
  std::vector<char> templ(path.begin(), path.end());
  templ.push_back('\0');
  // mkstemps creates the file itself and fails if it cannot, so a file left from an earlier job
  // with the same id is not taken over.
  int fd = mkstemps(templ.data(), 4);
  if (fd < 0) return {};
  // Only the name is kept; writers open the file again by its path.
  close(fd);
  return std::filesystem::path(templ.data()).filename().string();
}

LONG ReadSystemTime(HKEY key, SYSTEMTIME* out) {
  DWORD type = 0, size = sizeof *out;
  SYSTEMTIME t{};
  LONG rc = RegQueryValueExW(key, kSubmitted, nullptr, &type, reinterpret_cast<BYTE*>(&t), &size);
  // A value longer than a SYSTEMTIME is bad data, not a request for a larger buffer. A shorter one
  // is caught by the size test below.
  if (rc == ERROR_MORE_DATA) return ERROR_INVALID_DATA;
  if (rc != ERROR_SUCCESS) return rc;
  if (type != REG_BINARY || size != sizeof t) return ERROR_INVALID_DATA;
  *out = t;
  return ERROR_SUCCESS;
}

// ERROR_INVALID_PARAMETER means that there is no such job, ERROR_INVALID_DATA that a job with an
// owner has a missing or unusable value. On failure *job may already be partly filled, so callers
// must not use it.
DWORD ReadJobKey(const std::u16string& queue, DWORD id, Job* job) {
  RegKey key;
  LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, JobPath(queue, id).c_str(), 0, KEY_READ, key.Out());
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_INVALID_PARAMETER;
  if (rc != ERROR_SUCCESS) return rc;
  std::u16string spool;
  rc = ReadText(key.get(), kOwner, kMaxSid, &job->owner);
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_INVALID_PARAMETER;  // not complete, or going
  // The reads stop at the first failure and rc keeps its code.
  if (rc == ERROR_SUCCESS &&
      ((rc = ReadText(key.get(), kDocument, kMaxText, &job->document)) != ERROR_SUCCESS ||
       (rc = ReadText(key.get(), kDatatype, kMaxText, &job->datatype)) != ERROR_SUCCESS ||
       (rc = ReadText(key.get(), kUser, kMaxText, &job->user)) != ERROR_SUCCESS ||
       (rc = ReadText(key.get(), kSpoolFile, kMaxSpoolName, &spool)) != ERROR_SUCCESS ||
       (rc = ReadDword(key.get(), kJobStatus, &job->status)) != ERROR_SUCCESS ||
       (rc = ReadDword(key.get(), kJobPages, &job->pages)) != ERROR_SUCCESS ||
       (rc = ReadDword(key.get(), kJobSize, &job->size)) != ERROR_SUCCESS ||
       (rc = ReadSystemTime(key.get(), &job->submitted)) != ERROR_SUCCESS))
    return rc == ERROR_FILE_NOT_FOUND ? ERROR_INVALID_DATA : rc;
  if (rc != ERROR_SUCCESS) return rc;
  job->spoolFile.assign(spool.begin(), spool.end());
  // The wide text is tested as well because the copy to char drops the high byte: 0x0161 would
  // become 0x61, an "a", and pass IsSpoolName.
  if (std::any_of(spool.begin(), spool.end(), [](char16_t c) { return c > 0x7F; }) || !IsSpoolName(job->spoolFile))
    return ERROR_INVALID_DATA;
  job->id = id;
  job->queue = queue;
  return ERROR_SUCCESS;
}

// The queue's name as stored (the handle may name it in another case).
DWORD StoredQueueName(const std::u16string& name, std::u16string* stored) {
  Queue q;
  DWORD rc = ReadQueue(name, &q);
  if (rc == ERROR_SUCCESS) *stored = q.name;
  return rc;
}

}  // namespace

std::string SpoolFilePath(const std::string& fileName) { return SpoolFolder() + "/" + fileName; }

DWORD CreateJob(const std::u16string& queueName, Job* job) {
  std::u16string queue;
  if (DWORD rc = StoredQueueName(queueName, &queue); rc != ERROR_SUCCESS) return rc;
  RegKey jobs;
  LONG rc = RegCreateKeyExW(HKEY_LOCAL_MACHINE, JobsPath(queue).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            jobs.Out(), nullptr);
  if (rc != ERROR_SUCCESS) return rc;
  DWORD id = 1;
  // A hint that is absent, unreadable or 0 starts the search at 1.
  if (ReadDword(jobs.get(), kNextId, &id) != ERROR_SUCCESS || id == 0) id = 1;
  RegKey key;
  // With a hint of 5 and keys 5 and 6 present, the third attempt creates 7. After 0xFFFFFFFF the
  // search goes on at 1, which leaves out 0.
  for (DWORD attempt = 0;; ++attempt, id = id == 0xFFFFFFFFu ? 1 : id + 1) {
    if (attempt == kIdAttempts) return ERROR_NOT_ENOUGH_MEMORY;
    DWORD disposition = 0;
    RegKey candidate;
    rc = RegCreateKeyExW(HKEY_LOCAL_MACHINE, JobPath(queue, id).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                         candidate.Out(), &disposition);
    if (rc != ERROR_SUCCESS) return rc;
    // RegCreateKeyExW also succeeds by opening an existing key, so only the disposition tells
    // whether this call made the key and so owns the id.
    if (disposition == REG_CREATED_NEW_KEY) {
      // Hands the new key's handle to key, which outlives the loop; candidate takes the unused one
      // in exchange.
      std::swap(*key.Out(), *candidate.Out());
      break;
    }
  }
  // The result is not needed: an outdated hint only costs later calls more attempts, since
  // creating the key decides who gets an id.
  WriteDword(jobs.get(), kNextId, id == 0xFFFFFFFFu ? 1 : id + 1);

  job->id = id;
  job->queue = queue;
  // Made after the id is claimed because the name contains it. A failure shows as an empty name,
  // which writeAll reports so that the key is cleaned up below.
  job->spoolFile = MakeSpoolFile(id);
  HKEY k = key.get();
  auto writeAll = [&]() -> LONG {
    if (job->spoolFile.empty()) return ERROR_CANTWRITE;
    const std::u16string spool(job->spoolFile.begin(), job->spoolFile.end());
    LONG r;
    if ((r = WriteText(k, kDocument, job->document)) != ERROR_SUCCESS ||
        (r = WriteText(k, kDatatype, job->datatype)) != ERROR_SUCCESS ||
        (r = WriteText(k, kUser, job->user)) != ERROR_SUCCESS ||
        (r = WriteText(k, kSpoolFile, spool)) != ERROR_SUCCESS ||
        (r = WriteDword(k, kJobStatus, job->status)) != ERROR_SUCCESS ||
        (r = WriteDword(k, kJobPages, job->pages)) != ERROR_SUCCESS ||
        (r = WriteDword(k, kJobSize, job->size)) != ERROR_SUCCESS ||
        (r = RegSetValueExW(k, kSubmitted, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&job->submitted),
                            sizeof job->submitted)) != ERROR_SUCCESS)
      return r;
    return WriteText(k, kOwner, job->owner);  // last: the job is complete
  };
  rc = writeAll();
  if (rc != ERROR_SUCCESS) {
    // Removes the key and the file, so that a failed start leaves no id taken and no stray file.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, JobPath(queue, id).c_str());
    if (!job->spoolFile.empty()) unlink(SpoolFilePath(job->spoolFile).c_str());
  }
  return rc;
}

DWORD ReadJob(const std::u16string& queueName, DWORD id, Job* job) {
  std::u16string queue;
  if (DWORD rc = StoredQueueName(queueName, &queue); rc != ERROR_SUCCESS) return rc;
  return ReadJobKey(queue, id, job);
}

DWORD ListJobs(const std::u16string& queueName, std::vector<Job>* jobs) {
  jobs->clear();
  std::u16string queue;
  if (DWORD rc = StoredQueueName(queueName, &queue); rc != ERROR_SUCCESS) return rc;
  RegKey key;
  LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, JobsPath(queue).c_str(), 0, KEY_READ, key.Out());
  // The Jobs key is made with the first job, so its absence means an empty list.
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  if (rc != ERROR_SUCCESS) return rc;
  std::vector<DWORD> ids;
  for (DWORD i = 0;; ++i) {
    // Ten digits and the terminator fit easily; a name too long for the buffer cannot be an id and
    // is passed over.
    char16_t name[16];
    DWORD size = 16;
    rc = RegEnumKeyExW(key.get(), i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc == ERROR_MORE_DATA) continue;  // not a job id
    if (rc != ERROR_SUCCESS) return rc;
    DWORD id = 0;
    if (ParseId(name, &id)) ids.push_back(id);
  }
  // Sorted as numbers, since key names in text order would put 10 before 2. EnumJobsW takes its
  // positions from this order.
  std::sort(ids.begin(), ids.end());
  for (DWORD id : ids) {
    Job job;
    // Jobs can vanish between the enumeration and this read. Those and jobs with bad data are left
    // out, while other errors end the listing.
    rc = ReadJobKey(queue, id, &job);
    if (rc == ERROR_SUCCESS) jobs->push_back(std::move(job));
    else if (rc != ERROR_INVALID_PARAMETER && rc != ERROR_INVALID_DATA) return rc;
  }
  return ERROR_SUCCESS;
}

DWORD SetJobNumber(const std::u16string& queue, DWORD id, const char16_t* name, DWORD value) {
  // Reading the job first checks that it still has its owner, so a job being removed is not
  // written to. A job found gone here, on opening the key or on writing gives the same
  // ERROR_PRINT_CANCELLED.
  Job job;
  if (DWORD rc = ReadJob(queue, id, &job); rc != ERROR_SUCCESS)
    return rc == ERROR_INVALID_PARAMETER ? ERROR_PRINT_CANCELLED : rc;
  RegKey key;
  // Opens and never creates, so a late update cannot bring back the key of a removed job.
  LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, JobPath(job.queue, id).c_str(), 0, KEY_SET_VALUE, key.Out());
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_PRINT_CANCELLED;
  if (rc != ERROR_SUCCESS) return rc;
  rc = WriteDword(key.get(), name, value);
  return rc == ERROR_KEY_DELETED ? ERROR_PRINT_CANCELLED : rc;
}

// Expects a job as ReadJob fills it: queue, id and spoolFile are all used.
DWORD RemoveJob(const Job& job) {
  const std::u16string path = JobPath(job.queue, job.id);
  RegKey key;
  LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, key.Out());
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_INVALID_PARAMETER;
  if (rc != ERROR_SUCCESS) return rc;
  // The job is gone for everyone once its owner is; whoever removed it removes the rest.
  rc = RegDeleteValueW(key.get(), kOwner);
  // Deleting Owner decides between two removers. Only one of them can succeed; the other finds the
  // value or key gone, returns here and leaves the file and the key to the first.
  if (rc == ERROR_FILE_NOT_FOUND || rc == ERROR_KEY_DELETED) return ERROR_INVALID_PARAMETER;
  if (rc != ERROR_SUCCESS) return rc;
  unlink(SpoolFilePath(job.spoolFile).c_str());
  rc = RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
  // A key that is already gone is the wanted result, so it counts as success.
  return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
}

}  // namespace plat::spool

namespace plat {

// Any failure to read the job gives an empty string. Otherwise the path is built from the stored
// name, without looking whether the file exists.
std::string JobSpoolFile(const std::u16string& queue, DWORD jobId) {
  spool::Job job;
  if (spool::ReadJob(queue, jobId, &job) != ERROR_SUCCESS) return {};
  return spool::SpoolFilePath(job.spoolFile);
}

}  // namespace plat
