// Deleting a failed job through the spooler, under the identity of the user who printed it.
//
// The property bag hands the filter the user's token ("UserSecurityToken"), the spooler's printer
// handle ("PrinterHandle", both as VT_BYREF handles) and the job's id ("PrintJobId", VT_UI4).
// The job is deleted only while the thread impersonates that user; without a token, or when the
// impersonation fails, nothing is deleted. Every way the deletion can fail asks the pipeline to
// shut the job down with the error, so a failed job never passes for a finished one.
#include "filter/xps_filter_base.h"

#include "ticket/ticket_calls.h"

#include <win/error.h>
#include <win/security.h>
#include <win/spooler.h>

namespace xpsfw {
namespace {

using ticket::OwnedVariant;

HRESULT LastErrorResult() {
  DWORD code = GetLastError();
  return code != 0 ? HRESULT_FROM_WIN32(code) : E_FAIL;
}

// Impersonates the token's user for the scope.
class Impersonation {
 public:
  explicit Impersonation(HANDLE token) : active_(ImpersonateLoggedOnUser(token) != FALSE) {}
  ~Impersonation() {
    if (active_) RevertToSelf();
  }
  Impersonation(const Impersonation&) = delete;
  Impersonation& operator=(const Impersonation&) = delete;
  bool Active() const { return active_; }

 private:
  bool active_;
};

HRESULT DeleteSpoolerJob(HANDLE printer, DWORD jobId) {
  if (SetJobW(printer, jobId, 0, nullptr, JOB_CONTROL_DELETE)) return S_FALSE;
  return LastErrorResult();
}

HRESULT DeleteJobAsUser(IPrintPipelinePropertyBag* bag) {
  if (!bag) return E_PENDING;
  OwnedVariant token;
  HRESULT tokenHr = bag->GetProperty(u"UserSecurityToken", token.Put());
  OwnedVariant printer;
  HRESULT hr = bag->GetProperty(u"PrinterHandle", printer.Put());
  if (FAILED(hr)) return hr;
  OwnedVariant jobId;
  hr = bag->GetProperty(u"PrintJobId", jobId.Put());
  if (FAILED(hr)) return hr;
  if (printer.Get().vt != VT_BYREF || jobId.Get().vt != VT_UI4) return E_INVALIDARG;
  if (FAILED(tokenHr) || token.Get().vt != VT_BYREF || !token.Get().byref)
    return HRESULT_FROM_WIN32(ERROR_NO_TOKEN);

  Impersonation user(static_cast<HANDLE>(token.Get().byref));
  if (!user.Active()) return LastErrorResult();
  return DeleteSpoolerJob(static_cast<HANDLE>(printer.Get().byref), jobId.Get().ulVal);
}

}  // namespace

HRESULT XpsFilterBase::DeleteJob() {
  HRESULT hr = DeleteJobAsUser(propertyBag_.Get());
  if (FAILED(hr)) RequestShutdown(hr);
  return hr;
}

}  // namespace xpsfw
