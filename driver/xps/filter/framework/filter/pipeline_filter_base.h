// PipelineFilterBase: the base of every filter object, the IPrintPipelineFilter that the print
// filter pipeline creates for one job.
//
// It keeps the pipeline's three objects (the inter-filter communicator, the manager control and
// the job's property bag), the job's print-ticket levels and two flags, and reports to the
// pipeline that the filter has finished or wants the job shut down. The part loop,
// StartOperation, belongs to the derived XpsFilterBase.
//
// Threads: StartOperation runs on a pipeline thread of its own; ShutdownOperation and the final
// Release may come from other threads and touch only the atomic count and the two flags.
// FilterFinished reaches the pipeline at most once: the flag is tested and set in one atomic
// step before the call.
#pragma once

#include "core/com_object.h"
#include "filter/print_ticket_levels.h"

#include <win/comptr.h>
#include <win/print_pipeline.h>

#include <atomic>

namespace xpsfw {

class PipelineFilterBase : public ComObject<IPrintPipelineFilter> {
 public:
  PipelineFilterBase();
  ~PipelineFilterBase() override;

  // Keeps the three objects when none is null; E_POINTER otherwise (after a shutdown request,
  // which reaches the pipeline only when an earlier call stored a manager control).
  HRESULT STDMETHODCALLTYPE InitializeFilter(IInterFilterCommunicator* communicator,
                                            IPrintPipelinePropertyBag* propertyBag,
                                            IPrintPipelineManagerControl* managerControl) override;
  // Marks the shutdown and reports FilterFinished (once). Safe from any thread.
  HRESULT STDMETHODCALLTYPE ShutdownOperation() override;

  // FilterFinished to the manager control, the first time only; nothing without a control.
  void NotifyFilterFinished();
  // RequestShutdown(hr) to the manager control when one is held.
  void RequestShutdown(HRESULT hr);
  // Reads the user's ticket ("PerUserPrintTicket", a VT_UNKNOWN read-stream factory) and the
  // printer name ("PrinterName", VT_BSTR) from the property bag into the ticket levels.
  // E_PENDING without a property bag, E_INVALIDARG for a value of another type, E_POINTER for a
  // ticket value without an object.
  HRESULT LoadUserPrintTicket();

  bool Finished() const { return finished_.load() != 0; }
  bool ShutdownRequested() const { return shutdown_.load() != 0; }

 protected:
  win::ComPtr<IInterFilterCommunicator> communicator_;
  win::ComPtr<IPrintPipelineManagerControl> managerControl_;
  win::ComPtr<IPrintPipelinePropertyBag> propertyBag_;
  PrintTicketLevels ticketLevels_;

 private:
  std::atomic<LONG> finished_{0};
  std::atomic<LONG> shutdown_{0};
};

}  // namespace xpsfw
