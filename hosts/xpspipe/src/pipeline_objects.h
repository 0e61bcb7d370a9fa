// The objects the pipeline hands to each filter: the provider of the input package's parts,
// the link between two filters of a chain, the property bag of the job, the manager control
// that records what a filter reports, and the communicator that connects a filter to its
// neighbours.
#pragma once

#include "job.h"

#include <win/print_pipeline.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace xpspipe {

// The parts of the input package in document order: the XPS document, the sequence, then each
// document followed by its pages; then S_OK with no part.
class InputProvider final : public IXpsDocumentProvider {
 public:
  explicit InputProvider(std::shared_ptr<Job> job);
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs_; }
  HRESULT STDMETHODCALLTYPE GetXpsPart(IUnknown** part) override;
  // Called with the number of parts handed out so far, before each part is handed out.
  void OnTake(std::function<void(size_t taken)> onTake) { onTake_ = std::move(onTake); }
  size_t Total() const { return order_.size(); }
  size_t Taken() const { return next_; }

 private:
  std::shared_ptr<Job> job_;
  std::atomic<ULONG> refs_{1};
  std::function<void(size_t)> onTake_;
  std::vector<PartRef> order_;
  size_t next_ = 0;
};

// The connection between two filters: what one sends, the next takes, through a bounded queue
// (so a fast filter waits for a slow one instead of holding the whole job).
class FilterLink final : public IXpsDocumentConsumer, public IXpsDocumentProvider {
 public:
  explicit FilterLink(std::shared_ptr<Job> job, size_t capacity = 16) : job_(std::move(job)), capacity_(capacity) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs_; }

  HRESULT STDMETHODCALLTYPE SendXpsUnknown(IUnknown* unknown) override { return Push(unknown); }
  HRESULT STDMETHODCALLTYPE SendXpsDocument(IXpsDocument* document) override { return Push(document); }
  HRESULT STDMETHODCALLTYPE SendFixedDocumentSequence(IFixedDocumentSequence* sequence) override { return Push(sequence); }
  HRESULT STDMETHODCALLTYPE SendFixedDocument(IFixedDocument* document) override { return Push(document); }
  HRESULT STDMETHODCALLTYPE SendFixedPage(IFixedPage* page) override { return Push(page); }
  HRESULT STDMETHODCALLTYPE CloseSender() override;
  HRESULT STDMETHODCALLTYPE GetNewEmptyPart(LPCWSTR uri, REFIID iid, void** part, IPrintWriteStream** stream) override {
    return job_->NewEmptyPart(uri, iid, part, stream);
  }
  HRESULT STDMETHODCALLTYPE GetXpsPart(IUnknown** part) override;

  // Ends the link: senders are refused (E_ABORT) and the taker sees the end.
  void Abort();
  // The taker has finished: later sends are dropped without blocking.
  void TakerFinished();

 private:
  HRESULT Push(IUnknown* part);

  std::shared_ptr<Job> job_;
  size_t capacity_;
  std::atomic<ULONG> refs_{1};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<IUnknown*> queue_;
  bool closed_ = false;
  bool aborted_ = false;
  bool takerDone_ = false;
};

// A filter's view of its provider that remembers the name of the last part it took, so that a
// filter's failure can be reported with the part it was working on.
class TakenPartRecorder final : public IXpsDocumentProvider {
 public:
  explicit TakenPartRecorder(IXpsDocumentProvider* provider) : provider_(provider) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs_; }
  HRESULT STDMETHODCALLTYPE GetXpsPart(IUnknown** part) override;
  // The last part taken, as a message names it ("'/Documents/1/Pages/1.fpage'", "the XPS
  // document"); empty before the first.
  std::string LastTaken();

 private:
  IXpsDocumentProvider* provider_;
  std::atomic<ULONG> refs_{1};
  std::mutex mutex_;
  std::string last_;
};

class PropertyBag final : public IPrintPipelinePropertyBag {
 public:
  PropertyBag() = default;
  ~PropertyBag();
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs_; }
  HRESULT STDMETHODCALLTYPE AddProperty(LPCWSTR name, const VARIANT* value) override;
  // A missing name answers HRESULT_FROM_WIN32(ERROR_NOT_FOUND).
  HRESULT STDMETHODCALLTYPE GetProperty(LPCWSTR name, VARIANT* value) override;
  BOOL STDMETHODCALLTYPE DeleteProperty(LPCWSTR name) override;

  // Conveniences for the host: a text, a 32-bit number, a handle, an object.
  void SetText(const char16_t* name, const std::u16string& text);
  void SetNumber(const char16_t* name, ULONG number);
  void SetHandle(const char16_t* name, void* handle);
  void SetObject(const char16_t* name, IUnknown* object);

 private:
  std::atomic<ULONG> refs_{1};
  std::mutex mutex_;
  std::map<std::u16string, VARIANT> values_;
};

// What a filter reported to the pipeline.
struct FilterReport {
  std::vector<HRESULT> shutdownRequests;
  int filterFinished = 0;
};

class ManagerControl final : public IPrintPipelineManagerControl {
 public:
  explicit ManagerControl(std::function<void(HRESULT)> onShutdown = {}) : onShutdown_(std::move(onShutdown)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs_; }
  HRESULT STDMETHODCALLTYPE RequestShutdown(HRESULT reason, IImgErrorInfo* info) override;
  HRESULT STDMETHODCALLTYPE FilterFinished() override;
  FilterReport Report();

 private:
  std::atomic<ULONG> refs_{1};
  std::function<void(HRESULT)> onShutdown_;
  std::mutex mutex_;
  FilterReport report_;
};

class Communicator final : public IInterFilterCommunicator {
 public:
  Communicator(IXpsDocumentProvider* reader, IXpsDocumentConsumer* writer) : reader_(reader), writer_(writer) {}
  // Hands out neighbours that answer IUnknown only (a test of the filters' connection check).
  void HideNeighbours() { hide_ = true; }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs_; }
  HRESULT STDMETHODCALLTYPE RequestReader(void** reader) override;
  HRESULT STDMETHODCALLTYPE RequestWriter(void** writer) override;

 private:
  std::atomic<ULONG> refs_{1};
  IXpsDocumentProvider* reader_;
  IXpsDocumentConsumer* writer_;
  bool hide_ = false;
};

// The factory of the user's print ticket ("PerUserPrintTicket"): a fresh stream per call.
IPrintReadStreamFactory* NewTicketFactory(std::shared_ptr<const std::vector<uint8_t>> ticket);

}  // namespace xpspipe
