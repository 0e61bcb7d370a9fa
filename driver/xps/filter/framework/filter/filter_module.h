// The three entry points of a filter module: DllGetClassObject, DllCanUnloadNow and DllMain.
//
// There is no class factory: DllGetClassObject creates the filter object itself and hands it out
// for the asked interface, so the pipeline asks for IUnknown or IPrintPipelineFilter; any other
// interface (IClassFactory included) gives E_NOINTERFACE and leaves no object behind. A module
// defines its entry points once, in one source file:
//
//   VLDR_XPS_FILTER_MODULE(LayoutXpsFilter, xpsfw::CLSID_LayoutXpsFilter)
#pragma once

#include "core/com_object.h"
#include "core/xd_exception.h"
#include "filter/module_state.h"

#include <win/com.h>
#include <win/module.h>

#include <new>

namespace xpsfw {

// Creates a filter object and hands it out for iid: the object's first reference goes to the
// caller's, or the object is destroyed when the query fails. A CXDException of the constructor
// gives its HRESULT, a failed allocation E_OUTOFMEMORY.
template <typename Filter>
HRESULT CreateFilterInstance(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  Filter* filter = nullptr;
  try {
    filter = NewComObject<Filter>();
  } catch (const CXDException& e) {
    return e.hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  HRESULT hr = filter->QueryInterface(iid, out);
  filter->Release();
  return hr;
}

template <typename Filter>
HRESULT FilterGetClassObject(REFCLSID own, REFCLSID clsid, REFIID iid, void** out) {
  if (!IsEqualCLSID(clsid, own)) return CLASS_E_CLASSNOTAVAILABLE;
  return CreateFilterInstance<Filter>(iid, out);
}

inline HRESULT FilterCanUnloadNow() { return ModuleObjectCount() == 0 ? S_OK : S_FALSE; }

inline BOOL FilterDllMain(HINSTANCE instance, DWORD reason) {
  if (reason == DLL_PROCESS_ATTACH) SetModuleInstance(instance);
  return TRUE;
}

}  // namespace xpsfw

#define VLDR_XPS_FILTER_MODULE(FilterClass, filterClsid)                                          \
  extern "C" VLDR_EXPORT HRESULT STDMETHODCALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid,  \
                                                                     void** out) {                \
    return ::xpsfw::FilterGetClassObject<FilterClass>(filterClsid, clsid, iid, out);               \
  }                                                                                               \
  extern "C" VLDR_EXPORT HRESULT STDMETHODCALLTYPE DllCanUnloadNow() {                            \
    return ::xpsfw::FilterCanUnloadNow();                                                         \
  }                                                                                               \
  extern "C" VLDR_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {          \
    return ::xpsfw::FilterDllMain(instance, reason);                                              \
  }                                                                                               \
  VLDR_DLL_ENTRY(DllMain)
