// ADVAPI32.DLL: ConvertSidToStringSidW over the layer's identity service; the text is a LocalAlloc'd
// block that the caller frees with LocalFree.
#include <plat/identity.h>
#include <win/security.h>

extern "C" VLDR_EXPORT BOOL WINAPI ConvertSidToStringSidW(PSID sid, LPWSTR* text) {
  return plat::SidToStringSid(sid, text);
}
