// The layer's table of kernel-object handles (files, events, and the objects of other services).
// A handle value is never reused while the process runs, so a stale handle is refused rather than
// reaching another object.
#pragma once

#include <win/types.h>

#include <memory>

namespace plat {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Kind tag checked on lookup, so a handle of one kind is refused by another kind's calls.
  virtual int Kind() const = 0;
};

enum KernelKind { kKindFile = 1, kKindEvent = 2, kKindPrinter = 3, kKindKey = 4, kKindToken = 5,
                  kKindThread = 6, kKindOther = 100 };

PLATAPI HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);
// The object of a live handle of the given kind, or null.
PLATAPI std::shared_ptr<KernelObject> LookupHandle(HANDLE handle, int kind);
// The object of a live handle of any kind, or null.
PLATAPI std::shared_ptr<KernelObject> LookupAnyHandle(HANDLE handle);
// Removes a handle; false when it was not live.
PLATAPI bool CloseKernelHandle(HANDLE handle);

template <typename T>
std::shared_ptr<T> Lookup(HANDLE handle, int kind) {
  return std::static_pointer_cast<T>(LookupHandle(handle, kind));
}

// Native (UTF-8) form of a UTF-16 path.
PLATAPI std::string NativePath(const char16_t* path);
}  // namespace plat
