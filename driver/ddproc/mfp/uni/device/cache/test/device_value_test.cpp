// The enciphered device values: round trips in each cipher mode, stale and foreign copies,
// writers without renewal records, and stored values whose counts do not fit.
#include "cache/device_value_cache.h"
#include "renewal_records.h"

#include "cipher_settings.h"
#include "test_support.h"

#include <plat/registry_testing.h>
#include <win/error.h>
#include <win/memory.h>
#include <win/registry.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

struct Mode {
  const char* name;
  CipherSettings settings;
};
const Mode kModes[] = {
    {"Plain", {kCipherNone, 1, 0}}, {"Des", {kCipherDes, 1, 0}}, {"AesTable", {kCipherAes, 9, 0}},
    {"AesKeyText", {kCipherAes, 0, 0}}};

class DeviceValues : public ::testing::TestWithParam<Mode> {
 protected:
  void SetUp() override {
    Cry_SetCipherSettings(GetParam().settings);
    renewal_ = renewaltest::Stamped();
    ASSERT_EQ(DevCache_WriteRenewalInfo(names_, 6, renewal_.data()), 1u);
  }
  void TearDown() override { Cry_SetCipherSettings(CipherSettings{}); }
  Bytes Item(const DeviceValueKind& kind, BYTE seed) const {
    Bytes b(kind.itemBytes);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<BYTE>(seed + i * 7);
    return b;
  }
  Bytes Read(const DeviceValueKind& kind) const {
    void* p = DevValue_Read(kind, names_, nullptr);
    if (!p) return {};
    Bytes b(static_cast<BYTE*>(p), static_cast<BYTE*>(p) + kind.itemBytes);
    GlobalFree(p);
    return b;
  }
  Bytes Stored(const char16_t* name) const {
    HKEY key = DevCache_OpenKey(nullptr, nullptr, names_);
    Bytes out(1 << 17);
    DWORD type = 0, size = static_cast<DWORD>(out.size());
    const bool got = RegQueryValueExW(key, name, nullptr, &type, out.data(), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    out.resize(got ? size : 0);
    return out;
  }
  void Store(const char16_t* name, const Bytes& b) const {
    HKEY key = DevCache_OpenKey(nullptr, nullptr, names_);
    RegSetValueExW(key, name, 0, REG_BINARY, b.data(), static_cast<DWORD>(b.size()));
    RegCloseKey(key);
  }
  bool Plain() const { return GetParam().settings.mode == kCipherNone; }

  plat::testing::ScopedTempRoot root_;
  device::testing::ScopedTestKeys keys_;
  DevCacheNames names_{u"Vendor", u"\\\\srv\\TX-63", u"TX-63Series"};
  std::vector<RenewalRecord> renewal_;
};

struct Row {
  const DeviceValueKind* kind;
  const char16_t* name;
  DWORD category;  // the category whose stamp governs it
};
const Row kRows[] = {{&kEncryptionInfoValue, u"EncryptionInfo", kCategoryAuthSetting},
                     {&kHeaderFooterValue, u"HeaderFooter", kCategoryOverlay},
                     {&kOverlayValue, u"Overlay", kCategoryOverlay}};

TEST_P(DeviceValues, RoundTripAndNothingInTheClear) {
  for (const Row& r : kRows) {
    const Bytes item = Item(*r.kind, 0x30);
    ASSERT_EQ(DevValue_Write(*r.kind, nullptr, nullptr, names_, item.data(), nullptr), 1u);
    const Bytes stored = Stored(r.name);
    const size_t image = r.kind->itemBytes + 4 + 6 * sizeof(RenewalRecord);
    if (Plain()) {
      EXPECT_EQ(stored.size(), image + kDeviceValueSlack);
      EXPECT_EQ(Bytes(stored.begin(), stored.begin() + r.kind->itemBytes), item);
    } else {
      EXPECT_EQ(stored.size(), (image / 16 + 1) * 16);
      EXPECT_EQ(std::search(stored.begin(), stored.end(), item.begin(), item.begin() + 32), stored.end());
    }
    EXPECT_EQ(Read(*r.kind), item);
  }
  // The exported forms check the item size.
  const Bytes info = Item(kEncryptionInfoValue, 1);
  EXPECT_EQ(DevCache_WriteEncryptionInfo(nullptr, nullptr, names_.vendor, names_.printer, names_.driver, info.data(),
                                         nullptr, 63),
            0u);
  void* p = DevCache_ReadEncryptionInfo(names_.vendor, names_.printer, names_.driver, nullptr, 64);
  ASSERT_NE(p, nullptr);
  GlobalFree(p);
  EXPECT_EQ(DevCache_ReadEncryptionInfo(names_.vendor, names_.printer, names_.driver, nullptr, 65), nullptr);
}

TEST_P(DeviceValues, AChangedStampMakesTheCopyStale) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.category);
    const Bytes item = Item(*r.kind, 0x11);
    ASSERT_EQ(DevValue_Write(*r.kind, nullptr, nullptr, names_, item.data(), nullptr), 1u);
    std::vector<RenewalRecord> changed = renewal_;
    changed[r.category].stamp[3] ^= 1;
    ASSERT_EQ(DevCache_WriteRenewalInfo(names_, 6, changed.data()), 1u);
    EXPECT_TRUE(Read(*r.kind).empty());
    ASSERT_EQ(DevCache_WriteRenewalInfo(names_, 6, renewal_.data()), 1u);
    EXPECT_EQ(Read(*r.kind), item);
  }
}

