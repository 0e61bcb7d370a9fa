// Running a chain of filters over a job, and the pass-through copy when there is none.
#include "xpspipe/pipeline.h"

#include "job.h"
#include "output_file.h"
#include "package_writer.h"
#include "pipeline_objects.h"

#include <plat/file_read.h>
#include <plat/identity.h>
#include <plat/parse_failure.h>
#include <plat/settings.h>
#include <win/com.h>
#include <win/comptr.h>
#include <win/module.h>
#include <win/print_pipeline.h>
#include <win/spooler.h>
#include <win/sync.h>
#include <win/text.h>

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <thread>

namespace xpspipe {
namespace {

// RunPipeline opens the input into a shared Job, puts an InputProvider at the head and a
// PackageWriter at the tail, and joins the filters between them with FilterLink objects. Filters
// are loaded and initialised in turn on the calling thread; then each runs StartOperation on a
// thread of its own while the caller waits for them to end or for a shutdown to deliver. With no
// filters, CopyThrough moves the parts on the calling thread instead. Errors gather in the result
// and in the job, and one in either keeps the output from being committed.
constexpr const char kEmptyTicket[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
    "xmlns:psk=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords\" version=\"1\"/>";

struct KnownFilter {
  const char* file;
  CLSID clsid;
};

const KnownFilter kKnownFilters[] = {
    {"VLDRXLAY.DLL", {0xE7B35B1D, 0xE24F, 0x4E37, {0xBF, 0x9D, 0x4C, 0x93, 0x58, 0x4C, 0xE3, 0xB7}}},
    {"VLDRXWMK.DLL", {0x2DC2E9B9, 0x543D, 0x4A2E, {0x93, 0xED, 0xDB, 0x2E, 0x93, 0x25, 0x46, 0x75}}},
    {"VLDRXBLK.DLL", {0x2B380614, 0xAB54, 0x4388, {0xA5, 0x65, 0x38, 0xCA, 0x09, 0x65, 0x17, 0xBB}}},
};

std::string HexResult(HRESULT hr) {
  // Ten characters and the terminator, as in 0x80004005, fit in the 16 bytes.
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  return text;
}

// Passes every part of the provider to the consumer by its kind, as a filter without
// overrides would.
HRESULT CopyThrough(IXpsDocumentProvider* provider, IXpsDocumentConsumer* consumer) {
  for (;;) {
    win::ComPtr<IUnknown> part;
    HRESULT hr = provider->GetXpsPart(part.Put());
    if (FAILED(hr)) return hr;
    // Success with a null part marks the end of the input; a failed call has already returned
    // above.
    if (!part) break;
    win::ComPtr<IXpsDocument> xps;
    win::ComPtr<IFixedDocumentSequence> seq;
    win::ComPtr<IFixedDocument> doc;
    win::ComPtr<IFixedPage> page;
    // The first interface the part answers picks the Send call, and a part answering none of the
    // four goes out as unknown.
    if (SUCCEEDED(part.As(&xps))) hr = consumer->SendXpsDocument(xps.Get());
    else if (SUCCEEDED(part.As(&seq))) hr = consumer->SendFixedDocumentSequence(seq.Get());
    else if (SUCCEEDED(part.As(&doc))) hr = consumer->SendFixedDocument(doc.Get());
    else if (SUCCEEDED(part.As(&page))) hr = consumer->SendFixedPage(page.Get());
    else hr = consumer->SendXpsUnknown(part.Get());
    if (FAILED(hr)) return hr;
  }
  // The consumer is closed only after every part went through; an earlier failure returns without
  // closing it.
  return consumer->CloseSender();
}

// One loaded filter of the chain.
struct Stage {
  // Freed by RunPipeline only after the filter object, whose code lives in this module, is
  // released.
  HMODULE module = nullptr;
  win::ComPtr<IPrintPipelineFilter> filter;
  std::unique_ptr<ManagerControl> control;
  std::unique_ptr<Communicator> communicator;
  std::unique_ptr<TakenPartRecorder> taken;
  std::thread thread;
  // Written by the stage's thread and read after the join, so it needs no lock.
  HRESULT result = S_OK;
  std::string parseFailure;  // the XML readers' account, when the filter failed after one
};

// "filter 'F' failed with 0x80004005 on part '/P' (the last part it took); the XML reader
// said: line 1, column 9: ..."
std::string FilterFailure(const std::string& path, const Stage& s) {
  std::string text = "filter '" + path + "' failed with " + HexResult(s.result);
  // The recorder is null when loading stopped before this stage was connected; the part is then
  // left out of the text.
  std::string part = s.taken ? s.taken->LastTaken() : std::string();
  if (!part.empty()) text += " on " + part + " (the last part it took)";
  if (!s.parseFailure.empty()) text += "; the XML reader said: " + s.parseFailure;
  return text;
}

}  // namespace

bool KnownFilterClsid(const std::string& path, CLSID* clsid) {
  size_t slash = path.rfind('/');
  // Only "/" separates folders. "/a/b/vldrxwmk.dll" gives "vldrxwmk.dll", which matches its row
  // whatever the case; a path without a slash is compared whole.
  std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
  for (const auto& f : kKnownFilters) {
    if (win::StrEqualNoCase(f.file, file.c_str())) {
      *clsid = f.clsid;
      return true;
    }
  }
  return false;
}

RunResult RunPipeline(const RunOptions& options) {
  RunResult result;
  auto job = std::make_shared<Job>();
  std::string error;
  OutputFile output;
  // Checked before the input is opened, so an unusable output ends the run early. Nothing is
  // created until the filters have succeeded.
  if (!output.Check(options.output, &error)) {
    result.errors.push_back(error);
    return result;
  }
  if (!plat::CheckRegularFile(options.input, &error)) {
    result.errors.push_back(error);
    return result;
  }
  if (!job->OpenInput(options.input, &error)) {
    result.errors.push_back("cannot read '" + options.input + "': " + error);
    return result;
  }
  // Runs with the input open but before the writer, the provider or any filter exists.
  if (options.prepare) options.prepare(*job);

  PackageWriter writer(job);
  writer.OnPage(options.onPage);
  InputProvider input(job);

  // The "- 1" drops the string literal's terminating zero, which must not become part of the XML.
  auto ticket = std::make_shared<const std::vector<uint8_t>>(
      options.userTicket.empty() ? std::vector<uint8_t>(kEmptyTicket, kEmptyTicket + sizeof kEmptyTicket - 1)
                                 : options.userTicket);
  PropertyBag bag;
  {
    win::ComPtr<IPrintReadStreamFactory> factory;
    factory.Attach(NewTicketFactory(ticket));
    if (!options.withoutUserTicket) bag.SetObject(u"PerUserPrintTicket", factory.Get());
  }
  bag.SetText(u"PrinterName", options.printerName);
  bag.SetNumber(u"PrintJobId", options.jobId);
  // The spooler's handle of the queue (when the layer's spooler has it) and the submitting
  // user's token, which a filter uses to delete the job on a fatal error.
  // The queue is looked up only when the layer's state folder is set, so that a run without it
  // leaves no state behind.
  HANDLE printer = nullptr;
  if (plat::Setting("ROOT") && OpenPrinterW(options.printerName.c_str(), &printer, nullptr) && printer) bag.SetHandle(u"PrinterHandle", printer);
  HANDLE token = plat::CreateUserToken(plat::ProcessUser().uid);
  if (token) bag.SetHandle(u"UserSecurityToken", token);
  struct HandleCloser {
    HANDLE printer, token;
    ~HandleCloser() {
      if (printer) ClosePrinter(printer);
      if (token) CloseHandle(token);
    }
  } closeHandles{printer, token};

  // From here on failures clear this flag instead of returning, so that cleanup, job errors,
  // warnings and counts are still handled below.
  bool ok = true;
  if (options.filters.empty()) {
    HRESULT hr = CopyThrough(&input, &writer);
    if (FAILED(hr)) {
      result.errors.push_back("copying the package failed with " + HexResult(hr));
      ok = false;
    }
  } else {
    size_t n = options.filters.size();
    std::vector<std::unique_ptr<FilterLink>> links;
    // n filters need n - 1 links, links[i] standing between filters i and i + 1. One filter needs
    // none and talks to the input and the writer directly.
    for (size_t i = 0; i + 1 < n; ++i) links.push_back(std::make_unique<FilterLink>(job));
    // Sized once and never resized, because the threads refer to its elements.
    std::vector<Stage> stages(n);

    // Guards the two shutdown flags and the count of running filters.
    std::mutex mutex;
    std::condition_variable wake;
    bool shutdownAsked = false;
    bool shutdownDelivered = false;
    size_t running = 0;
    if (options.shutdownAfterParts > 0) {
      input.OnTake([&](size_t taken) {
        // Equality makes this fire at one count only. The taking call then blocks until the
        // waiting thread below has called ShutdownOperation on every filter; wait releases the
        // mutex meanwhile.
        if (taken != options.shutdownAfterParts) return;
        std::unique_lock<std::mutex> lock(mutex);
        shutdownAsked = true;
        wake.notify_all();
        wake.wait(lock, [&] { return shutdownDelivered; });
      });
    }

    for (size_t i = 0; i < n && ok; ++i) {
      Stage& s = stages[i];
      const FilterModule& m = options.filters[i];
      std::u16string path = win::Utf8ToUtf16(m.path);
      s.module = LoadLibraryW(path.c_str());
      if (!s.module) {
        result.errors.push_back("cannot load filter '" + m.path + "'");
        ok = false;
        break;
      }
      auto getClassObject = win::GetProc<DllGetClassObjectFn>(s.module, "DllGetClassObject");
      if (!getClassObject) {
        result.errors.push_back("filter '" + m.path + "' exports no DllGetClassObject");
        ok = false;
        break;
      }
      HRESULT hr = getClassObject(m.clsid, IID_IPrintPipelineFilter, s.filter.PutVoid());
      if (FAILED(hr) || !s.filter) {
        result.errors.push_back("filter '" + m.path + "' made no filter object (" + HexResult(hr) + ")");
        ok = false;
        break;
      }
      // The callback only raises the flag, and the caller's thread does the shutting down. The
      // codes asked for are collected from Report() after the run.
      s.control = std::make_unique<ManagerControl>([&](HRESULT) {
        std::lock_guard<std::mutex> lock(mutex);
        shutdownAsked = true;
        wake.notify_all();
      });
      // With three filters, the middle one reads links[0] and sends to links[1]; the first reads
      // the input and the last sends to the writer.
      IXpsDocumentProvider* reader = i == 0 ? static_cast<IXpsDocumentProvider*>(&input)
                                            : static_cast<IXpsDocumentProvider*>(links[i - 1].get());
      IXpsDocumentConsumer* next = i + 1 == n ? static_cast<IXpsDocumentConsumer*>(&writer)
                                              : static_cast<IXpsDocumentConsumer*>(links[i].get());
      s.taken = std::make_unique<TakenPartRecorder>(reader);
      s.communicator = std::make_unique<Communicator>(s.taken.get(), next);
      if (options.neighboursWithoutInterfaces) s.communicator->HideNeighbours();
      hr = s.filter->InitializeFilter(s.communicator.get(), &bag, s.control.get());
      if (FAILED(hr)) {
        result.errors.push_back("filter '" + m.path + "' failed to initialise (" + HexResult(hr) + ")");
        ok = false;
      }
    }

    if (ok) {
      // Set before any thread starts, so a filter that ends at once cannot count down from zero.
      running = n;
      for (size_t i = 0; i < n; ++i) {
        stages[i].thread = std::thread([&, i] {
          if (options.beforeStart) options.beforeStart(i);
          // Cleared just before the filter starts, so that text read after a failure does not come
          // from earlier parsing.
          plat::ClearParseFailure();
          HRESULT hr = stages[i].filter->StartOperation();
          stages[i].result = hr;
          if (FAILED(hr)) stages[i].parseFailure = plat::ParseFailureText();
          // The filter takes no more parts, and the next one sees the end of what it sent.
          if (i > 0) links[i - 1]->TakerFinished();
          // Done whether the filter succeeded or failed. The last filter has no link after it, so
          // closing the writer is left to the filter itself and checked below.
          if (i + 1 < n) links[i]->CloseSender();
          std::lock_guard<std::mutex> lock(mutex);
          --running;
          wake.notify_all();
        });
      }
      std::unique_lock<std::mutex> lock(mutex);
      bool shutdownSent = false;
      while (running > 0) {
        // Once the shutdown is sent, only the end of all filters satisfies the wait, so a second
        // request does not send it again.
        wake.wait(lock, [&] { return running == 0 || (shutdownAsked && !shutdownSent); });
        if (shutdownAsked && !shutdownSent) {
          shutdownSent = true;
          // Released for the calls below, because finishing threads and shutdown requests take
          // this same mutex.
          lock.unlock();
          for (auto& link : links) link->Abort();
          for (auto& s : stages) s.filter->ShutdownOperation();
          lock.lock();
          shutdownDelivered = true;
          wake.notify_all();
        }
      }
      lock.unlock();
      // Threads must be joined before the stages, links and mutex they refer to go out of scope.
      for (auto& s : stages) s.thread.join();
    }

    // Covers every configured filter, even those never loaded, so result.filters has one entry for
    // each in chain order.
    for (size_t i = 0; i < n; ++i) {
      Stage& s = stages[i];
      s.filter.Reset();
      FilterOutcome outcome;
      outcome.startResult = s.result;
      if (s.control) {
        FilterReport report = s.control->Report();
        outcome.shutdownRequests = report.shutdownRequests;
        outcome.filterFinished = report.filterFinished;
      }
      // If setup failed, its error is already recorded and no filter was started, so there is
      // nothing to add.
      if (ok) {
        if (FAILED(s.result)) result.errors.push_back(FilterFailure(options.filters[i].path, s));
        // A shutdown request fails the job even when StartOperation returned success.
        for (HRESULT hr : outcome.shutdownRequests)
          result.errors.push_back("filter '" + options.filters[i].path + "' asked to shut the job down (" + HexResult(hr) + ")");
      }
      result.filters.push_back(outcome);
      if (s.module) FreeLibrary(s.module);
    }
    if (!result.errors.empty()) ok = false;
    if (ok && !writer.SenderClosed()) {
      result.errors.push_back("the last filter did not close its sender");
      ok = false;
    }
  }

  // The package goes into a file of its own beside the output, which replaces the output only
  // when nothing failed; a failed job leaves whatever stood there as it was.
  if (ok && !output.Create(&error)) {
    result.errors.push_back(error);
    ok = false;
  }
  if (ok) ok = writer.Write(output.TemporaryPath());
  for (const auto& e : job->Errors()) result.errors.push_back(e);
  result.warnings = job->Warnings();
  // An error recorded in the job blocks the commit even if Write returned true.
  if (!result.errors.empty()) ok = false;
  if (ok && !output.Commit(&error)) {
    result.errors.push_back(error);
    ok = false;
  }
  // The counts are filled in for failed runs too, except those that returned before the pipeline
  // was set up.
  result.pages = writer.PageCount();
  result.inputParts = input.Total();
  result.inputPartsTaken = input.Taken();
  result.ok = ok;
  return result;
}

}  // namespace xpspipe
