// Renewal stamps of a device: one record per category of device information ("Option",
// "Equipment", "InputTray", "AuthSetting", "Overlay", "Abbreviation"), each with the stamp the
// device gave that category's data when it last changed. The rules here compare lists, decide
// per category whether cached items still hold, and merge the device's list with the stored one.
// Records are found by their name, bounded by the name field, never by their number field; only
// the first six records of a list are looked at. No registry access.
#pragma once

#include "bdc/bdc_session.h"

#include <win/types.h>

#include <cstddef>

constexpr DWORD kRenewalCategoryCount = 6;

struct RenewalRecord {
  DWORD category;
  char name[kRenewalNameBytes];    // zero-terminated when the device terminated it
  char stamp[kRenewalStampBytes];  // 15 or 20 characters; all zeros means no stamp
};
static_assert(sizeof(RenewalRecord) == kBdcRenewalRecordBytes);
static_assert(offsetof(RenewalRecord, name) == kRenewalNameOffset && offsetof(RenewalRecord, stamp) == kRenewalStampOffset);
static_assert(offsetof(RenewalRecord, name) == 4 && offsetof(RenewalRecord, stamp) == 260);

enum RenewalCategory : DWORD {
  kCategoryOption = 0,
  kCategoryEquipment = 1,
  kCategoryInputTray = 2,
  kCategoryAuthSetting = 3,
  kCategoryOverlay = 4,
  kCategoryAbbreviation = 5,
};

// Per-request state of a category.
enum RenewalState : DWORD {
  kRenewalChanged = 0,
  kRenewalUnchanged = 1,
  kRenewalAskDevice = 2,  // ask the device and cache nothing
};

// A list of renewal records as the device or the registry gave it.
struct RenewalList {
  const RenewalRecord* records;
  DWORD count;
};

// The category's name ("Option" ...); null past the last category.
const char* Renewal_CategoryName(DWORD category);
// The first of the list's first six records carrying the category's name, or null.
const RenewalRecord* Renewal_Find(DWORD category, RenewalList list);

// 1 when the stamp is exactly fifteen '0' characters.
DWORD Renewal_IsZeroStamp(const RenewalRecord* record);
// 1 when the list has no record of the category or reports it with the zero stamp.
DWORD Renewal_LacksStamp(DWORD category, RenewalList list);
// 1 when both lists carry the category and their stamps are equal texts of 15 or 20 characters.
DWORD Renewal_CompareCategory(DWORD category, RenewalList a, RenewalList b);
// 1 when, for every category the item belongs to, the stamp fields of record [category] of the
// two lists are equal byte for byte; 0 when any differs, the item has no category, or either
// list holds fewer than six records (a short list counts as changed).
DWORD Renewal_StampsEqualForItem(RenewalList a, RenewalList b, DWORD item);

void Renewal_ComputeStates(DWORD states[kRenewalCategoryCount], RenewalList device, RenewalList stored);
void Renewal_MarkMissing(DWORD states[kRenewalCategoryCount], RenewalList device);
void Renewal_ResetStates(DWORD states[kRenewalCategoryCount]);
// 1 when the states are null, the item belongs to no category, or its primary category's state
// is kRenewalAskDevice.
DWORD Renewal_MustAskDevice(DWORD item, const DWORD* states);
// Six records in category order: the device's record of each category unless its stamp is the
// zero stamp; for a category the device lacks, the stored record when its stamp is not zero;
// else a zero record. `stored` may be empty.
void Renewal_Merge(RenewalRecord out[kRenewalCategoryCount], RenewalList stored, RenewalList device);
