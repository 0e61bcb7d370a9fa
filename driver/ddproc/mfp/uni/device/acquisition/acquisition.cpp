// The renewal step, the cached-item rule and the paper-name output records (acquisition.h).
#include "acquisition/acquisition.h"

#include "bdc/bdc_queries.h"
#include "environment_queries.h"
#include "locked_block.h"
#include "translation/device_translation.h"
#include "vendor_name.h"

#include <win/text.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Where the conversation holds an item and how the device is asked for it.
struct ItemSlot {
  DWORD item;
  DWORD (*ask)(BdcSession*, DWORD argument);
  BdcList BdcSession::*list;  // list items
  size_t fixedAt;             // fixed items held in place (0: none)
};

constexpr ItemSlot kSlots[] = {
    {kItemOptionInfo, [](BdcSession* s, DWORD) { return Bdc_QueryOptionInfo(s); }, &BdcSession::options, 0},
    {kItemMediaPathInfo, [](BdcSession* s, DWORD) { return Bdc_QueryMediaPathInfo(s); }, nullptr, 0},
    {kItemFinisherInfo, [](BdcSession* s, DWORD) { return Bdc_QueryFinisherInfo(s); }, &BdcSession::finishers, 0},
    {kItemName, [](BdcSession* s, DWORD) { return Bdc_QueryName(s); }, nullptr, offsetof(BdcSession, name)},
    {kItemMemoryCapacity, [](BdcSession* s, DWORD) { return Bdc_QueryMemoryCapacity(s); }, &BdcSession::memory, 0},
    {kItemTesseraConf, [](BdcSession* s, DWORD a) { return Bdc_QueryTesseraConf(s, a); }, nullptr,
     offsetof(BdcSession, tesseraConf)},
    {kItemNetGeneralInfo, [](BdcSession* s, DWORD) { return Bdc_QueryNetGeneralInfo(s); }, &BdcSession::network, 0},
    {kItemInputTrayInfo, [](BdcSession* s, DWORD) { return Bdc_QueryInputTrayInfo(s); }, &BdcSession::inputTrays, 0},
    {kItemEntryPaperName, [](BdcSession* s, DWORD) { return Bdc_QueryEntryPaperName(s); }, &BdcSession::paperNames, 0},
    {kItemAuthCapability, [](BdcSession* s, DWORD) { return Bdc_QueryAuthCapability(s); }, nullptr,
     offsetof(BdcSession, authCapability)},
    {kItemEncryptionSetting, [](BdcSession* s, DWORD) { return Bdc_QueryEncryptionSetting(s); }, nullptr,
     offsetof(BdcSession, encryption)},
};

const ItemSlot* SlotOf(DWORD item) {
  for (const auto& s : kSlots)
    if (s.item == item) return &s;
  return nullptr;
}

// The fixed block the conversation holds for an item (the media path lives in its own block,
// allocated when the cache fills it); null when there is none.
BYTE* FixedBlock(BdcSession* s, const ItemSlot& slot, bool allocate) {
  if (slot.fixedAt) return reinterpret_cast<BYTE*>(s) + slot.fixedAt;
  if (!s->mediaPath && allocate) s->mediaPath = Mem_AllocLocked(kBdcMediaPathBytes);
  return static_cast<BYTE*>(s->mediaPath);
}

bool TakeFromCache(BdcSession* s, RequestCache& cache, const ItemSlot& slot) {
  if (slot.list) {
    BdcList cached{};
    if (!cache.reader().ReadList(slot.item, &cached)) return false;
    BdcList& held = s->*slot.list;
    if (held.records) {
      Mem_FreeLocked(cached.records);  // the conversation already holds a list for it
      return true;
    }
    held = cached;
    return true;
  }
  const DeviceItemDescriptor* d = DevItem_Find(slot.item);
  BYTE block[kBdcNameRecordBytes];
  static_assert(sizeof block >= kBdcAuthCapabilityBytes);
  if (!d || d->bytes > sizeof block || !cache.reader().ReadFixed(slot.item, block)) return false;
  BYTE* held = FixedBlock(s, slot, true);
  if (!held) return false;
  std::memcpy(held, block, d->bytes);
  return true;
}

