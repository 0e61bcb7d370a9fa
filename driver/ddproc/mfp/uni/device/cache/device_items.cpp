// The item table of the per-user device-information cache (device_items.h).
#include "cache/device_items.h"

#include "cache/renewal.h"

#include <array>

namespace {

constexpr DeviceItemDescriptor kItems[] = {
    {kItemOptionInfo, u"OptionInfo", kItemList, 72, 2, {kCategoryOption, kCategoryEquipment}},
    {kItemMediaPathInfo, u"MediaPathInfo", kItemFixed, 8, 1, {kCategoryOption}},
    {kItemFinisherInfo, u"FinisherInfo", kItemList, 140, 1, {kCategoryOption}},
    {kItemName, u"Name", kItemFixed, 836, 1, {kCategoryEquipment}},
    {kItemMemoryCapacity, u"MemoryCapacity", kItemList, 12, 1, {kCategoryEquipment}},
    {kItemTesseraConf, u"TesseraConf", kItemFixed, 20, 1, {kCategoryEquipment}},
    {kItemNetGeneralInfo, u"NetGeneralInfo", kItemList, 32, 1, {kCategoryEquipment}},
    {kItemInputTrayInfo, u"InputTrayInfo", kItemList, 108, 1, {kCategoryInputTray}},
    {kItemEntryPaperName, u"EntryPaperName", kItemList, 280, 1, {kCategoryInputTray}},
    {kItemAuthCapability, u"AuthCapability", kItemFixed, 744, 2, {kCategoryAuthSetting, kCategoryOverlay}},
    {kItemConfiguration, u"Configuration", kItemFixed, 344, 2, {kCategoryAuthSetting, kCategoryOverlay}},
    {kItemEncryptionSetting, u"EncryptionSetting", kItemFixed, 8, 1, {kCategoryAuthSetting}},
    {kItemEncryptionInfo, u"EncryptionInfo", kItemSealed, 0, 1, {kCategoryAuthSetting}},
    {kItemOverlay, u"Overlay", kItemSealed, 0, 1, {kCategoryOverlay}},
    {kItemHeaderFooter, u"HeaderFooter", kItemSealed, 0, 1, {kCategoryOverlay}},
    {15, nullptr, kItemNone, 0, 1, {kCategoryOverlay}},
    {16, nullptr, kItemNone, 0, 1, {kCategoryOverlay}},
    {17, nullptr, kItemNone, 0, 1, {kCategoryAbbreviation}},
    {18, nullptr, kItemNone, 0, 1, {kCategoryAbbreviation}},
};
static_assert(std::size(kItems) == kDeviceItemCount);

constexpr bool NumberedInOrder() {
  for (DWORD i = 0; i < std::size(kItems); ++i)
    if (kItems[i].item != i || kItems[i].categoryCount == 0 || kItems[i].categoryCount > kMaxItemCategories)
      return false;
  return true;
}
static_assert(NumberedInOrder());

constexpr DWORD kMembershipCount = [] {
  DWORD n = 0;
  for (const auto& d : kItems) n += d.categoryCount;
  return n;
}();

// Rows in category order, items ascending within each category.
constexpr std::array<CategoryMembership, kMembershipCount> kMemberships = [] {
  std::array<CategoryMembership, kMembershipCount> rows{};
  DWORD n = 0;
  for (DWORD category = 0; category < kRenewalCategoryCount; ++category)
    for (const auto& d : kItems)
      for (DWORD k = 0; k < d.categoryCount; ++k)
        if (d.categories[k] == category) rows[n++] = {category, d.item};
  return rows;
}();

}  // namespace

const DeviceItemDescriptor* DevItem_Find(DWORD item) {
  return item < std::size(kItems) ? &kItems[item] : nullptr;
}

const CategoryMembership* DevItem_Memberships(DWORD* count) {
  if (count) *count = kMembershipCount;
  return kMemberships.data();
}
