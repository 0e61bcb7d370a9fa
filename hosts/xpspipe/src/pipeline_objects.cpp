// The provider, filter link, property bag, manager control and communicator of the pipeline.
#include "pipeline_objects.h"

#include "com_object.h"
#include "part_objects.h"

#include <win/comptr.h>
#include <win/error.h>
#include <win/text.h>

namespace xpspipe {

// ---- InputProvider -------------------------------------------------------------------------

InputProvider::InputProvider(std::shared_ptr<Job> job) : job_(std::move(job)) {
  // Either root part may be absent and is then skipped, so order_ holds no empty entry. With both
  // present and one document of two pages, it holds five entries: XPS document, sequence,
  // document, page, page.
  if (job_->XpsDocumentPart()) order_.push_back(job_->XpsDocumentPart());
  if (job_->SequencePart()) order_.push_back(job_->SequencePart());
  for (const auto& doc : job_->Documents()) {
    order_.push_back(doc.document);
    order_.insert(order_.end(), doc.pages.begin(), doc.pages.end());
  }
}

HRESULT InputProvider::QueryInterface(REFIID iid, void** out) {
  return AnswerQuery(static_cast<IXpsDocumentProvider*>(this),
                     IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IXpsDocumentProvider), out);
}

HRESULT InputProvider::GetXpsPart(IUnknown** part) {
  if (!part) return E_POINTER;
  *part = nullptr;
  // Running out of parts is a success with a null part, and later calls answer the same, since
  // next_ no longer moves.
  if (next_ >= order_.size()) return S_OK;
  // next_ has not moved yet, so the callback gets 0 before the first part and 1 before the second.
  if (onTake_) onTake_(next_);
  // The increment happens whether or not WrapPart succeeds, so a part that fails to wrap is not
  // offered again.
  return WrapPart(job_, order_[next_++], IID_IUnknown, reinterpret_cast<void**>(part));
}

// ---- FilterLink ----------------------------------------------------------------------------

HRESULT FilterLink::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  // The class inherits IUnknown through both interfaces, so a plain cast would be ambiguous.
  // IUnknown must keep resolving to the consumer side, because COM compares objects by that
  // pointer.
  if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IXpsDocumentConsumer)) {
    *out = static_cast<IXpsDocumentConsumer*>(this);
  } else if (IsEqualGUID(iid, IID_IXpsDocumentProvider)) {
    *out = static_cast<IXpsDocumentProvider*>(this);
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

// The typed Send methods all end here. Foreign objects are refused before the lock is taken, so
// they neither wait for room nor reach the next filter.
HRESULT FilterLink::Push(IUnknown* part) {
  if (!part) return E_POINTER;
  if (!UnwrapPart(part, job_.get())) {
    job_->AddError("a filter sent an object that is not a part of the pipeline");
    return E_INVALIDARG;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // Blocks while the queue is full: with the default capacity of 16, the seventeenth untaken part
  // waits. Abort and TakerFinished must also end the wait, or a sender would hang once nobody
  // takes parts.
  changed_.wait(lock, [&] { return queue_.size() < capacity_ || aborted_ || takerDone_; });
  // The order of the checks decides the answer when several flags are set: an abort wins over a
  // closed sender, and a send after closing is an error even if the taker has finished.
  if (aborted_) return E_ABORT;
  if (closed_) {
    job_->AddError("a part was sent after the sender was closed");
    return E_UNEXPECTED;
  }
  if (takerDone_) return S_OK;
  // The queue holds its own reference, so the sender may release the part as soon as this returns.
  part->AddRef();
  queue_.push_back(part);
  // Senders and the taker wait on the same condition variable, so waking just one thread could
  // pick one whose condition is still false.
  changed_.notify_all();
  return S_OK;
}

HRESULT FilterLink::CloseSender() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Closing leaves the queue alone: parts sent earlier are still delivered before the taker sees
  // the end.
  closed_ = true;
  changed_.notify_all();
  return S_OK;
}

HRESULT FilterLink::GetXpsPart(IUnknown** part) {
  if (!part) return E_POINTER;
  *part = nullptr;
  std::unique_lock<std::mutex> lock(mutex_);
  // With three parts queued and the sender closed, three calls return parts and the fourth returns
  // none. Without a close or an abort, an empty queue blocks the taker.
  changed_.wait(lock, [&] { return !queue_.empty() || closed_ || aborted_; });
  // An abort looks like the normal end of input to the taker: S_OK and no part.
  if (aborted_ || queue_.empty()) return S_OK;
  *part = queue_.front();
  // The queue's reference passes to the caller along with the pointer, so there is no AddRef or
  // Release here.
  queue_.pop_front();
  changed_.notify_all();
  return S_OK;
}

void FilterLink::Abort() {
  std::lock_guard<std::mutex> lock(mutex_);
  aborted_ = true;
  // The references taken in Push have no other owner now, since GetXpsPart hands out nothing after
  // an abort.
  for (IUnknown* p : queue_) p->Release();
  queue_.clear();
  changed_.notify_all();
}

void FilterLink::TakerFinished() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Unlike after Abort, later sends succeed and their parts are dropped, so a filter upstream can
  // run to its end without an error.
  takerDone_ = true;
  for (IUnknown* p : queue_) p->Release();
  queue_.clear();
  changed_.notify_all();
}

