// The print filter pipeline's side of a filter: the filter interface the pipeline calls, and the
// three objects it hands to InitializeFilter (the communicator that connects the filter to its
// neighbours, the property bag of the job, and the manager control to which the filter reports).
//
// Property-bag names the system reads: "PerUserPrintTicket" (VT_UNKNOWN, an
// IPrintReadStreamFactory of the user's ticket), "PrinterName" (VT_BSTR), "PrinterHandle" and
// "UserSecurityToken" (VT_BYREF, the handle in byref), "PrintJobId" (VT_UI4).
#pragma once

#include <win/xps_parts.h>

struct IImgErrorInfo;

struct IInterFilterCommunicator : IUnknown {
  // The previous filter's IXpsDocumentProvider / the next filter's IXpsDocumentConsumer.
  virtual HRESULT STDMETHODCALLTYPE RequestReader(void** reader) = 0;
  virtual HRESULT STDMETHODCALLTYPE RequestWriter(void** writer) = 0;

 protected:
  ~IInterFilterCommunicator() = default;
};
VLDR_DECLARE_IID(IInterFilterCommunicator, 0x4DAF1E69, 0x81FD, 0x462D, 0x94, 0x0F, 0x8C, 0xD3, 0xDD, 0xF5, 0x6F, 0xCA)

struct IPrintPipelineManagerControl : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE RequestShutdown(HRESULT reason, IImgErrorInfo* info) = 0;
  virtual HRESULT STDMETHODCALLTYPE FilterFinished() = 0;

 protected:
  ~IPrintPipelineManagerControl() = default;
};
VLDR_DECLARE_IID(IPrintPipelineManagerControl, 0xAA3E4910, 0x5889, 0x4681, 0x91, 0xEF, 0x82, 0x3A, 0xD4, 0xED, 0x4E, 0x44)

struct IPrintPipelinePropertyBag : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE AddProperty(LPCWSTR name, const VARIANT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetProperty(LPCWSTR name, VARIANT* value) = 0;
  virtual BOOL STDMETHODCALLTYPE DeleteProperty(LPCWSTR name) = 0;

 protected:
  ~IPrintPipelinePropertyBag() = default;
};
VLDR_DECLARE_IID(IPrintPipelinePropertyBag, 0x8B8C99DC, 0x7892, 0x4A95, 0x8A, 0x04, 0x57, 0x42, 0x2E, 0x9F, 0xBB, 0x47)

struct IPrintPipelineFilter : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE InitializeFilter(IInterFilterCommunicator* communicator,
                                                    IPrintPipelinePropertyBag* propertyBag,
                                                    IPrintPipelineManagerControl* managerControl) = 0;
  virtual HRESULT STDMETHODCALLTYPE ShutdownOperation() = 0;
  virtual HRESULT STDMETHODCALLTYPE StartOperation() = 0;

 protected:
  ~IPrintPipelineFilter() = default;
};
VLDR_DECLARE_IID(IPrintPipelineFilter, 0xCDB62FC0, 0x8BED, 0x434E, 0x86, 0xFB, 0xA2, 0xCA, 0xE5, 0x5F, 0x19, 0xEA)

// The entry point every filter module exports.
using DllGetClassObjectFn = HRESULT(STDMETHODCALLTYPE*)(REFCLSID clsid, REFIID iid, void** out);
