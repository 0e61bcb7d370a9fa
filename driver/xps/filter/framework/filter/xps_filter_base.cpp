// The XPS filter base: the part loop, its default hooks, the connection to the neighbours and
// the error policy.
#include "filter/xps_filter_base.h"

#include "core/xd_exception.h"
#include "filter/windows_version.h"

#include <new>

namespace xpsfw {
namespace {

// A hook's result; what escapes it as an exception becomes a failure all the same.
template <typename Body>
HRESULT Guarded(Body&& body) {
  try {
    return body();
  } catch (const CXDException& e) {
    return e.hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// Takes over the reference that an out-parameter of type void** delivered.
win::ComPtr<IUnknown> Adopt(void* object) {
  win::ComPtr<IUnknown> held;
  held.Attach(static_cast<IUnknown*>(object));
  return held;
}

}  // namespace

HRESULT XpsFilterBase::StartOperation() {
  HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (SUCCEEDED(result)) {
    result = Guarded([&] { return ConnectReaderWriter(); });
    if (SUCCEEDED(result)) result = Guarded([&] { return LoadUserPrintTicket(); });
    if (SUCCEEDED(result)) {
      result = RunPartLoop();
      if (consumer_) consumer_->CloseSender();
    }
    CoUninitialize();
  }
  NotifyFilterFinished();
  return result;
}

HRESULT XpsFilterBase::RunPartLoop() {
  HRESULT hr = S_OK;
  if (!provider_ || !consumer_) return HandleFatalError(E_PENDING);
  for (;;) {
    win::ComPtr<IUnknown> part;
    hr = provider_->GetXpsPart(part.Put());
    if (FAILED(hr)) break;
    // The flag is read once per part: a part taken after ShutdownOperation is not looked at.
    if (!part || Finished()) {
      part.Reset();
      hr = Guarded([&] { return OnEndOfParts(); });
      if (SUCCEEDED(hr)) return S_OK;
      break;
    }
    hr = DispatchPart(part.Get());
    if (FAILED(hr)) break;
  }
  return HandleFatalError(hr);
}

// Calls the hook with the part's interface when the part answers it.
template <typename Interface>
bool XpsFilterBase::TryHook(IUnknown* part, HRESULT (XpsFilterBase::*hook)(Interface*), HRESULT* hr) {
  win::ComPtr<Interface> view;
  if (FAILED(part->QueryInterface(win::IidOf<Interface>(), view.PutVoid())) || !view) return false;
  *hr = (this->*hook)(view.Get());
  return true;
}

// The first of the four part kinds that the part answers, in this order, decides its hook.
HRESULT XpsFilterBase::DispatchPart(IUnknown* part) {
  return Guarded([&]() -> HRESULT {
    HRESULT hr = S_OK;
    if (TryHook(part, &XpsFilterBase::ProcessXpsDocument, &hr) ||
        TryHook(part, &XpsFilterBase::ProcessFixedDocumentSequence, &hr) ||
        TryHook(part, &XpsFilterBase::ProcessFixedDocument, &hr) || TryHook(part, &XpsFilterBase::ProcessFixedPage, &hr))
      return hr;
    return consumer_->SendXpsUnknown(part);
  });
}

HRESULT XpsFilterBase::HandleFatalError(HRESULT hr) {
  // The pipeline is already ending the filter.
  if (Finished()) return S_OK;
  if (hr == kJobCancelled) {
    DrainProvider();
    RequestShutdown(hr);
    return hr;
  }
  if (IsNt6OrLaterWithoutServicePack()) return Guarded([&] { return DeleteJob(); });
  RequestShutdown(hr);
  return hr;
}

void XpsFilterBase::DrainProvider() {
  if (!provider_) return;
  for (;;) {
    win::ComPtr<IUnknown> part;
    if (FAILED(provider_->GetXpsPart(part.Put())) || !part) return;
  }
}

HRESULT XpsFilterBase::ProcessXpsDocument(IXpsDocument* document) {
  if (!document) return E_POINTER;
  return consumer_->SendXpsDocument(document);
}

HRESULT XpsFilterBase::ProcessFixedDocumentSequence(IFixedDocumentSequence* sequence) {
  if (!sequence) return E_POINTER;
  HRESULT hr = ticketLevels_.ProcessJobTicket(sequence);
  if (FAILED(hr)) return hr;
  return consumer_->SendFixedDocumentSequence(sequence);
}

HRESULT XpsFilterBase::ProcessFixedDocument(IFixedDocument* document) {
  if (!document) return E_POINTER;
  HRESULT hr = ticketLevels_.ProcessDocumentTicket(document);
  if (FAILED(hr)) return hr;
  return consumer_->SendFixedDocument(document);
}

HRESULT XpsFilterBase::ProcessFixedPage(IFixedPage* page) {
  if (!page) return E_POINTER;
  return consumer_->SendFixedPage(page);
}

HRESULT XpsFilterBase::OnEndOfParts() { return S_OK; }

HRESULT XpsFilterBase::ClearListAndSendPage(IFixedPage* page, std::vector<WideStringBuffer>* list) {
  if (list) list->clear();
  if (!page) return E_POINTER;
  return consumer_->SendFixedPage(page);
}

HRESULT XpsFilterBase::ConnectReaderWriter() {
  provider_ = nullptr;
  consumer_ = nullptr;
  if (!communicator_) return E_PENDING;
  void* reader = nullptr;
  HRESULT hr = communicator_->RequestReader(&reader);
  win::ComPtr<IUnknown> readerObject = Adopt(SUCCEEDED(hr) ? reader : nullptr);
  if (FAILED(hr)) return hr;
  void* writer = nullptr;
  hr = communicator_->RequestWriter(&writer);
  win::ComPtr<IUnknown> writerObject = Adopt(SUCCEEDED(hr) ? writer : nullptr);
  if (FAILED(hr)) return hr;

  // The neighbours are kept through the interfaces their queries answered.
  HRESULT readerHr = readerObject ? readerObject->QueryInterface(IID_IXpsDocumentProvider, provider_.PutVoid())
                                  : E_NOINTERFACE;
  HRESULT writerHr = writerObject ? writerObject->QueryInterface(IID_IXpsDocumentConsumer, consumer_.PutVoid())
                                  : E_NOINTERFACE;
  if (FAILED(readerHr) || FAILED(writerHr) || !provider_ || !consumer_) {
    provider_ = nullptr;
    consumer_ = nullptr;
    if (IsNt6OrLaterWithoutServicePack())
      DeleteJob();
    else
      RequestShutdown(E_FAIL);
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace xpsfw
