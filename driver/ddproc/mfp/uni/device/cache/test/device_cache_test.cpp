// The stored values of the DeviceInfo cache: the key path, values built by hand from their
// layout read back and written alike, and damaged or hand-edited values read as not cached.
#include "cache/device_cache.h"
#include "locked_block.h"
#include "renewal_records.h"

#include <plat/registry_testing.h>
#include <win/error.h>
#include <win/registry.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using renewaltest::Stamped;
using Bytes = std::vector<BYTE>;

void Put(Bytes& b, DWORD v) { b.insert(b.end(), reinterpret_cast<BYTE*>(&v), reinterpret_cast<BYTE*>(&v) + 4); }
void Put(Bytes& b, const void* p, size_t n) { b.insert(b.end(), static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + n); }
void PutSnapshot(Bytes& b, const std::vector<RenewalRecord>& list) {
  Put(b, static_cast<DWORD>(list.size()));
  Put(b, list.data(), list.size() * sizeof(RenewalRecord));
}

class DeviceCache : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(DevCache_WriteRenewalInfo(names_, 6, renewal_.data()), 1u);
  }
  HKEY Key() const { return DevCache_OpenKey(nullptr, nullptr, names_); }
  void Set(const char16_t* value, const Bytes& bytes) const {
    HKEY key = Key();
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(RegSetValueExW(key, value, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  Bytes Get(const char16_t* value) const {
    HKEY key = Key();
    Bytes out(100000);
    DWORD type = 0, size = static_cast<DWORD>(out.size());
    const LSTATUS got = RegQueryValueExW(key, value, nullptr, &type, out.data(), &size);
    RegCloseKey(key);
    out.resize(got == ERROR_SUCCESS ? size : 0);
    return out;
  }

  plat::testing::ScopedTempRoot root_;
  DevCacheNames names_{u"Vendor", u"\\\\server\\q", u"Drv"};
  std::vector<RenewalRecord> renewal_ = Stamped();
};

TEST_F(DeviceCache, KeyPathNamesTheServerQueueAsNestedKeys) {
  WCHAR path[kDevCacheKeyPathChars];
  ASSERT_TRUE(DevCache_BuildKeyPath(names_, path));
  EXPECT_EQ(std::u16string(path), u"Software\\Vendor\\Drv\\server\\q\\DeviceInfo");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Vendor\\Drv\\server", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  // A path of 520 characters or more is not built: nothing is cached for that queue.
  const std::u16string longName(500, u'p');
  const DevCacheNames tooLong{u"Vendor", longName.c_str(), u"Drv"};
  EXPECT_FALSE(DevCache_BuildKeyPath(tooLong, path));
  EXPECT_EQ(DevCache_OpenKey(nullptr, nullptr, tooLong), nullptr);
  EXPECT_EQ(DevCache_WriteRenewalInfo(tooLong, 6, renewal_.data()), 0u);
  const std::u16string fits(519 - std::u16string(u"Software\\Vendor\\Drv\\\\DeviceInfo").size(), u'p');
  EXPECT_TRUE(DevCache_BuildKeyPath({u"Vendor", fits.c_str(), u"Drv"}, path));
}

TEST_F(DeviceCache, RenewalInfoCountComesFromTheSize) {
  std::vector<RenewalRecord> got;
  ASSERT_TRUE(DevCache_ReadRenewalInfo(names_, &got));
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(std::memcmp(got.data(), renewal_.data(), 6 * sizeof(RenewalRecord)), 0);
  Bytes lying;
  Put(lying, 99);  // a count word that lies
  Put(lying, renewal_.data(), 2 * sizeof(RenewalRecord));
  Set(u"RenewalInfo", lying);
  ASSERT_TRUE(DevCache_ReadRenewalInfo(names_, &got));
  EXPECT_EQ(got.size(), 2u);
  Set(u"RenewalInfo", Bytes{0, 0, 0, 0});
  EXPECT_TRUE(DevCache_ReadRenewalInfo(names_, &got));
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(DevCache_GetRenewalList(names_, &got), 0u);
  for (size_t n = 1; n <= 3; ++n) {
    Set(u"RenewalInfo", Bytes(n, 0xFF));
    EXPECT_FALSE(DevCache_ReadRenewalInfo(names_, &got)) << n;
  }
  EXPECT_EQ(DevCache_WriteRenewalInfo(names_, 0, renewal_.data()), 0u);
  EXPECT_EQ(DevCache_WriteRenewalInfo(names_, 6, nullptr), 0u);
}

// Each kind of item: the value built by hand reads back, and the writer writes the same bytes.
TEST_F(DeviceCache, GoldenValuesReadBackAndAreWrittenAlike) {
  for (DWORD item = 0; item < kDeviceItemCount; ++item) {
    const DeviceItemDescriptor* d = DevItem_Find(item);
    if (d->kind != kItemFixed && d->kind != kItemList) continue;
    SCOPED_TRACE(item);
    const DWORD count = d->kind == kItemList ? 3 : 1;
    Bytes data(count * d->bytes);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i * 7 + item);
    Bytes value;
    if (d->kind == kItemList) Put(value, count);
    Put(value, data.data(), data.size());
    PutSnapshot(value, renewal_);
    Set(d->valueName, value);
    if (d->kind == kItemFixed) {
      Bytes block(d->bytes);
      ASSERT_TRUE(DevCache_ReadFixed(names_, item, block.data()));
      EXPECT_EQ(block, data);
      Set(d->valueName, Bytes{});
      ASSERT_EQ(DevCache_WriteFixed(names_, item, data.data()), 1u);
    } else {
      BdcList list{};
      ASSERT_TRUE(DevCache_ReadList(names_, item, &list));
      ASSERT_EQ(list.count, count);
      EXPECT_EQ(std::memcmp(list.records, data.data(), data.size()), 0);
      Mem_FreeLocked(list.records);
      Set(d->valueName, Bytes{});
      ASSERT_EQ(DevCache_WriteList(names_, item, count, data.data()), 1u);
    }
    EXPECT_EQ(Get(d->valueName), value);
  }
  // An empty list is cached as such.
  ASSERT_EQ(DevCache_WriteList(names_, kItemMemoryCapacity, 0, nullptr), 1u);
  BdcList list{reinterpret_cast<void*>(1), 9};
  ASSERT_TRUE(DevCache_ReadList(names_, kItemMemoryCapacity, &list));
  EXPECT_EQ(list.count, 0u);
  EXPECT_EQ(list.records, nullptr);
}

TEST_F(DeviceCache, DamagedValuesAreNotCached) {
  Bytes record(72, 0x11);
  auto list = [&](DWORD c, size_t records, DWORD n, size_t snapshotRecords) {
    Bytes v;
    Put(v, c);
    for (size_t i = 0; i < records; ++i) Put(v, record.data(), record.size());
    Put(v, n);
    Put(v, renewal_.data(), snapshotRecords * sizeof(RenewalRecord));
    return v;
  };
  Bytes truncated = list(1, 1, 6, 6);
  truncated.resize(truncated.size() - 1);
  Bytes noCount = list(1, 1, 0, 0);
  noCount.resize(noCount.size() - 4);
  const struct Case {
    const char* what;
    Bytes value;
  } cases[] = {
      {"one byte", Bytes(1, 1)},
      {"three bytes", Bytes(3, 1)},
      {"count too large", list(2, 1, 6, 6)},
      {"count wraps its bytes", list(0x38E38E39u, 1, 6, 6)},  // 0x38E38E39 x 72 wraps to 8
      {"snapshot count too large", list(1, 1, 7, 6)},
      {"snapshot count wraps", list(1, 1, 0x80000000u, 6)},
      {"no snapshot count", noCount},
      {"truncated", truncated},
      {"short snapshot", list(1, 1, 5, 5)},
      {"no snapshot records", list(1, 1, 0, 0)},
  };
  for (const auto& c : cases) {
    Set(u"OptionInfo", c.value);
    BdcList got{};
    EXPECT_FALSE(DevCache_ReadList(names_, kItemOptionInfo, &got)) << c.what;
    EXPECT_EQ(got.records, nullptr) << c.what;
  }
  Set(u"OptionInfo", list(1, 1, 6, 6));
  BdcList got{};
  ASSERT_TRUE(DevCache_ReadList(names_, kItemOptionInfo, &got));
  Mem_FreeLocked(got.records);

  Bytes name(836, 0x22);
  Set(u"Name", name);  // no snapshot
  EXPECT_FALSE(DevCache_ReadFixed(names_, kItemName, name.data()));
  Set(u"Name", Bytes(835, 0x22));
  EXPECT_FALSE(DevCache_ReadFixed(names_, kItemName, name.data()));
}

TEST_F(DeviceCache, AChangedCategoryMakesItsItemsStale) {
  Bytes name(836, 0x33);
  ASSERT_EQ(DevCache_WriteFixed(names_, kItemName, name.data()), 1u);
  ASSERT_EQ(DevCache_WriteList(names_, kItemInputTrayInfo, 1, Bytes(108, 1).data()), 1u);
  auto changed = renewal_;
  changed[kCategoryEquipment].stamp[14] = '9';
  ASSERT_EQ(DevCache_WriteRenewalInfo(names_, 6, changed.data()), 1u);
  EXPECT_FALSE(DevCache_ReadFixed(names_, kItemName, name.data()));
  BdcList trays{};
  ASSERT_TRUE(DevCache_ReadList(names_, kItemInputTrayInfo, &trays));
  Mem_FreeLocked(trays.records);
  const Bytes stored = Get(u"Name");
  EXPECT_EQ(DevCache_IsItemStale(names_, stored.data(), static_cast<DWORD>(stored.size()), 836, kItemName), 1u);
  EXPECT_EQ(DevCache_IsItemStale(names_, stored.data(), static_cast<DWORD>(stored.size()), 836, kItemInputTrayInfo), 0u);
  // Without a stored list nothing is current and nothing is written.
  Set(u"RenewalInfo", Bytes{0, 0, 0, 0});
  EXPECT_EQ(DevCache_IsItemStale(names_, stored.data(), static_cast<DWORD>(stored.size()), 836, kItemInputTrayInfo), 1u);
  EXPECT_EQ(DevCache_WriteFixed(names_, kItemName, name.data()), 0u);
  EXPECT_EQ(Get(u"Name"), stored);
}

}  // namespace
