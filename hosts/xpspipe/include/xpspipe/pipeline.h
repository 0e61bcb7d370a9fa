// The XPS print filter pipeline stand-in: runs a chain of filter modules over an XPS package
// and writes what the last filter sends into a new package.
//
// Filters are loaded as the pipeline loads them: the module by its path, DllGetClassObject with
// the filter's CLSID for IPrintPipelineFilter, InitializeFilter with the communicator, the job's
// property bag and a manager control, then StartOperation on a thread of the pipeline's own.
// A shutdown request from any filter makes the pipeline call ShutdownOperation on every filter
// from its control thread. With no filter the package is copied through the same provider and
// consumer.
//
// The job's property bag holds "PerUserPrintTicket", "PrinterName", "PrintJobId",
// "UserSecurityToken" (a token of the process's user) and, when the layer's spooler knows the
// printer, "PrinterHandle".
#pragma once

#include <win/guid.h>
#include <win/hresult.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace xpspipe {

class Job;

struct FilterModule {
  std::string path;  // absolute path of the filter module
  CLSID clsid;
};

struct RunOptions {
  std::string input;
  std::string output;
  std::vector<FilterModule> filters;
  std::u16string printerName = u"xpspipe";
  std::vector<uint8_t> userTicket;  // empty: a ticket with no features
  uint32_t jobId = 1;
  std::function<void(size_t pages)> onPage;
  // Called with the job before the first filter starts (tests arm faults here).
  std::function<void(Job&)> prepare;

  // Knobs for tests of a filter's error policy.
  // Runs on each filter's pipeline thread just before its StartOperation (index in the chain).
  std::function<void(size_t filter)> beforeStart;
  // The property bag holds no "PerUserPrintTicket".
  bool withoutUserTicket = false;
  // The communicators hand out neighbours that answer IUnknown only.
  bool neighboursWithoutInterfaces = false;
  // Once this many input parts went to the first filter, the control thread calls
  // ShutdownOperation on every filter before the next part is handed out (0: never).
  size_t shutdownAfterParts = 0;
};

struct FilterOutcome {
  HRESULT startResult = S_OK;
  std::vector<HRESULT> shutdownRequests;
  int filterFinished = 0;
};

struct RunResult {
  bool ok = false;
  std::vector<std::string> errors;
  // What the package lost without failing the job: relationships whose target is not in it.
  std::vector<std::string> warnings;
  std::vector<FilterOutcome> filters;
  size_t pages = 0;
  // Parts of the input package, and how many of them the first filter took.
  size_t inputParts = 0;
  size_t inputPartsTaken = 0;
};

RunResult RunPipeline(const RunOptions& options);

// The CLSID of one of the system's filter modules, known by file name (VLDRXLAY.DLL,
// VLDRXWMK.DLL, VLDRXBLK.DLL); false for any other name.
bool KnownFilterClsid(const std::string& path, CLSID* clsid);

}  // namespace xpspipe
