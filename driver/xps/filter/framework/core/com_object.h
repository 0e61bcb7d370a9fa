// ComObject: the reference-counted base of every COM object that the framework implements (the
// filter objects, the stream adapter, the SAX content handlers). It answers IUnknown and one
// further interface, whose identifier it is given at construction.
//
// An object is born with one reference, owned by its creator, and is destroyed by the Release
// that brings the count to 0, through its virtual destructor. The count changes only by atomic
// steps: the pipeline may add and drop references from threads other than the one that runs
// the part loop.
#pragma once

#include <win/com.h>

#include <atomic>
#include <utility>

namespace xpsfw {

template <typename Interface>
class ComObject : public Interface {
 public:
  explicit ComObject(REFIID iid) : iid_(iid) {}
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, iid_)) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }

  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(refCount_.fetch_add(1, std::memory_order_relaxed) + 1);
  }

  ULONG STDMETHODCALLTYPE Release() override {
    LONG left = refCount_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    // The object owns itself once handed to COM: the last reference destroys it.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

 protected:
  virtual ~ComObject() = default;

 private:
  std::atomic<LONG> refCount_{1};
  IID iid_;
};

// Creates a COM object with its one initial reference. Throws what the allocation or the
// constructor throws; the memory is released then.
template <typename T, typename... Args>
T* NewComObject(Args&&... args) {
  return new T(std::forward<Args>(args)...);
}

}  // namespace xpsfw
