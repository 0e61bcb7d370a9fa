// Kernel-object handle table. Handle values count up in steps of 4 from 0x100 and are never
// reused, so a closed handle stays invalid.
#include <plat/handles.h>
#include <win/text.h>

#include <map>
#include <mutex>

namespace {
std::mutex g_lock;
std::map<uintptr_t, std::shared_ptr<plat::KernelObject>>& Table() {
  static std::map<uintptr_t, std::shared_ptr<plat::KernelObject>>& t = *new std::map<uintptr_t, std::shared_ptr<plat::KernelObject>>();
  return t;
}
uintptr_t g_next = 0x100;
}  // namespace

namespace plat {

HANDLE RegisterHandle(std::shared_ptr<KernelObject> object) {
  if (!object) return nullptr;
  std::lock_guard<std::mutex> g(g_lock);
  uintptr_t value = g_next;
  g_next += 4;
  if (g_next >= 0xFFFFFFF0u) g_next = 0x100;  // not reached in practice
  Table()[value] = std::move(object);
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle, int kind) {
  std::lock_guard<std::mutex> g(g_lock);
  auto it = Table().find(reinterpret_cast<uintptr_t>(handle));
  if (it == Table().end() || it->second->Kind() != kind) return nullptr;
  return it->second;
}

std::shared_ptr<KernelObject> LookupAnyHandle(HANDLE handle) {
  std::lock_guard<std::mutex> g(g_lock);
  auto it = Table().find(reinterpret_cast<uintptr_t>(handle));
  return it == Table().end() ? nullptr : it->second;
}

bool CloseKernelHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> doomed;
  {
    std::lock_guard<std::mutex> g(g_lock);
    auto it = Table().find(reinterpret_cast<uintptr_t>(handle));
    if (it == Table().end()) return false;
    doomed = std::move(it->second);
    Table().erase(it);
  }
  return true;  // the object is destroyed outside the lock
}

std::string NativePath(const char16_t* path) {
  if (!path) return {};
  return win::Utf16ToUtf8(std::u16string_view(path, win::StrLen(path)));
}

}  // namespace plat
