// WSD device entries of the machine hive (wsd_host.h). Every text read from the transceiver or
// the registry is bounded; a device id that could climb out of the Enum key ("..") is refused.
#include "wsd_host.h"

#include "address_text.h"
#include "host_from_url.h"

#include <win/error.h>
#include <win/registry.h>
#include <win/text.h>

#include <string>
#include <vector>

namespace {

constexpr char16_t kEnum[] = u"SYSTEM\\CurrentControlSet\\Enum\\";
constexpr char16_t kIpBusEntries[] = u"SYSTEM\\CurrentControlSet\\Enum\\IPBusEnumRoot\\UMB";
constexpr char16_t kProviderEntries[] = u"SYSTEM\\CurrentControlSet\\Enum\\SWD\\DAFWSDProvider\\";
constexpr char16_t kWsdClass[] = u"WSDPrintDevice";
constexpr DWORD kMaxDeviceIdBytes = 1024;
constexpr DWORD kMaxRegTextBytes = 2048;

// The transceiver's "DeviceID": size query, then the text.
bool DeviceId(HANDLE transceiver, XcvDataWFn xcvData, std::u16string* id) {
  DWORD needed = 0, status = 0;
  if (!xcvData(transceiver, u"DeviceID", nullptr, 0, nullptr, 0, &needed, &status) || needed == 0 ||
      needed > kMaxDeviceIdBytes)
    return false;
  std::vector<char16_t> text(needed / 2 + 1, u'\0');
  if (!xcvData(transceiver, u"DeviceID", nullptr, 0, reinterpret_cast<BYTE*>(text.data()), needed, &needed, &status) ||
      status != ERROR_SUCCESS)
    return false;
  *id = text.data();
  return !id->empty() && id->find(u"..") == std::u16string::npos;
}

bool HostOfLocation(HKEY entry, char16_t* buffer, DWORD size) {
  std::u16string location;
  return Addr_ReadRegText(entry, u"LocationInformation", kMaxRegTextBytes, &location) &&
         HostFromUrl(location.c_str(), buffer, size);
}

bool ContainsNoCase(std::u16string_view text, std::u16string_view part) {
  if (part.size() > text.size()) return false;
  for (size_t i = 0; i + part.size() <= text.size(); ++i) {
    size_t j = 0;
    while (j < part.size() && win::ToLowerAscii(text[i + j]) == win::ToLowerAscii(part[j])) ++j;
    if (j == part.size()) return true;
  }
  return false;
}

// Walks the subkeys of an entry list; `take` decides on each (name, opened key).
template <typename Take>
bool FirstEntry(const std::u16string& path, Take take) {
  HKEY list = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &list) != ERROR_SUCCESS) return false;
  bool found = false;
  for (DWORD i = 0; !found; ++i) {
    char16_t name[256];
    DWORD chars = 256;
    const LSTATUS rc = RegEnumKeyExW(list, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_MORE_DATA) continue;
    if (rc != ERROR_SUCCESS) break;
    HKEY entry = nullptr;
    if (RegOpenKeyExW(list, name, 0, KEY_READ, &entry) != ERROR_SUCCESS) continue;
    found = take(std::u16string_view(name, chars), entry);
    RegCloseKey(entry);
  }
  RegCloseKey(list);
  return found;
}

}  // namespace

bool FindWsdDeviceHost(HANDLE transceiver, XcvDataWFn xcvData, char16_t* buffer, DWORD size) {
  std::u16string id;
  if (!DeviceId(transceiver, xcvData, &id)) return false;
  const bool fromDevice = FirstEntry(kEnum + id + u"\\UMB", [&](std::u16string_view, HKEY entry) {
    std::u16string cls;
    return Addr_ReadRegText(entry, u"Class", kMaxRegTextBytes, &cls) && win::StrEqualNoCase(cls.c_str(), kWsdClass) &&
           HostOfLocation(entry, buffer, size);
  });
  if (fromDevice) return true;
  return FirstEntry(kIpBusEntries, [&](std::u16string_view name, HKEY entry) {
    return ContainsNoCase(name, id) && HostOfLocation(entry, buffer, size);
  });
}

bool FindWsdProviderHost(HANDLE transceiver, XcvDataWFn xcvData, char16_t* buffer, DWORD size) {
  std::u16string id, location;
  return DeviceId(transceiver, xcvData, &id) &&
         Addr_ReadMachineText(kProviderEntries + id, u"LocationInformation", kMaxRegTextBytes, KEY_READ, &location) &&
         HostFromUrl(location.c_str(), buffer, size);
}
