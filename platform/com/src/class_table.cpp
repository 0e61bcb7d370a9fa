// The process-wide table of COM classes that the layer's services register, and object creation
// through it.
#include <win/com.h>
#include <plat/com.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace {
struct ClassEntry {
  CLSID clsid;
  plat::ComClassCreator create;
};

std::mutex g_lock;
// The vector is made on first use and never destroyed, so it stays usable while other static
// objects are torn down at exit. Callers hold g_lock.
std::vector<ClassEntry>& Table() {
  static std::vector<ClassEntry>& table = *new std::vector<ClassEntry>();
  return table;
}

// Hands back a copy of the creator, so CoCreateInstance runs it after the lock is released; a
// creator may then use the table itself without deadlock.
plat::ComClassCreator Find(REFCLSID clsid) {
  std::lock_guard<std::mutex> g(g_lock);
  for (const ClassEntry& e : Table())
    if (IsEqualGUID(e.clsid, clsid)) return e.create;
  return nullptr;
}
}  // namespace

namespace plat {
bool RegisterComClass(REFCLSID clsid, ComClassCreator create) {
  if (!create) return false;
  std::lock_guard<std::mutex> g(g_lock);
  // Replacing an existing entry keeps one entry per class, which lets UnregisterComClass stop at
  // its first match.
  for (ClassEntry& e : Table())
    if (IsEqualGUID(e.clsid, clsid)) {
      e.create = create;
      return true;
    }
  Table().push_back(ClassEntry{clsid, create});
  return true;
}

void UnregisterComClass(REFCLSID clsid) {
  std::lock_guard<std::mutex> g(g_lock);
  auto& t = Table();
  for (auto it = t.begin(); it != t.end(); ++it)
    if (IsEqualGUID(it->clsid, clsid)) {
      t.erase(it);
      return;
    }
}
}  // namespace plat

extern "C" {
HRESULT WINAPI CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid,
                                LPVOID* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // This check precedes the lookup, so an uninitialized thread gets this error even for an unknown
  // class.
  if (plat::ComInitCount() == 0) return CO_E_NOTINITIALIZED;
  plat::ComClassCreator create = Find(clsid);
  // Every class of the table is an in-process server.
  if (!create || !(context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER))) return REGDB_E_CLASSNOTREG;
  if (outer) return CLASS_E_NOAGGREGATION;
  HRESULT hr = create(iid, out);
  // Clears whatever a failing creator may have stored.
  if (FAILED(hr)) *out = nullptr;
  return hr;
}
}
