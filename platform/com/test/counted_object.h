// A minimal COM object for the tests: counts its references and its destruction.
#pragma once

#include <win/com.h>

#include <atomic>

// Supplies a small interface and a reference-counted implementation of it. The creator owns the
// first reference, QueryInterface adds one, and the last Release bumps the caller's counter, which
// must outlive the object.
struct ITestThing : IUnknown {
  virtual int STDMETHODCALLTYPE Value() = 0;
};
VLDR_DECLARE_IID(ITestThing, 0x1D4B7C10, 0x33A2, 0x4F0E, 0x8B, 0x61, 0x2C, 0x5F, 0x90, 0x0A, 0x7E, 0x21)

namespace comtest {

class CountedThing final : public ITestThing {
 public:
  explicit CountedThing(int* destroyed, int value = 7) : destroyed_(destroyed), value_(value) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, win::IidOf<ITestThing>())) {
      *out = static_cast<ITestThing*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because refs_ no longer exists after the delete.
    ULONG left = --refs_;
    if (left == 0) {
      ++*destroyed_;
      delete this;
    }
    return left;
  }
  int STDMETHODCALLTYPE Value() override { return value_; }
  ULONG refs() const { return refs_; }

 private:
  // Private, so that an object can end only through Release.
  ~CountedThing() = default;
  std::atomic<ULONG> refs_{1};
  int* destroyed_;
  int value_;
};

}  // namespace comtest
