// The end of the chain: the consumer that takes what the last filter sends and writes it into a
// new XPS package.
//
// The sequence and document markup is rebuilt from the order of the Send calls, each
// DocumentReference and PageContent with the attributes (and a page's LinkTargets) the input gave
// it; each page, document and sequence gets the relationships of its ticket (and a page those of
// its required resources); every part keeps the input's other relationships, their targets
// re-resolved by name: a part that only such a relationship reaches (core properties, a
// signature origin, discard control...) goes out with its source, and a relationship whose
// target is not in the output is left out with a warning of the job. Content types name every
// part. Font parts a filter marked are obfuscated with the
// key of their name; stored fonts are copied as they are. Parts are checked as they arrive and
// again when the package is written: a part sent twice, a page before any document, a part that
// is not the pipeline's, and a part whose write stream was never closed are errors.
#pragma once

#include "job.h"

#include <win/xps_parts.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace xpspipe {

class PackageWriter final : public IXpsDocumentConsumer {
 public:
  explicit PackageWriter(std::shared_ptr<Job> job);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE SendXpsUnknown(IUnknown* unknown) override;
  HRESULT STDMETHODCALLTYPE SendXpsDocument(IXpsDocument* document) override;
  HRESULT STDMETHODCALLTYPE SendFixedDocumentSequence(IFixedDocumentSequence* sequence) override;
  HRESULT STDMETHODCALLTYPE SendFixedDocument(IFixedDocument* document) override;
  HRESULT STDMETHODCALLTYPE SendFixedPage(IFixedPage* page) override;
  HRESULT STDMETHODCALLTYPE CloseSender() override;
  HRESULT STDMETHODCALLTYPE GetNewEmptyPart(LPCWSTR uri, REFIID iid, void** part,
                                           IPrintWriteStream** stream) override;

  // Called after each page with the number of pages so far.
  void OnPage(std::function<void(size_t)> callback) { onPage_ = std::move(callback); }
  bool SenderClosed() const { return closed_; }
  size_t PageCount() const { return pages_; }

  // Writes the package; false (the reasons in the job's errors) when the parts sent do not make
  // one, a part is still open, or the file cannot be written.
  bool Write(const std::string& path);

 private:
  HRESULT Accept(IUnknown* part, PartKind expected, PartRef* record);

  std::shared_ptr<Job> job_;
  std::atomic<ULONG> refs_{1};
  bool closed_ = false;
  size_t pages_ = 0;
  PartRef xpsDocument_;
  PartRef sequence_;
  std::vector<InputDocument> documents_;
  std::vector<PartRef> loose_;
  std::set<const PartRecord*> sent_;
  std::function<void(size_t)> onPage_;
};

}  // namespace xpspipe
