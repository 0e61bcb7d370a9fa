// The layer's view of the registry's storage: where each hive lives and why the last hive
// access of the calling thread failed, for tools and tests that must say more than a code.
#pragma once

#include <win/types.h>

#include <string>
#include <vector>

namespace plat {
// One value of a key as RegEnumValueW hands it out.
struct RegistryValue {
  std::u16string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};
// Every value of an open key, in RegEnumValueW's order, read in one transaction (a caller that
// wants the whole list pays one query instead of one per index). The key needs KEY_QUERY_VALUE;
// the codes are RegEnumValueW's; the HKEY_USERS root has no values.
PLATAPI LONG RegistryValues(HKEY key, std::vector<RegistryValue>* out);
// The same for the key that subKey names below key, found and read in one transaction (a caller
// that would open the key only to read all its values pays one store access instead of two);
// the codes are RegOpenKeyExW's and RegEnumValueW's.
PLATAPI LONG RegistryValues(HKEY key, LPCWSTR subKey, std::vector<RegistryValue>* out);

// The database file of the machine hive and of a user's hive (under the layer's root folder).
PLATAPI std::string MachineHivePath();
PLATAPI std::string UserHivePath(const std::u16string& sidText);
// A readable account of the calling thread's last failed hive access ("registry hive <file>:
// <reason>"); empty when the last access did not fail in the store.
PLATAPI std::string RegistryFailureText();
}  // namespace plat
