// Handles of the spooler: the local print server or one queue, with the access granted at open.
// They live in the layer's handle table, so a closed or forged handle is refused. A port's
// transceiver (OpenPrinterW of ",XcvPort <port>") is a handle of the same kind with its port set;
// queue calls refuse it.
#pragma once

#include <plat/handles.h>
#include <win/types.h>

#include <memory>
#include <mutex>
#include <string>

struct PRINTER_DEFAULTSW;

namespace plat::spool {

struct PrinterHandle : KernelObject {
  int Kind() const override { return kKindPrinter; }
  bool server = false;
  std::u16string name;  // the queue's name as stored
  DWORD access = 0;
  std::u16string xcvPort;  // set for a port's transceiver
  // The document started on this handle (job 0: none), guarded by docMutex.
  std::mutex docMutex;
  DWORD docJob = 0;
  std::string docFile;  // native path of the job's spool file
  DWORD docPages = 0;
};

// The object of an open handle, or null with ERROR_INVALID_HANDLE set.
std::shared_ptr<PrinterHandle> FindHandle(HANDLE printer);
// The object of an open queue handle, or null with ERROR_INVALID_HANDLE set.
std::shared_ptr<PrinterHandle> FindQueueHandle(HANDLE printer);
// True when the handle may change what it opened (settings, data, forms).
bool MayAdminister(const PrinterHandle& h);
// Ends the document open on the handle, if any (as EndDocPrinter does).
void EndOpenDocument(PrinterHandle& h);
// True when `name` is a transceiver name ("[\\server\],XcvPort <port>"); then opens it.
bool IsTransceiverName(const char16_t* name);
BOOL OpenTransceiver(const char16_t* name, HANDLE* printer, const PRINTER_DEFAULTSW* defaults);
// Hands a job that ended on a USB port to the port side, when one is set; true when it took it.
bool DeliverToPortSide(const std::u16string& queue, DWORD jobId, const std::string& spoolFile);

}  // namespace plat::spool
