// The print jobs of a queue as the spooler keeps them: a key per job under the queue's Jobs key,
// named by the decimal job id, and a spool file per job in the spool folder under the layer's
// root folder. A job is seen only once complete (its "Owner" value is written last and removed
// first), so another process never reads half a job.
#pragma once

#include <win/types.h>

#include <string>
#include <vector>

namespace plat::spool {

struct Job {
  DWORD id = 0;
  std::u16string queue;  // the queue's name as stored
  std::u16string document, datatype, user;
  std::u16string owner;  // SID text of the user who started it
  DWORD status = 0, pages = 0, size = 0;
  SYSTEMTIME submitted{};
  std::string spoolFile;  // file name inside the spool folder
};

// Makes a job on the queue with the queue's next free id and an empty spool file; fills in id,
// queue and spoolFile.
DWORD CreateJob(const std::u16string& queue, Job* job);
// ERROR_INVALID_PARAMETER when the queue has no (complete) job of that id.
DWORD ReadJob(const std::u16string& queue, DWORD id, Job* job);
// The queue's jobs in the order of their ids.
DWORD ListJobs(const std::u16string& queue, std::vector<Job>* jobs);
// Sets a number of a job ("Status", "Pages", "Size"); ERROR_PRINT_CANCELLED when the job is gone.
DWORD SetJobNumber(const std::u16string& queue, DWORD id, const char16_t* name, DWORD value);
// Removes the job and its spool file; ERROR_INVALID_PARAMETER when there is no such job.
DWORD RemoveJob(const Job& job);
// Native path of a spool file name.
std::string SpoolFilePath(const std::string& fileName);

constexpr char16_t kJobStatus[] = u"Status";
constexpr char16_t kJobPages[] = u"Pages";
constexpr char16_t kJobSize[] = u"Size";

}  // namespace plat::spool
