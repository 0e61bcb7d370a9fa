// Apartment counts per thread and object creation through the class table.
#include "counted_object.h"

#include <win/com.h>
#include <plat/com.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Exercises the per-thread initialization count and the class table through which CoCreateInstance
// reaches a registered creator. CreateThing builds a CountedThing that reports its end through
// g_destroyed, which lets the second test tell a class that was not found from an object that was
// built and dropped again. Both tests start by expecting an uninitialized thread, so each
// successful CoInitializeEx in them needs its CoUninitialize.
VLDR_DEFINE_GUID(kThingClass, 0x6E1F0D4A, 0x1B2C, 0x4D3E, 0x8F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6);
VLDR_DEFINE_GUID(kUnknownClass, 0x6E1F0D4A, 0x1B2C, 0x4D3E, 0x8F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF7);

int g_destroyed = 0;

// A new object starts with one reference. On success QueryInterface makes it 2 and the Release
// leaves 1 for the caller; on a refused iid the Release takes it from 1 to 0 and destroys the
// object.
HRESULT CreateThing(REFIID iid, void** out) {
  auto* thing = new comtest::CountedThing(&g_destroyed, 42);
  HRESULT hr = thing->QueryInterface(iid, out);
  thing->Release();
  return hr;
}

TEST(Apartment, CountsPerThreadAndRefusesAModelChange) {
  struct Step {
    DWORD model;
    HRESULT hr;
    int countAfter;
  } steps[] = {
      {COINIT_APARTMENTTHREADED, S_OK, 1},
      {COINIT_APARTMENTTHREADED, S_FALSE, 2},
      {COINIT_MULTITHREADED, RPC_E_CHANGED_MODE, 2},
      {COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE, S_FALSE, 3},
  };
  ASSERT_EQ(plat::ComInitCount(), 0);
  for (const Step& s : steps) {
    EXPECT_EQ(CoInitializeEx(nullptr, s.model), s.hr);
    EXPECT_EQ(plat::ComInitCount(), s.countAfter);
  }
  std::thread([] {
    EXPECT_EQ(plat::ComInitCount(), 0);  // another thread has its own count
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
  }).join();
  // Four calls were made above, but the refused model change took no count, so three calls bring
  // this thread from 3 to 0.
  for (int i = 0; i < 3; ++i) CoUninitialize();
  EXPECT_EQ(plat::ComInitCount(), 0);
  CoUninitialize();  // unbalanced: ignored
  EXPECT_EQ(plat::ComInitCount(), 0);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);  // the model may change now
  CoUninitialize();
  int reserved = 0;
  EXPECT_EQ(CoInitializeEx(&reserved, COINIT_MULTITHREADED), E_INVALIDARG);
}

TEST(ClassTable, CreatesRegisteredClassesOnly) {
  ASSERT_TRUE(plat::RegisterComClass(kThingClass, CreateThing));
  // The non-null start value shows that a failing call clears the output itself.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(kThingClass, nullptr, CLSCTX_ALL, IID_IUnknown, &out), CO_E_NOTINITIALIZED);
  EXPECT_EQ(out, nullptr);

  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  struct Case {
    const CLSID* clsid;
    DWORD context;
    const IID* iid;
    HRESULT hr;
  } cases[] = {
      {&kThingClass, CLSCTX_ALL, &win::IidOf<ITestThing>(), S_OK},
      {&kThingClass, CLSCTX_INPROC_SERVER, &IID_IUnknown, S_OK},
      {&kThingClass, CLSCTX_ALL, &IID_IStream, E_NOINTERFACE},
      {&kThingClass, CLSCTX_LOCAL_SERVER, &IID_IUnknown, REGDB_E_CLASSNOTREG},
      {&kUnknownClass, CLSCTX_ALL, &IID_IUnknown, REGDB_E_CLASSNOTREG},
  };
  for (const Case& c : cases) {
    g_destroyed = 0;
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(*c.clsid, nullptr, c.context, *c.iid, &out), c.hr);
    if (c.hr == S_OK) {
      ASSERT_NE(out, nullptr);
      auto* thing = static_cast<ITestThing*>(out);
      EXPECT_EQ(thing->Value(), 42);
      EXPECT_EQ(thing->Release(), 0u);
    } else {
      EXPECT_EQ(out, nullptr);
    }
    // The E_NOINTERFACE row counts 1 as well: the creator ran, the object refused IID_IStream and
    // died in CreateThing. Where no class was found, nothing was created.
    EXPECT_EQ(g_destroyed, c.hr == REGDB_E_CLASSNOTREG ? 0 : 1);
  }
  int dummy = 0;
  // This points at a plain int, so the refusal has to come before any call through outer.
  auto* outer = reinterpret_cast<IUnknown*>(&dummy);
  EXPECT_EQ(CoCreateInstance(kThingClass, outer, CLSCTX_ALL, IID_IUnknown, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(CoCreateInstance(kThingClass, nullptr, CLSCTX_ALL, IID_IUnknown, nullptr), E_POINTER);

  // The thread is still initialized here, so the next error comes from the class table alone.
  plat::UnregisterComClass(kThingClass);
  EXPECT_EQ(CoCreateInstance(kThingClass, nullptr, CLSCTX_ALL, IID_IUnknown, &out), REGDB_E_CLASSNOTREG);
  CoUninitialize();
}

}  // namespace
