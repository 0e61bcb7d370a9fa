// ComObject: QueryInterface answers, counts, destruction through the last Release, and a thread
// stress of AddRef/Release that must end in exactly one destruction.
#include "core/com_object.h"

#include <win/comptr.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

struct IProbe : IUnknown {
  virtual int STDMETHODCALLTYPE Ping() = 0;
};
VLDR_DECLARE_IID(IProbe, 0x2F0C61B7, 0x5A4D, 0x4E83, 0x9B, 0x12, 0x6D, 0x3A, 0x8C, 0x47, 0x01, 0xEE)

namespace xpsfw {
namespace {

std::atomic<int> g_destroyed{0};

class Probe final : public ComObject<IProbe> {
 public:
  Probe() : ComObject<IProbe>(IID_IProbe) {}
  int STDMETHODCALLTYPE Ping() override { return 5; }

 private:
  ~Probe() override { ++g_destroyed; }
};

// The layout the pipeline sees: function table, count, identifier.
static_assert(sizeof(ComObject<IProbe>) == 24);

TEST(ComObject, QueryInterfaceAndCounts) {
  g_destroyed = 0;
  Probe* p = NewComObject<Probe>();
  struct Case {
    const IID* iid;
    HRESULT hr;
  } cases[] = {{&IID_IUnknown, S_OK}, {&IID_IProbe, S_OK}, {&IID_IStream, E_NOINTERFACE},
               {&IID_IDispatch, E_NOINTERFACE}};
  ULONG expected = 1;
  for (const Case& c : cases) {
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(p->QueryInterface(*c.iid, &out), c.hr);
    if (c.hr == S_OK) {
      ++expected;
      EXPECT_EQ(out, static_cast<IProbe*>(p));  // the same object for both interfaces
    } else {
      EXPECT_EQ(out, nullptr);
    }
  }
  EXPECT_EQ(p->QueryInterface(IID_IProbe, nullptr), E_POINTER);
  EXPECT_EQ(p->AddRef(), expected + 1);  // the null out added nothing
  for (ULONG left = expected + 1; left > 1; --left) EXPECT_EQ(p->Release(), left - 1);
  EXPECT_EQ(g_destroyed, 0);  // alive with the creator's reference
  EXPECT_EQ(p->Release(), 0u);
  EXPECT_EQ(g_destroyed, 1);
}

TEST(ComObject, ConcurrentReferencesEndInOneDestruction) {
  g_destroyed = 0;
  constexpr int kThreads = 8;
  constexpr int kRounds = 20000;
  for (int trial = 0; trial < 20; ++trial) {
    Probe* p = NewComObject<Probe>();
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      p->AddRef();  // each thread owns one reference and drops it last
      threads.emplace_back([p, &go] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < kRounds; ++i) {
          p->AddRef();
          win::ComPtr<IProbe> held(p);  // and one more through the owning pointer
          held->Ping();
          p->Release();
        }
        p->Release();
      });
    }
    go = true;
    p->Release();  // the creator's reference goes while the threads still work
    for (auto& t : threads) t.join();
    EXPECT_EQ(g_destroyed, trial + 1);
  }
}

}  // namespace
}  // namespace xpsfw
