// Queue handles and queue information: OpenPrinterW, ClosePrinter, GetPrinterW, EnumPrintersW,
// AddPrinterW, DeletePrinter and GetPrinterDriverW.
#include "caller_text.h"
#include "info_packer.h"
#include "job_store.h"
#include "printer_handle.h"
#include "queue_store.h"

#include <win/error.h>
#include <win/registry.h>
#include <win/spooler.h>
#include <win/text.h>

#include <vector>

namespace plat::spool {

// Opens queues and the print server as handles and answers questions about queues. OpenPrinterW
// and AddPrinterW make a PrinterHandle through HandOut, holding the stored name and the granted
// access. Later calls find that object again through FindHandle or FindQueueHandle and read the
// queue from the store by its name, so they see its present settings, or an error once it is
// deleted. PackQueues turns the queues read into the records of the wanted level for both
// GetPrinterW and EnumPrintersW.
std::shared_ptr<PrinterHandle> FindHandle(HANDLE printer) {
  auto h = Lookup<PrinterHandle>(printer, kKindPrinter);
  if (!h) SetLastError(ERROR_INVALID_HANDLE);
  return h;
}

// A server or transceiver handle is open and valid, yet gets the same error as a closed one, since
// it has no queue to work on. When the lookup itself fails, FindHandle has set the error already.
std::shared_ptr<PrinterHandle> FindQueueHandle(HANDLE printer) {
  auto h = FindHandle(printer);
  if (h && (h->server || !h->xcvPort.empty())) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return h;
}

// Servers and queues use different bits for the administer right, so the handle's kind picks the
// mask.
bool MayAdminister(const PrinterHandle& h) {
  return (h.access & (h.server ? SERVER_ACCESS_ADMINISTER : PRINTER_ACCESS_ADMINISTER)) != 0;
}

}  // namespace plat::spool

namespace {

using namespace plat::spool;

constexpr DWORD kDelete = 0x00010000u;
constexpr DWORD kGenericAll = 0x10000000u;
constexpr DWORD kGenericMask = 0xF0000000u;
constexpr char16_t kEnvironment[] = u"Windows NT x86";

// Turns the generic rights of the caller's defaults into the spooler's own and then strips the
// generic bits. For a queue, 0x80000000 (generic read) gains PRINTER_ACCESS_USE (8) and ends as 8.
// A request without any right, or without defaults, gets the plain use or enumerate right, so the
// access of a handle is not 0.
DWORD Grant(bool server, const PRINTER_DEFAULTSW* defaults) {
  DWORD wanted = defaults ? defaults->DesiredAccess : 0;
  if (wanted & kGenericAll) wanted |= server ? SERVER_ALL_ACCESS : PRINTER_ALL_ACCESS;
  if (wanted & kGenericMask & ~kGenericAll) wanted |= server ? SERVER_ACCESS_ENUMERATE : PRINTER_ACCESS_USE;
  wanted &= ~kGenericMask;
  return wanted ? wanted : (server ? SERVER_ACCESS_ENUMERATE : PRINTER_ACCESS_USE);
}

BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

// Local or network follows from the name and is not stored: "laser" is local, "\\srv\laser" is
// network. AddPrinterW and SetPrinterW strip both bits from what callers pass, so the two cannot
// contradict the name.
DWORD Attributes(const Queue& q) {
  return q.attributes | (ServerOf(q.name).empty() ? PRINTER_ATTRIBUTE_LOCAL : PRINTER_ATTRIBUTE_NETWORK);
}

BOOL PackQueues(const std::vector<Queue>& qs, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
  const DWORD n = static_cast<DWORD>(qs.size());
  switch (level) {
    case 1:
      return Pack<PRINTER_INFO_1W>(n, buffer, size, needed, [&](DWORD i, StringArea& s) {
        const Queue& q = qs[i];
        PRINTER_INFO_1W r{};
        r.Flags = PRINTER_ENUM_ICON8;
        // The level 1 description is one text of name, driver and location with commas between; an
        // empty location leaves a trailing comma, as in "laser,PCL,".
        r.pDescription = s.Put(q.name + u"," + q.driver + u"," + q.location);
        r.pName = s.Put(q.name);
        r.pComment = s.Put(q.comment);
        return r;
      });
    case 2:
      return Pack<PRINTER_INFO_2W>(n, buffer, size, needed, [&](DWORD i, StringArea& s) {
        const Queue& q = qs[i];
        PRINTER_INFO_2W r{};
        r.pServerName = s.PutOrNull(ServerOf(q.name));
        r.pPrinterName = s.Put(q.name);
        r.pShareName = s.Put(q.share);
        r.pPortName = s.Put(q.port);
        r.pDriverName = s.Put(q.driver);
        r.pComment = s.Put(q.comment);
        r.pLocation = s.Put(q.location);
        r.pSepFile = s.Put(u"");
        r.pPrintProcessor = s.Put(u"winprint");
        r.pDatatype = s.Put(u"RAW");
        r.pParameters = s.Put(u"");
        r.Attributes = Attributes(q);
        r.Priority = 1;
        r.Status = q.status;
        std::vector<Job> jobs;
        // When the jobs cannot be listed the count stays 0 and the rest of the record is still
        // delivered.
        if (ListJobs(q.name, &jobs) == ERROR_SUCCESS) r.cJobs = static_cast<DWORD>(jobs.size());
        return r;
      });
    case 4:
      return Pack<PRINTER_INFO_4W>(n, buffer, size, needed, [&](DWORD i, StringArea& s) {
        const Queue& q = qs[i];
        PRINTER_INFO_4W r{};
        r.pPrinterName = s.Put(q.name);
        r.pServerName = s.PutOrNull(ServerOf(q.name));
        r.Attributes = Attributes(q);
        return r;
      });
    case 5:
      return Pack<PRINTER_INFO_5W>(n, buffer, size, needed, [&](DWORD i, StringArea& s) {
        const Queue& q = qs[i];
        PRINTER_INFO_5W r{};
        r.pPrinterName = s.Put(q.name);
        r.pPortName = s.Put(q.port);
        r.Attributes = Attributes(q);
        r.DeviceNotSelectedTimeout = 15000;
        r.TransmissionRetryTimeout = 45000;
        return r;
      });
    default:
      return Fail(ERROR_INVALID_LEVEL);
  }
}

// Returns null with the last error set when the handle table takes no more, so callers can pass
// the result straight on.
HANDLE HandOut(bool server, std::u16string name, DWORD access) {
  auto h = std::make_shared<PrinterHandle>();
  h->server = server;
  h->name = std::move(name);
  h->access = access;
  HANDLE out = plat::RegisterHandle(h);
  if (!out) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return out;
}

}  // namespace

