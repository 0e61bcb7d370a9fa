// Feeds arbitrary bytes to the device-information parsers. The first byte picks the road: a
// stored cache value of one item (data size, snapshot split, staleness against a fixed current
// list), or record lists of a device (options, finishers, memory, network, input trays, a name
// record) into the translation.
#include "../current_renewal.h"
#include "bdc/bdc_session.h"
#include "cache/device_cache.h"
#include "cache/renewal.h"
#include "translation/device_translation.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void StoredValue(uint8_t selector, const uint8_t* data, size_t size) {
  static const std::vector<RenewalRecord> current = fuzzrenewal::CurrentList();
  const DeviceItemDescriptor* d = DevItem_Find(selector % kDeviceItemCount);
  std::vector<BYTE> value(data, data + size);  // the cache reads values into its own buffer
  const auto n = static_cast<DWORD>(value.size());
  DWORD bytes = 0;
  if (!DevCache_ItemDataBytes(*d, value.data(), n, &bytes)) return;
  RenewalList snapshot{};
  if (DevCache_SplitValue(value.data(), n, bytes, &snapshot)) {
    DWORD states[kRenewalCategoryCount];
    Renewal_ComputeStates(states, snapshot, {current.data(), kRenewalCategoryCount});
    RenewalRecord merged[kRenewalCategoryCount];
    Renewal_Merge(merged, snapshot, {current.data(), kRenewalCategoryCount});
  }
  DevCache_IsSnapshotStale({current.data(), kRenewalCategoryCount}, value.data(), n, bytes, d->item);
}

// Splits the input into lists of whole records, each taking what is left up to a length byte.
BdcList Take(const uint8_t*& p, const uint8_t* end, DWORD recordBytes, std::vector<std::vector<BYTE>>& keep) {
  if (p >= end) return {nullptr, 0};
  const DWORD want = *p++ % 8;
  const size_t room = static_cast<size_t>(end - p) / recordBytes;
  const DWORD count = want < room ? want : static_cast<DWORD>(room);
  keep.emplace_back(p, p + count * recordBytes);
  p += count * recordBytes;
  return {count ? keep.back().data() : nullptr, count};
}

void DeviceRecords(const uint8_t* data, size_t size) {
  const uint8_t* p = data;
  const uint8_t* end = data + size;
  std::vector<std::vector<BYTE>> keep;
  BdcList options = Take(p, end, kBdcOptionRecordBytes, keep);
  BdcList finishers = Take(p, end, kBdcFinisherRecordBytes, keep);
  BdcList memory = Take(p, end, kBdcMemoryRecordBytes, keep);
  BdcList network = Take(p, end, kBdcNetworkRecordBytes, keep);
  BdcList trays = Take(p, end, kBdcInputTrayRecordBytes, keep);
  std::vector<BYTE> name(kBdcNameRecordBytes);
  std::memcpy(name.data(), p, std::min<size_t>(end - p, name.size()));
  const DWORD path[2] = {0, size > 1 ? data[1] % 3u : 0};
  const DeviceBits bits{Tr_ModelBits(name.data()), Tr_OptionBits(options), Tr_FinisherBits(finishers),
                        Tr_StorageFlag(memory), Tr_MediaPathBits(path)};
  OptionEntry entries[4] = {};
  const char* keys[] = {"OpMachine", "OpPunchKit", "OpWLAN", "OpWLAN_Mode"};
  for (int i = 0; i < 4; ++i) std::strcpy(entries[i].feature, keys[i]);
  Tr_FillOptionEntries(entries, 4, bits);
  Tr_FillWlanEntries(entries, 4, network);
  char mac[73];
  Tr_MacAddressText(network, mac, sizeof mac);
  TrayMediaEntry tray{};
  std::strcpy(tray.tray, "InTray1");
  Tr_FillTrayMedia(&tray, trays);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] & 0x80) DeviceRecords(data + 1, size - 1);
  else StoredValue(data[0], data + 1, size - 1);
  return 0;
}