void Store(BdcSession* s, const DevCacheNames& names, const ItemSlot& slot) {
  // A failed write leaves the previous value and never fails the flow.
  if (slot.list) {
    const BdcList& held = s->*slot.list;
    DevCache_WriteList(names, slot.item, held.count, held.records);
  } else if (const BYTE* held = FixedBlock(s, slot, false)) {
    DevCache_WriteFixed(names, slot.item, held);
  }
}

}  // namespace

QueueNames::QueueNames(HANDLE handle) {
  ok = Prn_GetDriverName(handle, driver, MAX_PATH) && driver[0];
  if (ok) Prn_GetPrinterName(handle, printer, MAX_PATH);
}

DevCacheNames QueueNames::names() const { return {VendorDisplayName, printer, driver}; }

bool Acq_RenewalStep(BdcSession* session, const DevCacheNames& names, DWORD states[kRenewalCategoryCount]) {
  if (!Bdc_QueryRenewalInfo(session) || session->renewal.count == 0) return false;
  const RenewalList device{static_cast<const RenewalRecord*>(session->renewal.records), session->renewal.count};
  std::vector<RenewalRecord> stored;
  RenewalRecord merged[kRenewalCategoryCount];
  Renewal_ResetStates(states);
  if (DevCache_GetRenewalList(names, &stored)) {
    const RenewalList storedList{stored.data(), static_cast<DWORD>(stored.size())};
    Renewal_ComputeStates(states, device, storedList);
    Renewal_Merge(merged, storedList, device);
  } else {
    Renewal_MarkMissing(states, device);
    Renewal_Merge(merged, {nullptr, 0}, device);
  }
  DevCache_WriteRenewalInfo(names, kRenewalCategoryCount, merged);
  return true;
}

DWORD Acq_AskDevice(BdcSession* session, DWORD item, DWORD argument) {
  const ItemSlot* slot = SlotOf(item);
  return slot ? slot->ask(session, argument) : 0;
}

BOOL Acq_CachedItem(BdcSession* session, RequestCache& cache, const DWORD* states, DWORD item, DWORD argument,
                    MissPolicy policy, bool* answered) {
  *answered = false;
  const ItemSlot* slot = SlotOf(item);
  if (!slot) return FALSE;
  if (Renewal_MustAskDevice(item, states)) return *answered = slot->ask(session, argument) == 1;
  if (TakeFromCache(session, cache, *slot)) return *answered = true;
  if (slot->ask(session, argument) == 1) {
    Store(session, cache.names(), *slot);
    return *answered = true;
  }
  return policy == MissPolicy::kSkip;
}

void Acq_PaperOutput(const BYTE* record, BYTE* output) {
  constexpr DWORD kNumberAt = 4, kNameAt = 8, kNameChars = 128, kMediaAt = 264;
  constexpr DWORD kOutNumberBytes = 16, kOutNameAt = 16, kOutMediaAt = 272;
  DWORD number, media;
  std::memcpy(&number, record + kNumberAt, 4);
  std::memcpy(&media, record + kMediaAt, 4);
  std::memset(output, 0, kOutMediaAt);
  std::snprintf(reinterpret_cast<char*>(output), kOutNumberBytes, "%lu", static_cast<unsigned long>(number));
  char16_t name[kNameChars];
  std::memcpy(name, record + kNameAt, sizeof name);
  size_t n = 0;
  while (n < kNameChars - 1 && name[n]) ++n;
  std::memcpy(output + kOutNameAt, name, n * sizeof(char16_t));
  if (const char* mediaName = Tr_MediaCodeName(media)) {
    const size_t room = kPaperOutputBytes - kOutMediaAt;
    std::memset(output + kOutMediaAt, 0, room);
    std::strncpy(reinterpret_cast<char*>(output + kOutMediaAt), mediaName, room - 1);
  }
}