extern "C" {

BOOL WINAPI OpenPrinterW(LPCWSTR printerName, HANDLE* printer, PRINTER_DEFAULTSW* defaults) {
  if (!printer) return Fail(ERROR_INVALID_PARAMETER);
  *printer = nullptr;
  // This has to come before the queue lookup: a transceiver name holds a comma, which no queue
  // name may, so ReadQueue would refuse it.
  if (IsTransceiverName(printerName)) return OpenTransceiver(printerName, printer, defaults);
  std::u16string name;
  if (!TakeText(printerName, kMaxPrinterName, &name)) return Fail(ERROR_INVALID_PRINTER_NAME);
  // An empty name means the print server. `q` then stays empty, and so does the name in the
  // handle; for a queue the handle takes the name as stored, not as the caller spelled it.
  const bool server = name.empty();
  Queue q;
  if (!server) {
    if (DWORD rc = ReadQueue(name, &q); rc != ERROR_SUCCESS) return Fail(rc);
  }
  *printer = HandOut(server, q.name, Grant(server, defaults));
  return *printer != nullptr;
}

BOOL WINAPI ClosePrinter(HANDLE printer) {
  auto h = FindHandle(printer);
  if (!h) return FALSE;
  // The open document is kept in the handle's object, so it is ended while the handle is still in
  // the table. `h` keeps the object alive until this function returns.
  EndOpenDocument(*h);
  // This fails, for instance, when another thread closed the same handle after the lookup above.
  if (!plat::CloseKernelHandle(printer)) return Fail(ERROR_INVALID_HANDLE);
  return TRUE;
}

BOOL WINAPI GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
  auto h = FindQueueHandle(printer);
  if (!h) return FALSE;
  if (!needed) return Fail(ERROR_INVALID_PARAMETER);
  // A list of one queue lets this call share the packing code of EnumPrintersW.
  std::vector<Queue> one(1);
  if (DWORD rc = ReadQueue(h->name, &one[0]); rc != ERROR_SUCCESS) return Fail(rc);
  return PackQueues(one, level, buffer, size, needed);
}

