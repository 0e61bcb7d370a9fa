// Per-thread apartment state: CoInitializeEx counts, and the model chosen by the first call.
#include <win/com.h>
#include <plat/com.h>

namespace {
// The model flag means something only while count is above zero; the first call after a drop to
// zero sets it afresh.
struct Apartment {
  int count = 0;
  bool apartmentThreaded = false;
};
thread_local Apartment g_apartment;
}  // namespace

extern "C" {
HRESULT WINAPI CoInitializeEx(LPVOID reserved, DWORD coInit) {
  if (reserved) return E_INVALIDARG;
  bool sta = (coInit & COINIT_APARTMENTTHREADED) != 0;
  Apartment& a = g_apartment;
  if (a.count > 0) {
    // A refused call leaves the count alone, so it must not be paired with CoUninitialize.
    if (a.apartmentThreaded != sta) return RPC_E_CHANGED_MODE;
    ++a.count;
    return S_FALSE;
  }
  a.count = 1;
  a.apartmentThreaded = sta;
  return S_OK;
}

HRESULT WINAPI CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void WINAPI CoUninitialize() {
  // Surplus calls stop at zero, so the count cannot go negative.
  if (g_apartment.count > 0) --g_apartment.count;
}
}

namespace plat {
int ComInitCount() { return g_apartment.count; }
}  // namespace plat
