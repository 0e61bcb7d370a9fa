// The status job and its reply (status_job.h).
//
// The reply's name is made free in the user's own temporary folder (GetTempFileNameA creates the
// file, which is deleted again so that only the name remains) and travels in the job. The port
// side writes the reply holding the file with no sharing, so an open for reading with no sharing
// succeeds only once the reply is whole; until then the open is tried again after a wait.
#include "status_job.h"

#include <win/error.h>
#include <win/file.h>
#include <win/spooler.h>
#include <win/sync.h>
#include <win/text.h>

namespace {

// A printf format: "%%" gives the "%" of the universal exit.
constexpr char kJobFormat[] =
    "\x1B%%-12345X@PJL \r\n"
    "@PJL INFO ZQOPTSTATUS\r\n"
    "@PJL COMMENT = \"%s\"\r\n"
    "\x1B%%-12345X";

// Opens the reply (reading, no sharing, existing only), trying again after a wait.
HANDLE WaitForReply(const char* path) {
  for (DWORD attempt = 0; attempt < kReplyTries; ++attempt) {
    HANDLE f = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f != INVALID_HANDLE_VALUE) return f;
    Sleep(kReplyWaitMs);
  }
  return INVALID_HANDLE_VALUE;
}

bool SendJob(HANDLE printer, const std::string& job) {
  DOC_INFO_1W doc{const_cast<LPWSTR>(kStatusJobDocument), nullptr, const_cast<LPWSTR>(kStatusJobDatatype)};
  if (StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc)) == 0) return false;
  DWORD written = 0;
  const bool ok = WritePrinter(printer, const_cast<char*>(job.data()), static_cast<DWORD>(job.size()), &written) &&
                  written == job.size();
  EndDocPrinter(printer);
  return ok;
}

}  // namespace

std::string Usb_StatusJobText(const char* replyPath) {
  char job[MAX_PATH + sizeof kJobFormat];
  const int n = win::FormatA(job, sizeof job, kJobFormat, replyPath);
  return n > 0 ? std::string(job, static_cast<size_t>(n)) : std::string();
}

UsbStatusList* Usb_GetPrinterStatus(HANDLE printer) {
  char folder[MAX_PATH] = {}, reply[MAX_PATH] = {};
  const DWORD n = GetTempPathA(MAX_PATH, folder);
  if (n == 0 || n >= MAX_PATH || GetTempFileNameA(folder, "dat", 0, reply) == 0) return nullptr;
  DeleteFileA(reply);
  const std::string job = Usb_StatusJobText(reply);
  if (job.empty() || !SendJob(printer, job)) return nullptr;
  HANDLE f = WaitForReply(reply);
  if (f == INVALID_HANDLE_VALUE) return nullptr;  // the job stays with the spooler and the port side
  DWORD high = 0;
  const DWORD size = GetFileSize(f, &high);
  CloseHandle(f);
  UsbStatusList* list = nullptr;
  if (size != INVALID_FILE_SIZE && high == 0 && size <= kMaxUsbReplyBytes) list = Usb_ReadStatusReply(reply);
  DeleteFileA(reply);
  return list;
}