// ---- PropertyBag ---------------------------------------------------------------------------

PropertyBag::~PropertyBag() {
  // VARIANT is a plain struct, so the map would not free the strings or release the objects inside
  // its values.
  for (auto& [name, value] : values_) VariantClear(&value);
}

HRESULT PropertyBag::QueryInterface(REFIID iid, void** out) {
  return AnswerQuery(static_cast<IPrintPipelinePropertyBag*>(this),
                     IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IPrintPipelinePropertyBag), out);
}

HRESULT PropertyBag::AddProperty(LPCWSTR name, const VARIANT* value) {
  if (!name || !value) return E_POINTER;
  // The deep copy is made before locking and before the map is touched, so a failed copy leaves
  // any earlier value in place.
  VARIANT copy;
  VariantInit(&copy);
  if (HRESULT hr = VariantCopy(&copy, value); FAILED(hr)) return hr;
  std::lock_guard<std::mutex> lock(mutex_);
  auto [it, fresh] = values_.emplace(name, copy);
  // For a name already present, emplace changes nothing. The old value must be cleared before it
  // is overwritten, or its string or reference would leak. Either way the map ends up owning the
  // copy.
  if (!fresh) {
    VariantClear(&it->second);
    it->second = copy;
  }
  return S_OK;
}

HRESULT PropertyBag::GetProperty(LPCWSTR name, VARIANT* value) {
  if (!name || !value) return E_POINTER;
  // A missing name therefore leaves an empty VARIANT. The previous contents are overwritten, not
  // freed, so the caller must not pass a value that still owns something.
  VariantInit(value);
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(name);
  if (it == values_.end()) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  // Copied while the lock is held, so another thread cannot replace or delete the stored value
  // midway.
  return VariantCopy(value, &it->second);
}

BOOL PropertyBag::DeleteProperty(LPCWSTR name) {
  if (!name) return FALSE;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(name);
  if (it == values_.end()) return FALSE;
  VariantClear(&it->second);
  values_.erase(it);
  return TRUE;
}

void PropertyBag::SetText(const char16_t* name, const std::u16string& text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  // The explicit length keeps any null characters inside the text.
  v.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  AddProperty(name, &v);
  // AddProperty stored its own copy, so this string is still ours to free.
  VariantClear(&v);
}

void PropertyBag::SetNumber(const char16_t* name, ULONG number) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UI4;
  v.ulVal = number;
  AddProperty(name, &v);
}

void PropertyBag::SetHandle(const char16_t* name, void* handle) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BYREF;
  v.byref = handle;
  AddProperty(name, &v);
}

void PropertyBag::SetObject(const char16_t* name, IUnknown* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  // The pointer is borrowed: VariantCopy in AddProperty takes the bag's own reference. Clearing v
  // here would release one that belongs to the caller.
  v.punkVal = object;
  AddProperty(name, &v);
}

// ---- ManagerControl ------------------------------------------------------------------------

