// The entry points of filter modules built on the framework, loaded as the pipeline loads them:
// the class-object table, the unload answer, per-module object counts, and the pipeline filter
// base's InitializeFilter and ShutdownOperation reports.
#include "filter/filter_clsids.h"
#include "pipeline_objects.h"

#include <win/com.h>
#include <win/comptr.h>
#include <win/module.h>
#include <win/print_pipeline.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// PASS.DLL serves CLSID_PassFilter and PROBE.DLL serves CLSID_ProbeFilter. Each module is also
// asked for the other's class, which it must refuse, so the two values have to differ.
VLDR_DEFINE_GUID(CLSID_PassFilter, 0x6F1E2D3C, 0x4B5A, 0x4978, 0x86, 0x95, 0xA4, 0xB3, 0xC2, 0xD1, 0xE0, 0xF9);
VLDR_DEFINE_GUID(CLSID_ProbeFilter, 0x7A2B3C4D, 0x5E6F, 0x4A8B, 0x9C, 0x0D, 0x1E, 0x2F, 0x3A, 0x4B, 0x5C, 0x6D);

using CanUnloadFn = HRESULT(STDMETHODCALLTYPE*)();
using DllMainEntry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);

// One loaded filter module and its exports.
struct Module {
  // A failed load leaves the handle and all three exports null instead of reporting anything here;
  // the tests assert on them before the first call. Without VLDR_BIN_DIR the file is looked up in
  // the current directory, for example ./PASS.DLL.
  explicit Module(const char* file) {
    const char* bin = std::getenv("VLDR_BIN_DIR");
    std::u16string path = win::Utf8ToUtf16(std::string(bin ? bin : ".") + "/" + file);
    handle = LoadLibraryW(path.c_str());
    if (!handle) return;
    getClassObject = win::GetProc<DllGetClassObjectFn>(handle, "DllGetClassObject");
    canUnloadNow = win::GetProc<CanUnloadFn>(handle, "DllCanUnloadNow");
    dllMain = win::GetProc<DllMainEntry>(handle, "DllMain");
  }
  // The code of every object the module made goes away with it, so filters must be released before
  // their Module is destroyed. Locals of a test body satisfy this for the fixture's module, and in
  // a body the Module must be declared before the pointers into it.
  ~Module() {
    if (handle) FreeLibrary(handle);
  }
  HMODULE handle = nullptr;
  DllGetClassObjectFn getClassObject = nullptr;
  CanUnloadFn canUnloadNow = nullptr;
  DllMainEntry dllMain = nullptr;
};

class FilterEntry : public ::testing::Test {
 protected:
  // A fatal assertion in SetUp keeps the test body from running, so the bodies call these exports
  // without checking them again.
  void SetUp() override {
    ASSERT_NE(pass.handle, nullptr);
    ASSERT_NE(pass.getClassObject, nullptr);
    ASSERT_NE(pass.canUnloadNow, nullptr);
    ASSERT_NE(pass.dllMain, nullptr);
  }
  // ASSERT macros need a function returning void, so a failure here is only recorded and a null
  // pointer comes back; callers assert on the result before using it.
  win::ComPtr<IPrintPipelineFilter> NewFilter() {
    win::ComPtr<IPrintPipelineFilter> filter;
    EXPECT_EQ(pass.getClassObject(CLSID_PassFilter, IID_IPrintPipelineFilter, filter.PutVoid()), S_OK);
    return filter;
  }
  Module pass{"PASS.DLL"};
};

TEST_F(FilterEntry, ClassObjectTable) {
  struct Case {
    const char* what;
    const CLSID* clsid;
    const IID* iid;
    bool nullOut;
    HRESULT want;
  } cases[] = {
      {"own CLSID, IPrintPipelineFilter", &CLSID_PassFilter, &IID_IPrintPipelineFilter, false, S_OK},
      {"own CLSID, IUnknown", &CLSID_PassFilter, &IID_IUnknown, false, S_OK},
      {"own CLSID, IClassFactory", &CLSID_PassFilter, &IID_IClassFactory, false, E_NOINTERFACE},
      {"own CLSID, null out", &CLSID_PassFilter, &IID_IPrintPipelineFilter, true, E_POINTER},
      {"another module's CLSID", &CLSID_ProbeFilter, &IID_IPrintPipelineFilter, false, CLASS_E_CLASSNOTAVAILABLE},
      {"a deliverable's CLSID", &xpsfw::CLSID_LayoutXpsFilter, &IID_IUnknown, false, CLASS_E_CLASSNOTAVAILABLE},
      {"another deliverable's CLSID", &xpsfw::CLSID_PrintWithBlackFilter, &IID_IUnknown, false,
       CLASS_E_CLASSNOTAVAILABLE},
  };
  for (const auto& c : cases) {
    // A non-null start value makes the null check of the E_NOINTERFACE row meaningful: the pointer
    // is null afterwards only if the call cleared it.
    void* object = reinterpret_cast<void*>(1);
    HRESULT hr = pass.getClassObject(*c.clsid, *c.iid, c.nullOut ? nullptr : &object);
    EXPECT_EQ(hr, c.want) << c.what;
    // This row made no object to examine and also skips the unload check at the end of the loop.
    // An object left over from it would still show up there in the next row.
    if (c.nullOut) continue;
    if (SUCCEEDED(hr)) {
      ASSERT_NE(object, nullptr) << c.what;
      auto* unknown = static_cast<IUnknown*>(object);
      // While the object lives, the module has to refuse unloading.
      EXPECT_EQ(pass.canUnloadNow(), S_FALSE) << c.what;
      // The pipeline holds the only reference.
      EXPECT_EQ(unknown->AddRef(), 2u) << c.what;
      // The counts run 1, 2, 1, 0: this call undoes the AddRef above, and the next one drops the
      // caller's own reference and destroys the object.
      unknown->Release();
      EXPECT_EQ(unknown->Release(), 0u) << c.what;
    } else if (c.want == E_NOINTERFACE) {
      EXPECT_EQ(object, nullptr) << c.what;
    }
    // Nothing is left alive, whether the request was served or refused.
    EXPECT_EQ(pass.canUnloadNow(), S_OK) << c.what;
  }
  // The loader has already run the entry point; these direct calls check its answer to a repeated
  // process attach and to a thread attach.
  EXPECT_EQ(pass.dllMain(pass.handle, DLL_PROCESS_ATTACH, nullptr), TRUE);
  EXPECT_EQ(pass.dllMain(pass.handle, DLL_THREAD_ATTACH, nullptr), TRUE);
}

