// The renewal rules: category comparison, the per-item staleness over the item table, the states
// of a request and the merge.
#include "cache/device_items.h"
#include "cache/renewal.h"
#include "renewal_records.h"

#include <gtest/gtest.h>

namespace {

using renewaltest::Record;
using renewaltest::Stamped;
using renewaltest::View;

TEST(Renewal, CategoriesCompareByNameAndStampLength) {
  struct Case {
    const char* name;
    std::string a, b;
    DWORD equal;
  } cases[] = {
      {"15 equal", "202612311200001", "202612311200001", 1},
      {"20 equal", "20261231120000123456", "20261231120000123456", 1},
      {"16 equal", "2026123112000012", "2026123112000012", 0},
      {"different", "202612311200001", "202612311200002", 0},
      {"lengths", "202612311200001", "20261231120000123456", 0},
      {"unterminated", std::string(64, '7'), std::string(64, '7'), 0},
  };
  for (const auto& c : cases) {
    auto a = Stamped(), b = Stamped();
    a[0] = Record("Option", c.a);
    b[0] = Record("Option", c.b);
    EXPECT_EQ(Renewal_CompareCategory(kCategoryOption, View(a), View(b)), c.equal) << c.name;
  }
  // Found by the name, bounded by its field; the number field is not looked at.
  auto a = Stamped(), b = Stamped();
  std::memset(a[0].name, 'O', sizeof a[0].name);  // no terminator anywhere
  EXPECT_EQ(Renewal_CompareCategory(kCategoryOption, View(a), View(b)), 0u);
  EXPECT_EQ(Renewal_LacksStamp(kCategoryOption, View(a)), 1u);
  std::swap(b[0], b[5]);
  b[0].category = 0;
  EXPECT_EQ(Renewal_CompareCategory(kCategoryAbbreviation, View(Stamped()), View(b)), 1u);
  // Only the first six records count.
  std::vector<RenewalRecord> late(6, Record("Nothing", "202612311200001"));
  late.push_back(Record("Option", "202612311200001"));
  EXPECT_EQ(Renewal_LacksStamp(kCategoryOption, View(late)), 1u);
}

// One row per item and changed category: stale exactly when the item belongs to it.
TEST(Renewal, ItemStalenessFollowsItsCategories) {
  const auto current = Stamped();
  for (DWORD item = 0; item < kDeviceItemCount; ++item) {
    const DeviceItemDescriptor* d = DevItem_Find(item);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Renewal_StampsEqualForItem(View(current), View(current), item), 1u) << item;
    for (DWORD c = 0; c < kRenewalCategoryCount; ++c) {
      auto snapshot = current;
      snapshot[c].stamp[3] ^= 1;
      const bool member = d->categories[0] == c || (d->categoryCount > 1 && d->categories[1] == c);
      EXPECT_EQ(Renewal_StampsEqualForItem(View(current), View(snapshot), item), member ? 0u : 1u)
          << "item " << item << " category " << c;
    }
  }
  EXPECT_EQ(Renewal_StampsEqualForItem(View(current), View(current), kDeviceItemCount), 0u);
  auto five = current;
  five.pop_back();
  EXPECT_EQ(Renewal_StampsEqualForItem(View(current), View(five), kItemOptionInfo), 0u);
  EXPECT_EQ(Renewal_StampsEqualForItem(View(five), View(current), kItemOptionInfo), 0u);
}

TEST(Renewal, StatesOfARequest) {
  auto device = Stamped(), stored = Stamped();
  device[1] = Record("Equipment", "202701011200001");  // changed
  device[3] = Record("AuthSetting", "000000000000000");  // no stamp
  device.erase(device.begin() + 5);                     // lacks Abbreviation
  DWORD states[6];
  Renewal_ComputeStates(states, View(device), View(stored));
  const DWORD want[] = {1, 0, 1, 2, 1, 2};
  EXPECT_EQ(std::vector<DWORD>(states, states + 6), std::vector<DWORD>(want, want + 6));
  Renewal_ResetStates(states);
  Renewal_MarkMissing(states, View(device));
  const DWORD marked[] = {0, 0, 0, 2, 0, 2};
  EXPECT_EQ(std::vector<DWORD>(states, states + 6), std::vector<DWORD>(marked, marked + 6));

  const DWORD request[] = {2, 1, 1, 2, 1, 2};
  EXPECT_EQ(Renewal_MustAskDevice(kItemOptionInfo, request), 1u);  // primary Option
  EXPECT_EQ(Renewal_MustAskDevice(kItemMemoryCapacity, request), 0u);
  EXPECT_EQ(Renewal_MustAskDevice(kItemAuthCapability, request), 1u);
  EXPECT_EQ(Renewal_MustAskDevice(kItemMemoryCapacity, nullptr), 1u);
  EXPECT_EQ(Renewal_MustAskDevice(99, request), 1u);
}

TEST(Renewal, MergeKeepsWhatTheDeviceDoesNotReport) {
  auto stored = Stamped();
  stored[4] = Record("Overlay", "20261231120000123456", 4);
  auto device = Stamped("20270101000000");
  device.erase(device.begin() + 4);                           // no Overlay
  device[0] = Record("Option", "000000000000000");            // zero stamp: slot stays zero
  RenewalRecord merged[6];
  Renewal_Merge(merged, View(stored), View(device));
  EXPECT_EQ(std::string(merged[4].stamp), "20261231120000123456");
  EXPECT_EQ(merged[0].name[0], 0);
  EXPECT_EQ(std::string(merged[1].stamp), "202701010000001");
  DWORD states[6];
  Renewal_ComputeStates(states, View(device), View(stored));
  EXPECT_EQ(states[kCategoryOverlay], static_cast<DWORD>(kRenewalAskDevice));
  Renewal_Merge(merged, {nullptr, 0}, View(device));
  EXPECT_EQ(merged[4].name[0], 0);
}

}  // namespace
