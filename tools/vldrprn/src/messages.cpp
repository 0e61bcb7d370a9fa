// Failure messages.
#include "messages.h"

#include <plat/registry.h>
#include <win/error.h>
#include <win/registry.h>
#include <win/spooler.h>

#include <iostream>

namespace vldrprn {
namespace {

struct Row {
  DWORD code;
  const char* text;
};
constexpr Row kRows[] = {
    {ERROR_FILE_NOT_FOUND, "not found"},
    {ERROR_ACCESS_DENIED, "access denied"},
    {ERROR_INVALID_HANDLE, "the handle is not open"},
    {ERROR_NOT_ENOUGH_MEMORY, "not enough memory"},
    {ERROR_INVALID_DATA, "the stored data is not of the expected type or size"},
    {ERROR_INVALID_PARAMETER, "an argument is not acceptable"},
    {ERROR_BAD_PATHNAME, "the key path is not valid"},
    {ERROR_KEY_DELETED, "the key has been deleted"},
    {ERROR_INVALID_PRINTER_NAME, "no queue of that name (or the name is not valid)"},
    {ERROR_PRINTER_ALREADY_EXISTS, "a queue of that name already exists"},
    {ERROR_UNKNOWN_PRINTER_DRIVER, "a driver name is needed"},
    {ERROR_UNKNOWN_PORT, "a port name is needed"},
    {ERROR_INVALID_LEVEL, "the information level is not known"},
    {ERROR_MORE_DATA, "the value changed while it was read"},
};

bool IsStoreFailure(DWORD code) {
  return code == ERROR_BADDB || code == ERROR_CANTOPEN || code == ERROR_CANTREAD || code == ERROR_CANTWRITE;
}

}  // namespace

std::string Describe(DWORD code) {
  if (IsStoreFailure(code)) {
    const std::string why = plat::RegistryFailureText();
    std::string text = code == ERROR_BADDB ? "the registry store is corrupt or not a registry store"
                                           : "the registry store cannot be used";
    return why.empty() ? text : text + " (" + why + ")";
  }
  for (const Row& r : kRows)
    if (r.code == code) return r.text;
  return "the call failed";
}

int Fail(const std::string& what, DWORD code) {
  std::cerr << "vldrprn: " << what << ": " << Describe(code) << " (error " << code << ")\n";
  return 1;
}

int Usage(const std::string& why) {
  std::cerr << "vldrprn: " << why << "\n(run \"vldrprn help\" for the commands)\n";
  return 2;
}

}  // namespace vldrprn