BOOL WINAPI EnumPrintersW(DWORD flags, LPCWSTR name, DWORD level, LPBYTE buffer, DWORD size,
                          LPDWORD needed, LPDWORD returned) {
  if (!needed || !returned) return Fail(ERROR_INVALID_PARAMETER);
  *returned = 0;
  if (name && *name) return Fail(ERROR_INVALID_NAME);  // only the local server is known here
  std::vector<Queue> all, chosen;
  if (DWORD rc = ListQueues(&all); rc != ERROR_SUCCESS) return Fail(rc);
  // Without a server name, PRINTER_ENUM_NAME asks for the local server's queues, just like
  // PRINTER_ENUM_LOCAL. With PRINTER_ENUM_CONNECTIONS alone, "\\srv\laser" is listed and "laser"
  // is not; with none of the three flags the list is empty and the call succeeds.
  const bool local = (flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_NAME)) != 0;
  const bool connections = (flags & PRINTER_ENUM_CONNECTIONS) != 0;
  for (auto& q : all)
    if (ServerOf(q.name).empty() ? local : connections) chosen.push_back(std::move(q));
  if (!PackQueues(chosen, level, buffer, size, needed)) return FALSE;
  *returned = static_cast<DWORD>(chosen.size());
  return TRUE;
}

HANDLE WINAPI AddPrinterW(LPCWSTR serverName, DWORD level, LPBYTE printer) {
  if (serverName && *serverName) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  if (level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return nullptr;
  }
  if (!printer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  PRINTER_INFO_2W info;
  // The record arrives as a byte pointer; copying it needs no alignment of the caller's buffer.
  // The texts it points to are taken over one by one below, each with its own limit.
  std::memcpy(&info, printer, sizeof info);
  Queue q;
  if (!TakeText(info.pPrinterName, kMaxPrinterName, &q.name)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return nullptr;
  }
  if (!TakeText(info.pDriverName, kMaxDriverName, &q.driver) || !TakeText(info.pPortName, kMaxText, &q.port) ||
      !TakeText(info.pComment, kMaxText, &q.comment) || !TakeText(info.pLocation, kMaxText, &q.location) ||
      !TakeText(info.pShareName, kMaxText, &q.share)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  q.attributes = info.Attributes & ~(PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_NETWORK);
  if (DWORD rc = AddQueue(q); rc != ERROR_SUCCESS) {
    SetLastError(rc);
    return nullptr;
  }
  // The maker of a queue gets full access, which includes the delete right, so DeletePrinter works
  // on this handle without opening the queue again.
  return HandOut(false, q.name, PRINTER_ALL_ACCESS);
}

BOOL WINAPI DeletePrinter(HANDLE printer) {
  auto h = FindQueueHandle(printer);
  if (!h) return FALSE;
  // Deleting needs the delete right itself; a handle opened for PRINTER_ACCESS_ADMINISTER alone is
  // refused.
  if (!(h->access & kDelete)) return Fail(ERROR_ACCESS_DENIED);
  // The queue's jobs go with it (their keys with the queue's key; their spool files here).
  std::vector<Job> jobs;
  // The jobs are found through the queue's key, so they have to be listed before DeleteQueue takes
  // that key away. A failed listing does not stop the deletion.
  if (ListJobs(h->name, &jobs) == ERROR_SUCCESS)
    for (const Job& job : jobs) RemoveJob(job);
  if (DWORD rc = DeleteQueue(h->name); rc != ERROR_SUCCESS) return Fail(rc);
  return TRUE;
}

BOOL WINAPI GetPrinterDriverW(HANDLE printer, LPWSTR environment, DWORD level, LPBYTE buffer, DWORD size,
                              LPDWORD needed) {
  auto h = FindQueueHandle(printer);
  if (!h) return FALSE;
  if (!needed) return Fail(ERROR_INVALID_PARAMETER);
  // A null environment stands for the one known here; a given one may differ in letter case only.
  if (environment && !win::StrEqualNoCase(environment, kEnvironment)) return Fail(ERROR_INVALID_ENVIRONMENT);
  if (level != 1) return Fail(ERROR_INVALID_LEVEL);
  Queue q;
  if (DWORD rc = ReadQueue(h->name, &q); rc != ERROR_SUCCESS) return Fail(rc);
  return Pack<DRIVER_INFO_1W>(1, buffer, size, needed, [&](DWORD, StringArea& s) {
    return DRIVER_INFO_1W{s.Put(q.driver)};
  });
}

}  // extern "C"
