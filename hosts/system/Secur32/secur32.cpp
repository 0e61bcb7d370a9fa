// Secur32.dll: InitSecurityInterfaceW and GetUserNameExW over the layer's security package.
#include <plat/sspi.h>
#include <win/sspi.h>

// Both exports hand their arguments straight to plat::sspi and return its answer unchanged, so
// null handling, buffer sizes and error results are decided there, not here.
extern "C" VLDR_EXPORT PSecurityFunctionTableW WINAPI InitSecurityInterfaceW() { return plat::sspi::FunctionTable(); }

extern "C" VLDR_EXPORT BOOLEAN WINAPI GetUserNameExW(EXTENDED_NAME_FORMAT format, LPWSTR name, ULONG* size) {
  return plat::sspi::GetUserNameEx(format, name, size);
}

static_assert(sizeof(INIT_SECURITY_INTERFACE_W) == sizeof(&InitSecurityInterfaceW));
static_assert(sizeof(GetUserNameExWFn) == sizeof(&GetUserNameExW));
