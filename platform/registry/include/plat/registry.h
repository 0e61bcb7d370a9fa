// The layer's view of the registry's storage: where each hive lives and why the last hive
// access of the calling thread failed, for tools and tests that must say more than a code.
#pragma once

#include <win/types.h>

#include <string>

namespace plat {
// The database file of the machine hive and of a user's hive (under the layer's root folder).
PLATAPI std::string MachineHivePath();
PLATAPI std::string UserHivePath(const std::u16string& sidText);
// A readable account of the calling thread's last failed hive access ("registry hive <file>:
// <reason>"); empty when the last access did not fail in the store.
PLATAPI std::string RegistryFailureText();
}  // namespace plat
