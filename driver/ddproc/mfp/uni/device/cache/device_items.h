// The items of device information kept in the per-user cache: their numbers, value names, the
// categories each belongs to (the first is its primary category) and the layout of its stored
// value. One descriptor per item drives the reader, the writer and the staleness test.
//
// A stored value (REG_BINARY) is the item data followed by the renewal snapshot taken when it
// was written: u32 n, then n RenewalRecords. The item data is either a fixed block or a list
// (u32 c, then c records of the item's record size). Items 12 to 14 are enciphered values whose
// data another layer forms; they have descriptors (name and categories) with the kind kSealed,
// and the cache stores and checks their snapshot exactly as for the other items.
#pragma once

#include <win/types.h>

enum DeviceItem : DWORD {
  kItemOptionInfo = 0,
  kItemMediaPathInfo = 1,
  kItemFinisherInfo = 2,
  kItemName = 3,
  kItemMemoryCapacity = 4,
  kItemTesseraConf = 5,
  kItemNetGeneralInfo = 6,
  kItemInputTrayInfo = 7,
  kItemEntryPaperName = 8,
  kItemAuthCapability = 9,
  kItemConfiguration = 10,
  kItemEncryptionSetting = 11,
  kItemEncryptionInfo = 12,
  kItemOverlay = 13,
  kItemHeaderFooter = 14,
  kDeviceItemCount = 19,  // 15 to 18 have categories but no value in this program
};

enum DeviceItemKind : DWORD {
  kItemFixed,   // a block of `bytes`
  kItemList,    // u32 count, count records of `bytes`
  kItemSealed,  // enciphered data formed elsewhere; `bytes` is 0
  kItemNone,    // no value
};

constexpr DWORD kMaxItemCategories = 2;

struct DeviceItemDescriptor {
  DWORD item;
  const char16_t* valueName;  // null for items without a value
  DeviceItemKind kind;
  DWORD bytes;  // fixed size, or record size of a list
  DWORD categoryCount;
  DWORD categories[kMaxItemCategories];  // the first is the primary category
};

// The descriptor of an item, null for a number past the table.
const DeviceItemDescriptor* DevItem_Find(DWORD item);
// The category-membership rows in category order, {category, item} per membership.
struct CategoryMembership {
  DWORD category;
  DWORD item;
};
const CategoryMembership* DevItem_Memberships(DWORD* count);