TEST_F(FilterEntry, TwoModulesKeepTheirOwnCounts) {
  Module probe("PROBE.DLL");
  ASSERT_NE(probe.handle, nullptr);
  // With one shared handle, both names would read the same object count and the checks below would
  // prove nothing.
  ASSERT_NE(probe.handle, pass.handle);
  win::ComPtr<IPrintPipelineFilter> a = NewFilter();
  ASSERT_TRUE(a);
  EXPECT_EQ(pass.canUnloadNow(), S_FALSE);
  // The live filter of PASS.DLL must not count in PROBE.DLL.
  EXPECT_EQ(probe.canUnloadNow(), S_OK);
  win::ComPtr<IPrintPipelineFilter> b;
  ASSERT_EQ(probe.getClassObject(CLSID_ProbeFilter, IID_IPrintPipelineFilter, b.PutVoid()), S_OK);
  // Each module answers only its own class.
  win::ComPtr<IPrintPipelineFilter> none;
  EXPECT_EQ(probe.getClassObject(CLSID_PassFilter, IID_IPrintPipelineFilter, none.PutVoid()),
            CLASS_E_CLASSNOTAVAILABLE);
  // Releasing one module's object frees that module only: PASS.DLL may go now while PROBE.DLL is
  // still held by its own filter.
  a.Reset();
  EXPECT_EQ(pass.canUnloadNow(), S_OK);
  EXPECT_EQ(probe.canUnloadNow(), S_FALSE);
  b.Reset();
  EXPECT_EQ(probe.canUnloadNow(), S_OK);
}

// The control is declared before the filter so that it is destroyed after it: a filter that holds
// a control still reports to it when it is released.
TEST_F(FilterEntry, InitializeFilterWantsAllThreeObjects) {
  xpspipe::ManagerControl control;
  xpspipe::PropertyBag bag;
  xpspipe::Communicator communicator(nullptr, nullptr);
  win::ComPtr<IPrintPipelineFilter> filter = NewFilter();
  ASSERT_TRUE(filter);
  // Each call leaves out one of the three objects. Two of them do pass a control, so a filter that
  // stored it before checking the rest would report to it on release.
  EXPECT_EQ(filter->InitializeFilter(&communicator, nullptr, &control), E_POINTER);
  EXPECT_EQ(filter->InitializeFilter(nullptr, &bag, &control), E_POINTER);
  EXPECT_EQ(filter->InitializeFilter(&communicator, &bag, nullptr), E_POINTER);
  // Nothing was stored, so nothing reached the pipeline.
  filter.Reset();
  EXPECT_TRUE(control.Report().shutdownRequests.empty());
  EXPECT_EQ(control.Report().filterFinished, 0);

  // Once a control is held, a later bad call reaches it with the shutdown request.
  filter = NewFilter();
  ASSERT_EQ(filter->InitializeFilter(&communicator, &bag, &control), S_OK);
  // The missing property bag is reported twice, as the return value and as the reason of the
  // shutdown request. The control that receives it is the one held since the successful call.
  EXPECT_EQ(filter->InitializeFilter(&communicator, nullptr, &control), E_POINTER);
  ASSERT_EQ(control.Report().shutdownRequests.size(), 1u);
  EXPECT_EQ(control.Report().shutdownRequests[0], E_POINTER);
}

TEST_F(FilterEntry, FilterFinishedIsReportedOnce) {
  xpspipe::PropertyBag bag;
  xpspipe::Communicator communicator(nullptr, nullptr);
  {
    // ShutdownOperation twice, then destruction.
    xpspipe::ManagerControl control;
    win::ComPtr<IPrintPipelineFilter> filter = NewFilter();
    ASSERT_EQ(filter->InitializeFilter(&communicator, &bag, &control), S_OK);
    EXPECT_EQ(filter->ShutdownOperation(), S_OK);
    EXPECT_EQ(filter->ShutdownOperation(), S_OK);
    EXPECT_EQ(control.Report().filterFinished, 1);
    // Destruction is another place that reports, so the count must stay at 1 after the explicit
    // shutdown.
    filter.Reset();
    EXPECT_EQ(control.Report().filterFinished, 1);
  }
  {
    // A filter that never ran reports once when it goes.
    xpspipe::ManagerControl control;
    win::ComPtr<IPrintPipelineFilter> filter = NewFilter();
    ASSERT_EQ(filter->InitializeFilter(&communicator, &bag, &control), S_OK);
    EXPECT_EQ(control.Report().filterFinished, 0);
    // No ShutdownOperation came before, so here the release itself has to raise the count from 0
    // to 1.
    filter.Reset();
    EXPECT_EQ(control.Report().filterFinished, 1);
  }
}

}  // namespace
