// The downloaded colour profiles of the caller's device-information block (see the header).
#include "device_info_profiles.h"

#include "option_item.h"

DownloadedProfileList Dvi_ProfileList(const BYTE* deviceInfo, ProfileListKind kind) {
  if (!deviceInfo) return {};
  struct Place {
    size_t list, count;
  };
  static constexpr Place kPlaces[] = {{devinfo::kRgbSourceList, devinfo::kRgbSourceCount},
                                      {devinfo::kSimulationList, devinfo::kSimulationCount},
                                      {devinfo::kDestinationList, devinfo::kDestinationCount}};
  const Place& p = kPlaces[static_cast<int>(kind)];
  const DWORD address = Opt_GetU32(deviceInfo, p.list);
  if (!address) return {};
  return {reinterpret_cast<const BYTE*>(static_cast<uintptr_t>(address)), Opt_GetU32(deviceInfo, p.count)};
}
