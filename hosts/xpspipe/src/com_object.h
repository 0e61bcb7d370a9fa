// Reference counting for the pipeline's COM objects: the count starts at 1 for the creator's
// reference, and the object deletes itself at the last Release. Objects are created only through
// NewComObject, so the one delete of each lives here.
#pragma once

#include <win/com.h>

#include <atomic>
#include <memory>
#include <utility>

namespace xpspipe {

#define XPSPIPE_REFCOUNTED                                                      \
 public:                                                                        \
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }                 \
  ULONG STDMETHODCALLTYPE Release() override {                                  \
    ULONG left = --refs_;                                                       \
    if (left == 0) std::unique_ptr<std::remove_pointer_t<decltype(this)>>(this); \
    return left;                                                                \
  }                                                                             \
                                                                                \
 private:                                                                       \
  std::atomic<ULONG> refs_{1};                                                  \
                                                                                \
 public:

template <typename T, typename... Args>
T* NewComObject(Args&&... args) {
  return std::make_unique<T>(std::forward<Args>(args)...).release();
}

// Answers QueryInterface for an object whose interfaces all lead to one primary pointer.
template <typename Primary>
HRESULT AnswerQuery(Primary* self, bool answers, void** out) {
  if (!out) return E_POINTER;
  if (!answers) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  *out = self;
  self->AddRef();
  return S_OK;
}

}  // namespace xpspipe
