// The three downloaded-profile lists of a device-information block, read where the caller put
// them, and the absent lists.
#include "caller_records.h"
#include "device_info_profiles.h"

#include <gtest/gtest.h>

namespace {

using namespace test_callers;

TEST(DeviceInfoProfiles, EachListIsReadFromItsOwnPointerAndCount) {
  Caller c = MakeUi(1);
  BYTE* info = Drv_GetDeviceInfoBlock(c.get());
  ASSERT_NE(info, nullptr);
  // The caller keeps these records: the list that is read back points at the same bytes, not at a
  // copy, so they have to outlive it.
  ProfileRecords rgb, simulation;
  rgb.Add(u"Office", u"rgb-a", 1);
  rgb.Add(u"", u"rgb-b", 2);
  simulation.Add(u"Press", u"sim-a", 3);
  SetProfileList(info, ProfileListKind::RgbSource, rgb);
  SetProfileList(info, ProfileListKind::Simulation, simulation);
  struct Case {
    ProfileListKind kind;
    DWORD count;
    const BYTE* first;
  };
  const Case cases[] = {{ProfileListKind::RgbSource, 2, rgb.bytes.data()},
                        {ProfileListKind::Simulation, 1, simulation.bytes.data()},
                        {ProfileListKind::Destination, 0, nullptr}};
  // Record() is bounded by the list's own count, so index 2 of two records gives null, and so does
  // index 0 of the absent list.
  for (const Case& k : cases) {
    DownloadedProfileList list = Dvi_ProfileList(info, k.kind);
    EXPECT_EQ(list.count, k.count);
    EXPECT_EQ(list.first, k.first);
    EXPECT_EQ(list.Record(k.count), nullptr);
  }
  // Records lie back to back, with record 1 one kRecordSize after the first. A null block reads as
  // an empty list.
  EXPECT_EQ(Dvi_ProfileList(info, ProfileListKind::RgbSource).Record(1), rgb.bytes.data() + devinfo::kRecordSize);
  EXPECT_EQ(Dvi_ProfileList(nullptr, ProfileListKind::RgbSource).count, 0u);
}

}  // namespace
