// Renewal rules and the merge of renewal lists (renewal.h).
#include "cache/renewal.h"

#include "cache/device_items.h"

#include <array>
#include <cstring>

namespace {

constexpr std::array<const char*, kRenewalCategoryCount> kCategoryNames = {
    "Option", "Equipment", "InputTray", "AuthSetting", "Overlay", "Abbreviation"};

constexpr char kZeroStamp[] = "000000000000000";
constexpr size_t kZeroStampLength = sizeof kZeroStamp - 1;

// Length of a text in a field of `bytes`, the whole field when it holds no terminator.
size_t FieldLength(const char* field, size_t bytes) {
  const void* end = std::memchr(field, 0, bytes);
  return end ? static_cast<const char*>(end) - field : bytes;
}

bool NameIs(const RenewalRecord& r, const char* name) {
  const size_t n = std::strlen(name);
  return FieldLength(r.name, kRenewalNameBytes) == n && std::memcmp(r.name, name, n) == 0;
}

size_t StampLength(const RenewalRecord& r) { return FieldLength(r.stamp, kRenewalStampBytes); }

}  // namespace

const char* Renewal_CategoryName(DWORD category) {
  return category < kRenewalCategoryCount ? kCategoryNames[category] : nullptr;
}

const RenewalRecord* Renewal_Find(DWORD category, RenewalList list) {
  const char* name = Renewal_CategoryName(category);
  if (!name || !list.records) return nullptr;
  const DWORD n = list.count < kRenewalCategoryCount ? list.count : kRenewalCategoryCount;
  for (DWORD i = 0; i < n; ++i)
    if (NameIs(list.records[i], name)) return &list.records[i];
  return nullptr;
}

DWORD Renewal_IsZeroStamp(const RenewalRecord* record) {
  return record && StampLength(*record) == kZeroStampLength &&
         std::memcmp(record->stamp, kZeroStamp, kZeroStampLength) == 0;
}

DWORD Renewal_LacksStamp(DWORD category, RenewalList list) {
  const RenewalRecord* r = Renewal_Find(category, list);
  return r ? Renewal_IsZeroStamp(r) : 1;
}

DWORD Renewal_CompareCategory(DWORD category, RenewalList a, RenewalList b) {
  const RenewalRecord* ra = Renewal_Find(category, a);
  const RenewalRecord* rb = Renewal_Find(category, b);
  if (!ra || !rb) return 0;
  const size_t n = StampLength(*ra);
  if (n != StampLength(*rb) || (n != 15 && n != 20)) return 0;
  return std::memcmp(ra->stamp, rb->stamp, n) == 0;
}

DWORD Renewal_StampsEqualForItem(RenewalList a, RenewalList b, DWORD item) {
  if (!a.records || !b.records || a.count < kRenewalCategoryCount || b.count < kRenewalCategoryCount) return 0;
  DWORD rows = 0;
  const CategoryMembership* table = DevItem_Memberships(&rows);
  bool any = false;
  for (DWORD i = 0; i < rows; ++i) {
    if (table[i].item != item) continue;
    any = true;
    const DWORD c = table[i].category;
    if (std::memcmp(a.records[c].stamp, b.records[c].stamp, kRenewalStampBytes) != 0) return 0;
  }
  return any;
}

void Renewal_ComputeStates(DWORD states[kRenewalCategoryCount], RenewalList device, RenewalList stored) {
  for (DWORD c = 0; c < kRenewalCategoryCount; ++c)
    states[c] = Renewal_LacksStamp(c, device)              ? kRenewalAskDevice
                : Renewal_CompareCategory(c, device, stored) ? kRenewalUnchanged
                                                             : kRenewalChanged;
}

void Renewal_MarkMissing(DWORD states[kRenewalCategoryCount], RenewalList device) {
  for (DWORD c = 0; c < kRenewalCategoryCount; ++c)
    if (Renewal_LacksStamp(c, device)) states[c] = kRenewalAskDevice;
}

void Renewal_ResetStates(DWORD states[kRenewalCategoryCount]) {
  for (DWORD c = 0; c < kRenewalCategoryCount; ++c) states[c] = kRenewalChanged;
}

DWORD Renewal_MustAskDevice(DWORD item, const DWORD* states) {
  const DeviceItemDescriptor* d = DevItem_Find(item);
  if (!states || !d) return 1;
  return states[d->categories[0]] == kRenewalAskDevice;
}

void Renewal_Merge(RenewalRecord out[kRenewalCategoryCount], RenewalList stored, RenewalList device) {
  std::memset(out, 0, kRenewalCategoryCount * sizeof(RenewalRecord));
  for (DWORD c = 0; c < kRenewalCategoryCount; ++c) {
    const RenewalRecord* r = Renewal_Find(c, device);
    if (!r) r = Renewal_Find(c, stored);
    if (r && !Renewal_IsZeroStamp(r)) out[c] = *r;
  }
}
