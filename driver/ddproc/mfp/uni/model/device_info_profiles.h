// The downloaded colour profiles of the caller's device-information block.
//
// The caller fills three lists in its block, each a u32 pointer to consecutive 172-byte
// DownloadedProfileRecords followed by a u32 count: RGB-source, simulation and destination
// profiles. The library only reads them, here and nowhere else.
#pragma once

#include <win/types.h>

#include <cstddef>

namespace devinfo {
inline constexpr size_t kRgbSourceList = 1281;
inline constexpr size_t kRgbSourceCount = 1285;
inline constexpr size_t kSimulationList = 1289;
inline constexpr size_t kSimulationCount = 1293;
inline constexpr size_t kDestinationList = 1297;
inline constexpr size_t kDestinationCount = 1301;
inline constexpr size_t kProfileListsEnd = 1305;  // the block holds at least this many bytes

// DownloadedProfileRecord.
inline constexpr size_t kRecordSize = 172;
inline constexpr size_t kDescription = 0;  // WCHAR[41]
inline constexpr size_t kName = 82;        // WCHAR[41]
inline constexpr size_t kTextChars = 41;
inline constexpr size_t kKind = 164;  // u32
}  // namespace devinfo

static_assert(devinfo::kRgbSourceCount == devinfo::kRgbSourceList + 4 &&
              devinfo::kSimulationList == devinfo::kRgbSourceCount + 4 &&
              devinfo::kSimulationCount == devinfo::kSimulationList + 4 &&
              devinfo::kDestinationList == devinfo::kSimulationCount + 4 &&
              devinfo::kDestinationCount == devinfo::kDestinationList + 4 &&
              devinfo::kProfileListsEnd == devinfo::kDestinationCount + 4);
static_assert(devinfo::kName == devinfo::kDescription + 2 * devinfo::kTextChars &&
              devinfo::kKind == devinfo::kName + 2 * devinfo::kTextChars && devinfo::kKind + 4 <= devinfo::kRecordSize);

enum class ProfileListKind { RgbSource, Simulation, Destination };

struct DownloadedProfileList {
  const BYTE* first = nullptr;
  DWORD count = 0;
  // Record i, or null past the count.
  const BYTE* Record(DWORD i) const { return first && i < count ? first + static_cast<size_t>(i) * devinfo::kRecordSize : nullptr; }
};

// One list of a device-information block; empty for a null block or a null list pointer.
DownloadedProfileList Dvi_ProfileList(const BYTE* deviceInfo, ProfileListKind kind);