TEST_P(DeviceValues, WithoutRenewalRecordsNothingIsStored) {
  HKEY key = DevCache_OpenKey(nullptr, nullptr, names_);
  RegDeleteValueW(key, u"RenewalInfo");
  RegCloseKey(key);
  const Bytes item = Item(kOverlayValue, 2);
  EXPECT_EQ(DevValue_Write(kOverlayValue, nullptr, nullptr, names_, item.data(), nullptr), 0u);
  EXPECT_TRUE(Stored(u"Overlay").empty());
  const DWORD none = 0;
  key = DevCache_OpenKey(nullptr, nullptr, names_);
  RegSetValueExW(key, u"RenewalInfo", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&none), 4);
  RegCloseKey(key);
  EXPECT_EQ(DevValue_Write(kOverlayValue, nullptr, nullptr, names_, item.data(), nullptr), 0u);
}

TEST_P(DeviceValues, DamagedValuesReadAsAbsent) {
  const Bytes item = Item(kEncryptionInfoValue, 5);
  ASSERT_EQ(DevValue_Write(kEncryptionInfoValue, nullptr, nullptr, names_, item.data(), nullptr), 1u);
  const Bytes good = Stored(u"EncryptionInfo");
  const struct {
    const char* what;
    Bytes value;
  } cases[] = {
      {"empty", {}},
      {"one byte", {1}},
      {"cut short", Bytes(good.begin(), good.begin() + 64)},
      {"cut into the records", Bytes(good.begin(), good.end() - 40)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Store(u"EncryptionInfo", c.value);
    EXPECT_TRUE(Read(kEncryptionInfoValue).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, DeviceValues, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy made under another key id deciphers to garbage (or not at all) and reads as absent.
TEST(DeviceValueKeys, AChangedKeyIdReadsAsAbsent) {
  plat::testing::ScopedTempRoot root;
  device::testing::ScopedTestKeys keys;
  const DevCacheNames names{u"Vendor", u"TX-63", u"TX-63Series"};
  const auto renewal = renewaltest::Stamped();
  ASSERT_EQ(DevCache_WriteRenewalInfo(names, 6, renewal.data()), 1u);
  Cry_SetCipherSettings({kCipherAes, 9, 0});
  const Bytes item(kHeaderFooterValue.itemBytes, 0x42);
  ASSERT_EQ(DevValue_Write(kHeaderFooterValue, nullptr, nullptr, names, item.data(), nullptr), 1u);
  Cry_SetCipherSettings({kCipherAes, 2, 0});
  EXPECT_EQ(DevValue_Read(kHeaderFooterValue, names, nullptr), nullptr);
  Cry_SetCipherSettings(CipherSettings{});
}

// The count after the item comes from deciphered bytes: one that announces more records than the
// value holds gives null (the parser, without the registry).
TEST(DeviceValueOpen, CountsMustFitTheDecipheredBytes) {
  const auto current = renewaltest::Stamped();
  Bytes value(64 + 4 + 6 * sizeof(RenewalRecord) + kDeviceValueSlack, 0);
  const DWORD six = 6;
  std::memcpy(value.data() + 64, &six, 4);
  std::memcpy(value.data() + 68, current.data(), 6 * sizeof(RenewalRecord));
  const RenewalList view = renewaltest::View(current);
  for (const auto& [count, opens] : {std::pair<DWORD, bool>{6, true}, {7, false}, {0x0CA0CA0C, false},
                                    {0xFFFFFFFF, false}, {0, false}}) {
    SCOPED_TRACE(count);
    Bytes v = value;
    std::memcpy(v.data() + 64, &count, 4);
    EXPECT_EQ(DevValue_Open(nullptr, kEncryptionInfoValue, v.data(), static_cast<DWORD>(v.size()),
                            static_cast<DWORD>(v.size()), view),
              opens ? TRUE : FALSE);
  }
  EXPECT_EQ(DevValue_Open(nullptr, kEncryptionInfoValue, value.data(), 10, 10, view), FALSE);
  EXPECT_EQ(DevValue_Open(nullptr, kEncryptionInfoValue, nullptr, 10, 10, view), FALSE);
}

}  // namespace
