// The request tables of the MIB requests: what to ask the printer and how to read each answer,
// as constant data that the table exports also hand to the driver's other modules. The records
// are laid out as those modules read them (sizes and offsets pinned below).
#pragma once

#include <win/types.h>

#include <cstddef>

// Test kinds of the model-check and option tables: how an answer matches the expected text.
enum MibTestKind : DWORD {
  kMibTestNoError = 0,   // the reply's error status is 0
  kMibTestNumber = 1,    // a number equal to the expected decimal text
  kMibTestText = 2,      // a byte string equal to the expected text (its first 255 bytes)
  kMibTestObjectId = 3,  // an identifier with exactly the arcs of the expected dotted text
};

struct MibCheckRecord {
  char oid[256];
  DWORD test;
  char expected[256];
};
struct ModelCheckTable {
  DWORD enabled;
  DWORD count;
  const MibCheckRecord* records;
};

// One possible value of an option feature. The identifier asked is `oid` followed by `suffix`;
// a record with an empty `oid` is the feature's fallback. Every asked identifier is stored as its
// parent and a non-empty suffix (its last arc), so that the walk's "empty suffix: no value" rule
// keeps its meaning.
struct OptionValueRecord {
  char key[32];
  char oid[256];
  char suffix[32];
  DWORD test;
  char expected[256];
};
struct OptionFeatureRecord {
  char name[32];
  DWORD count;
  const OptionValueRecord* values;
};
struct OptionRequestTable {
  DWORD count;
  const OptionFeatureRecord* features;
};

enum MibSupplyKind : DWORD {
  kSupplyNone = 0,        // no request: kind 0, value 0
  kSupplyPercentage = 1,  // level * 100 / maximum
  kSupplyStatus = 2,      // a status from the level
  kSupplyAbsent = 3,      // no request: kind 3, value 0
  kSupplyEnd = 999,
};
struct SupplyItem {
  char name[32];
  DWORD kind;
  DWORD toner;  // 1 for the toners and the drum cartridges; not read by the request
  DWORD statusVariant;
  char suffix[32];
  DWORD colour;  // COLORREF
};
struct MarkerSupplyTable {
  char maxCapacityOid[256];
  char levelOid[256];
  DWORD count;
  const SupplyItem* items;
};

// The callers' arrays.
struct MarkerSupplyResult {
  char name[32];  // in
  DWORD kind;     // out
  DWORD value;
  DWORD colour;
};
struct OptionRequestItem {
  char feature[32];  // in
  char key[32];      // out
};

struct MibNamedValue {
  char name[32];
  DWORD value;
};
// A column and the values of it that select a row.
struct MibSelector {
  char oid[256];
  DWORD count;
  const DWORD* values;
};

struct OverlayRequestTable {
  char formNameOid[256];
  char formTextOid[256];
  char formSizeOid[256];  // not requested
  DWORD storageCount;
  const MibNamedValue* storages;
  char storageKey[32];
  MibSelector selectors[2];
};
struct OverlayRecord {
  char text[128];
  char name[128];
  char storageKey[32];
};
struct OverlayList {  // one LocalAlloc block: the header, then the records
  DWORD count;
  OverlayRecord* records;
};

struct ProfileRequestTable {
  char nameOid[256];
  char textOid[256];
  char kindOid[256];
  char storageOid[256];
  DWORD storageCount;
  const MibNamedValue* storages;
  char storageKey[32];
  char colourSpaceOid[256];
  DWORD colourSpaceCount;
  const MibNamedValue* colourSpaces;
  char colourSpaceKey[32];
  MibSelector categories[3];
};
struct ProfileRecord {
  char text[128];
  char name[128];
  char storage[32];
  DWORD colourSpace;
};
constexpr int kProfileCategories = 3;
struct ProfileList {  // one LocalAlloc block: the header, then the records of categories 0, 1, 2
  struct {
    DWORD count;
    ProfileRecord* records;
  } lists[kProfileCategories];
};

static_assert(sizeof(MibCheckRecord) == 516 && sizeof(ModelCheckTable) == 12);
static_assert(sizeof(OptionValueRecord) == 580 && offsetof(OptionValueRecord, test) == 320);
static_assert(sizeof(OptionFeatureRecord) == 40 && sizeof(OptionRequestTable) == 8);
static_assert(sizeof(SupplyItem) == 80 && offsetof(SupplyItem, suffix) == 44 && offsetof(SupplyItem, colour) == 76);
static_assert(sizeof(MarkerSupplyTable) == 520 && offsetof(MarkerSupplyTable, items) == 516);
static_assert(sizeof(MarkerSupplyResult) == 44 && sizeof(OptionRequestItem) == 64);
static_assert(sizeof(MibNamedValue) == 36 && sizeof(MibSelector) == 264);
static_assert(sizeof(OverlayRequestTable) == 1336 && offsetof(OverlayRequestTable, selectors) == 808);
static_assert(sizeof(OverlayRecord) == 288 && sizeof(OverlayList) == 8);
static_assert(offsetof(ProfileRequestTable, colourSpaceOid) == 1064 && offsetof(ProfileRequestTable, categories) == 1360);
static_assert(sizeof(ProfileRequestTable) == 2152);
static_assert(sizeof(ProfileRecord) == 292 && sizeof(ProfileList) == 24);

const ModelCheckTable& Mib_ModelCheckTable();
const OptionRequestTable& Mib_OptionTable();
const MarkerSupplyTable& Mib_SupplyTable();
const OverlayRequestTable& Mib_OverlayTable();
const ProfileRequestTable& Mib_ProfileTable();
