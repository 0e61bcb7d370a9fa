// The pipeline filter base: the pipeline's objects, the user's ticket and the two reports.
#include "filter/pipeline_filter_base.h"

#include "filter/module_state.h"
#include "ticket/ticket_calls.h"

namespace xpsfw {

using ticket::OwnedVariant;

PipelineFilterBase::PipelineFilterBase() : ComObject(IID_IPrintPipelineFilter) { ModuleObjectCreated(); }

PipelineFilterBase::~PipelineFilterBase() {
  // A filter that never ran still reports once when it holds a manager control. The members then
  // go in reverse order: the ticket levels, the property bag, the manager control, the
  // communicator.
  NotifyFilterFinished();
  ModuleObjectDestroyed();
}

HRESULT PipelineFilterBase::InitializeFilter(IInterFilterCommunicator* communicator,
                                             IPrintPipelinePropertyBag* propertyBag,
                                             IPrintPipelineManagerControl* managerControl) {
  if (!communicator || !propertyBag || !managerControl) {
    RequestShutdown(E_POINTER);
    return E_POINTER;
  }
  managerControl_ = managerControl;
  communicator_ = communicator;
  propertyBag_ = propertyBag;
  return S_OK;
}

HRESULT PipelineFilterBase::ShutdownOperation() {
  shutdown_.store(1);
  NotifyFilterFinished();
  return S_OK;
}

void PipelineFilterBase::NotifyFilterFinished() {
  if (!managerControl_) return;
  LONG expected = 0;
  if (finished_.compare_exchange_strong(expected, 1)) managerControl_->FilterFinished();
}

void PipelineFilterBase::RequestShutdown(HRESULT hr) {
  if (managerControl_) managerControl_->RequestShutdown(hr, nullptr);
}

HRESULT PipelineFilterBase::LoadUserPrintTicket() {
  if (!propertyBag_) return E_PENDING;
  OwnedVariant ticketValue;
  HRESULT hr = propertyBag_->GetProperty(u"PerUserPrintTicket", ticketValue.Put());
  if (FAILED(hr)) return hr;
  if (ticketValue.Get().vt != VT_UNKNOWN) return E_INVALIDARG;
  OwnedVariant printerName;
  hr = propertyBag_->GetProperty(u"PrinterName", printerName.Put());
  if (FAILED(hr)) return hr;
  if (printerName.Get().vt != VT_BSTR) return E_INVALIDARG;
  IUnknown* object = ticketValue.Get().punkVal;  // owned by the VARIANT, released by its clearing
  if (!object) return E_POINTER;
  win::ComPtr<IPrintReadStreamFactory> factory;
  hr = object->QueryInterface(IID_IPrintReadStreamFactory, factory.PutVoid());
  if (FAILED(hr)) return hr;
  win::ComPtr<IPrintReadStream> stream;
  hr = factory->GetStream(stream.Put());
  if (FAILED(hr)) return hr;
  return ticketLevels_.LoadUserTicket(stream.Get(), printerName.Get().bstrVal);
}

}  // namespace xpsfw