HRESULT ManagerControl::QueryInterface(REFIID iid, void** out) {
  return AnswerQuery(static_cast<IPrintPipelineManagerControl*>(this),
                     IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IPrintPipelineManagerControl), out);
}

HRESULT ManagerControl::RequestShutdown(HRESULT reason, IImgErrorInfo*) {
  {
    // The lock covers just the record. The callback runs outside it, so it may call Report without
    // deadlocking.
    std::lock_guard<std::mutex> lock(mutex_);
    report_.shutdownRequests.push_back(reason);
  }
  if (onShutdown_) onShutdown_(reason);
  return S_OK;
}

HRESULT ManagerControl::FilterFinished() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++report_.filterFinished;
  return S_OK;
}

FilterReport ManagerControl::Report() {
  // Returns a snapshot by value, which later reports do not change.
  std::lock_guard<std::mutex> lock(mutex_);
  return report_;
}

// ---- Communicator --------------------------------------------------------------------------

namespace {

// An object that answers IUnknown and nothing else.
class BareUnknown final : public IUnknown {
  XPSPIPE_REFCOUNTED
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return AnswerQuery(static_cast<IUnknown*>(this), IsEqualGUID(iid, IID_IUnknown), out);
  }
};

}  // namespace

HRESULT Communicator::QueryInterface(REFIID iid, void** out) {
  return AnswerQuery(static_cast<IInterFilterCommunicator*>(this),
                     IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IInterFilterCommunicator), out);
}

HRESULT TakenPartRecorder::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IXpsDocumentProvider)) {
    *out = static_cast<IXpsDocumentProvider*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT TakenPartRecorder::GetXpsPart(IUnknown** part) {
  // Called without the lock because the provider may block, as a FilterLink does; LastTaken can
  // still answer meanwhile.
  HRESULT hr = provider_->GetXpsPart(part);
  // A failure or the end of input keeps the previous name, so the last real part stays on record.
  if (FAILED(hr) || !part || !*part) return hr;
  std::string name = "the XPS document";
  win::ComPtr<IPartBase> base;
  BSTR uri = nullptr;
  // A part without IPartBase or without a URI keeps the default name set above.
  if (SUCCEEDED((*part)->QueryInterface(IID_IPartBase, base.PutVoid())) && base && SUCCEEDED(base->GetUri(&uri)) && uri) {
    name = "'" + win::Utf16ToUtf8(uri) + "'";
    SysFreeString(uri);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  last_ = std::move(name);
  return hr;
}

std::string TakenPartRecorder::LastTaken() {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_;
}

HRESULT Communicator::RequestReader(void** reader) {
  if (!reader) return E_POINTER;
  // With the neighbours hidden, the call still succeeds; the filter finds out when it queries the
  // object for a part interface.
  if (hide_) {
    *reader = NewComObject<BareUnknown>();
    return S_OK;
  }
  reader_->AddRef();
  *reader = reader_;
  return S_OK;
}

HRESULT Communicator::RequestWriter(void** writer) {
  if (!writer) return E_POINTER;
  if (hide_) {
    *writer = NewComObject<BareUnknown>();
    return S_OK;
  }
  writer_->AddRef();
  *writer = writer_;
  return S_OK;
}

// ---- ticket factory ------------------------------------------------------------------------

namespace {

class TicketFactory final : public IPrintReadStreamFactory {
  XPSPIPE_REFCOUNTED
  explicit TicketFactory(std::shared_ptr<const std::vector<uint8_t>> ticket) : ticket_(std::move(ticket)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    return AnswerQuery(static_cast<IPrintReadStreamFactory*>(this),
                       IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IPrintReadStreamFactory), out);
  }
  HRESULT STDMETHODCALLTYPE GetStream(IPrintReadStream** stream) override {
    if (!stream) return E_POINTER;
    *stream = NewMemoryReadStream(ticket_);
    return S_OK;
  }

 private:
  std::shared_ptr<const std::vector<uint8_t>> ticket_;
};

}  // namespace

IPrintReadStreamFactory* NewTicketFactory(std::shared_ptr<const std::vector<uint8_t>> ticket) {
  return NewComObject<TicketFactory>(std::move(ticket));
}

}  // namespace xpspipe
