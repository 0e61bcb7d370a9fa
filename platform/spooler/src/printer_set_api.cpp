// SetPrinterW: pausing, resuming and the status of a queue (level 0), and its port, comment,
// location and attributes (level 2).
#include "caller_text.h"
#include "job_store.h"
#include "printer_handle.h"
#include "queue_store.h"
#include "reg_key.h"

#include <win/error.h>
#include <win/registry.h>
#include <win/spooler.h>
#include <win/text.h>

#include <cstring>
#include <vector>

using namespace plat::spool;

namespace {

// Changes a queue that already exists. SetPrinterW checks the handle and its administer right,
// reads the queue as stored, and passes it to Control for commands at level 0 or to Replace for
// new settings at level 2. Both write to the queue's registry key and return a code, which
// SetPrinterW turns into the last error through Fail.
BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

// The key is opened, not created, so a queue deleted in the meantime does not come back as a key
// with nothing but a status.
DWORD SetStatus(const Queue& q, DWORD status) {
  RegKey key;
  LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, QueueKeyPath(q.name).c_str(), 0, KEY_SET_VALUE, key.Out());
  if (rc == ERROR_SUCCESS) rc = WriteDword(key.get(), queue_value::kStatus, status);
  return rc;
}

DWORD Control(const Queue& q, DWORD command, const BYTE* info) {
  switch (command) {
    // Pausing and resuming touch one bit and keep the rest: a status of 0x400 (printing) becomes
    // 0x401 when paused and 0x400 again when resumed.
    case PRINTER_CONTROL_PAUSE: return SetStatus(q, q.status | PRINTER_STATUS_PAUSED);
    case PRINTER_CONTROL_RESUME: return SetStatus(q, q.status & ~PRINTER_STATUS_PAUSED);
    // For this command `info` is not a record but holds the new status itself, which replaces all
    // bits, the paused bit included.
    case PRINTER_CONTROL_SET_STATUS: {
      if (!info) return ERROR_INVALID_PARAMETER;
      DWORD status;
      std::memcpy(&status, info, sizeof status);
      return SetStatus(q, status);
    }
    // Purging empties the queue of its jobs but leaves its status alone, so a paused queue stays
    // paused.
    case PRINTER_CONTROL_PURGE: {
      std::vector<Job> jobs;
      if (DWORD rc = ListJobs(q.name, &jobs); rc != ERROR_SUCCESS) return rc;
      for (const Job& j : jobs) RemoveJob(j);
      return ERROR_SUCCESS;
    }
    default: return ERROR_INVALID_PRINTER_COMMAND;
  }
}

DWORD Replace(const Queue& q, const BYTE* info) {
  if (!info) return ERROR_INVALID_PARAMETER;
  PRINTER_INFO_2W r;
  std::memcpy(&r, info, sizeof r);
  std::u16string name, driver, port, comment, location;
  if (!TakeText(r.pPrinterName, kMaxPrinterName, &name) || !TakeText(r.pDriverName, kMaxDriverName, &driver) ||
      !TakeText(r.pPortName, kMaxText, &port) || !TakeText(r.pComment, kMaxText, &comment) ||
      !TakeText(r.pLocation, kMaxText, &location))
    return ERROR_INVALID_PARAMETER;
  // Name and driver have to be those of the queue, apart from letter case; this call cannot rename
  // a queue or change its driver, and the stored spelling stays.
  if (!win::StrEqualNoCase(name.c_str(), q.name.c_str())) return ERROR_INVALID_PRINTER_NAME;
  if (!win::StrEqualNoCase(driver.c_str(), q.driver.c_str())) return ERROR_UNKNOWN_PRINTER_DRIVER;
  if (port.empty()) return ERROR_UNKNOWN_PORT;
  RegKey key;
  LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, QueueKeyPath(q.name).c_str(), 0, KEY_SET_VALUE, key.Out());
  if (rc != ERROR_SUCCESS) return rc;
  // Local and network are worked out from the queue's name when it is read, so they are not
  // stored.
  const DWORD attributes = r.Attributes & ~(PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_NETWORK);
  if ((rc = WriteText(key.get(), queue_value::kPort, port)) != ERROR_SUCCESS ||
      (rc = WriteText(key.get(), queue_value::kComment, comment)) != ERROR_SUCCESS ||
      (rc = WriteText(key.get(), queue_value::kLocation, location)) != ERROR_SUCCESS ||
      (rc = WriteDword(key.get(), queue_value::kAttributes, attributes)) != ERROR_SUCCESS)
    return rc;
  return ERROR_SUCCESS;
}

}  // namespace

extern "C" BOOL WINAPI SetPrinterW(HANDLE printer, DWORD level, LPBYTE info, DWORD command) {
  auto h = FindQueueHandle(printer);
  if (!h) return FALSE;
  if (!MayAdminister(*h)) return Fail(ERROR_ACCESS_DENIED);
  Queue q;
  if (DWORD rc = ReadQueue(h->name, &q); rc != ERROR_SUCCESS) return Fail(rc);
  DWORD rc;
  // Commands belong to level 0. Level 2 with a command is a wrong parameter, while other levels
  // are unknown as such.
  if (level == 0) rc = Control(q, command, info);
  else if (level == 2 && command == 0) rc = Replace(q, info);
  else return Fail(level == 2 ? ERROR_INVALID_PARAMETER : ERROR_INVALID_LEVEL);
  return rc == ERROR_SUCCESS ? TRUE : Fail(rc);
}
