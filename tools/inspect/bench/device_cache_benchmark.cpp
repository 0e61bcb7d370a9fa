// The per-user device-information cache: every cached item read back as an acquisition with
// unchanged stamps takes it (the key opened and "RenewalInfo" read once per round, then each value
// read, split and its snapshot checked, lists copied into locked blocks), against the floor of
// one RegQueryValueExW per value on a key held open.
#include "cache/device_cache.h"
#include "locked_block.h"

#include <plat/registry_testing.h>
#include <win/error.h>
#include <win/registry.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

const DevCacheNames kNames{u"Vendor", u"TX-63", u"TX-63Series"};

class FilledCache {
 public:
  FilledCache() {
    std::vector<RenewalRecord> renewal(kRenewalCategoryCount);
    for (DWORD c = 0; c < kRenewalCategoryCount; ++c) {
      renewal[c].category = c;
      std::strcpy(renewal[c].name, Renewal_CategoryName(c));
      std::memcpy(renewal[c].stamp, "202612310000000", 15);
    }
    DevCache_WriteRenewalInfo(kNames, kRenewalCategoryCount, renewal.data());
    for (DWORD item = 0; item < kDeviceItemCount; ++item) {
      const DeviceItemDescriptor* d = DevItem_Find(item);
      const std::vector<BYTE> data(3 * d->bytes + 4, 0x5A);
      if (d->kind == kItemFixed) DevCache_WriteFixed(kNames, item, data.data());
      if (d->kind == kItemList) DevCache_WriteList(kNames, item, 3, data.data());
      if (d->kind == kItemFixed || d->kind == kItemList) items_.push_back(d);
    }
  }
  const std::vector<const DeviceItemDescriptor*>& items() const { return items_; }

 private:
  plat::testing::ScopedTempRoot root_;
  std::vector<const DeviceItemDescriptor*> items_;
};

void BM_CachedItems(benchmark::State& state) {
  FilledCache cache;
  std::vector<BYTE> block(1024);
  size_t read = 0;
  for (auto _ : state) {
    DevCacheReader reader(kNames);
    for (const DeviceItemDescriptor* d : cache.items()) {
      if (d->kind == kItemFixed) {
        read += reader.ReadFixed(d->item, block.data());
      } else {
        BdcList list{};
        if (reader.ReadList(d->item, &list)) ++read;
        Mem_FreeLocked(list.records);
      }
    }
  }
  if (read != state.iterations() * cache.items().size()) state.SkipWithError("an item did not read back");
  state.counters["items"] = static_cast<double>(cache.items().size());
}
BENCHMARK(BM_CachedItems);

// Baseline: each item's value read once per round, the key open throughout.
void BM_CachedItemsBaseline(benchmark::State& state) {
  FilledCache cache;
  HKEY key = DevCache_OpenKey(nullptr, nullptr, kNames);
  std::vector<BYTE> buffer(8192);
  size_t read = 0;
  for (auto _ : state) {
    for (const DeviceItemDescriptor* d : cache.items()) {
      DWORD type = 0, size = static_cast<DWORD>(buffer.size());
      read += RegQueryValueExW(key, d->valueName, nullptr, &type, buffer.data(), &size) == ERROR_SUCCESS;
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  RegCloseKey(key);
  if (read != state.iterations() * cache.items().size()) state.SkipWithError("a value did not read back");
}
BENCHMARK(BM_CachedItemsBaseline);

}  // namespace
