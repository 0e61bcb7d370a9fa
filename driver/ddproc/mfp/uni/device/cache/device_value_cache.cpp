// The enciphered device-information values over the DeviceInfo key.
#include "cache/device_value_cache.h"

#include "cache/device_items.h"
#include "credential_cipher.h"
#include "secret_wipe.h"

#include <win/error.h>
#include <win/memory.h>
#include <win/registry.h>

#include <algorithm>
#include <cstring>
#include <vector>

const DeviceValueKind kEncryptionInfoValue{kItemEncryptionInfo, 64};
const DeviceValueKind kHeaderFooterValue{kItemHeaderFooter, 20004};
const DeviceValueKind kOverlayValue{kItemOverlay, 18404};

namespace {

// Values larger than this are not the cache's: the largest item with a generous renewal list.
constexpr DWORD kMaxStoredBytes = 1u << 20;

class Key {
 public:
  Key(LPCWSTR user, LPCWSTR domain, const DevCacheNames& names) : key_(DevCache_OpenKey(user, domain, names)) {}
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_;
};

const char16_t* NameOf(const DeviceValueKind& kind) {
  const DeviceItemDescriptor* d = DevItem_Find(kind.item);
  return d ? d->valueName : nullptr;
}

}  // namespace

BOOL DevValue_Open(HANDLE printer, const DeviceValueKind& kind, BYTE* buffer, DWORD storedBytes, DWORD capacity,
                   RenewalList current) {
  if (!buffer || storedBytes == 0 || storedBytes > capacity) return FALSE;
  const int length = Cry_DecryptDeviceValue(printer, buffer, storedBytes, capacity);
  if (length <= 0) return FALSE;
  // The count comes from deciphered bytes: the records it announces must lie inside them.
  const uint64_t deciphered = static_cast<uint64_t>(length);
  if (deciphered < uint64_t(kind.itemBytes) + 4) return FALSE;
  DWORD count;
  std::memcpy(&count, buffer + kind.itemBytes, sizeof count);
  if (uint64_t(kind.itemBytes) + 4 + uint64_t(sizeof(RenewalRecord)) * count > deciphered) return FALSE;
  return DevCache_IsSnapshotStale(current, buffer, static_cast<DWORD>(length), kind.itemBytes, kind.item) ? FALSE
                                                                                                         : TRUE;
}

BOOL DevValue_Seal(HANDLE printer, const DeviceValueKind& kind, const void* item, RenewalList records,
                   std::vector<BYTE>* sealed) {
  if (!item || !sealed || !records.records || records.count == 0) return FALSE;
  const uint64_t imageBytes = uint64_t(kind.itemBytes) + 4 + uint64_t(records.count) * sizeof(RenewalRecord);
  if (imageBytes > kMaxStoredBytes) return FALSE;
  device::SecretBuffer image(static_cast<size_t>(imageBytes) + kDeviceValueSlack);
  if (!image.ok()) return FALSE;
  std::memcpy(image.data(), item, kind.itemBytes);
  std::memcpy(image.data() + kind.itemBytes, &records.count, sizeof records.count);
  std::memcpy(image.data() + kind.itemBytes + 4, records.records, records.count * sizeof(RenewalRecord));
  const int length = Cry_EncryptDeviceValue(printer, image.data(), static_cast<uint32_t>(image.size()),
                                            static_cast<uint32_t>(imageBytes));
  if (length <= 0) return FALSE;
  sealed->assign(image.data(), image.data() + length);
  return TRUE;
}

void* DevValue_Read(const DeviceValueKind& kind, const DevCacheNames& names, HANDLE printer) {
  const char16_t* name = NameOf(kind);
  if (!name) return nullptr;
  Key key(nullptr, nullptr, names);
  if (!key.get()) return nullptr;
  DWORD type = 0, stored = 0;
  if (RegQueryValueExW(key.get(), name, nullptr, &type, nullptr, &stored) != ERROR_SUCCESS || stored == 0 ||
      stored > kMaxStoredBytes)
    return nullptr;
  device::SecretBuffer buffer(std::max(stored, kind.itemBytes) + kDeviceValueSlack);
  if (!buffer.ok()) return nullptr;
  DWORD read = stored;
  if (RegQueryValueExW(key.get(), name, nullptr, &type, buffer.data(), &read) != ERROR_SUCCESS || read != stored)
    return nullptr;
  std::vector<RenewalRecord> current;
  if (!DevCache_ReadRenewalInfo(names, &current)) return nullptr;
  if (!DevValue_Open(printer, kind, buffer.data(), stored, static_cast<DWORD>(buffer.size()),
                     {current.data(), static_cast<DWORD>(current.size())}))
    return nullptr;
  void* item = GlobalAlloc(GPTR, kind.itemBytes);
  if (item) std::memcpy(item, buffer.data(), kind.itemBytes);
  return item;
}

DWORD DevValue_Write(const DeviceValueKind& kind, LPCWSTR user, LPCWSTR domain, const DevCacheNames& names,
                     const void* item, HANDLE printer) {
  const char16_t* name = NameOf(kind);
  if (!name || !item) return 0;
  Key key(user, domain, names);
  if (!key.get()) return 0;
  std::vector<RenewalRecord> records;
  if (!DevCache_GetRenewalList(names, &records)) return 0;
  std::vector<BYTE> sealed;
  if (!DevValue_Seal(printer, kind, item, {records.data(), static_cast<DWORD>(records.size())}, &sealed)) return 0;
  return RegSetValueExW(key.get(), name, 0, REG_BINARY, sealed.data(), static_cast<DWORD>(sealed.size())) ==
                 ERROR_SUCCESS
             ? 1
             : 0;
}

namespace {
DevCacheNames Names(LPCWSTR vendor, LPCWSTR printerName, LPCWSTR driverName) {
  return {vendor, printerName, driverName};
}
// A reader or writer of one row, for a caller whose item size differs from the row's: refused.
bool SizeFits(const DeviceValueKind& kind, DWORD itemBytes) { return itemBytes == kind.itemBytes; }
}  // namespace

void* DevCache_ReadEncryptionInfo(LPCWSTR v, LPCWSTR p, LPCWSTR d, HANDLE printer, DWORD itemBytes) {
  return SizeFits(kEncryptionInfoValue, itemBytes) ? DevValue_Read(kEncryptionInfoValue, Names(v, p, d), printer)
                                                   : nullptr;
}
void* DevCache_ReadHeaderFooter(LPCWSTR v, LPCWSTR p, LPCWSTR d, HANDLE printer, DWORD itemBytes) {
  return SizeFits(kHeaderFooterValue, itemBytes) ? DevValue_Read(kHeaderFooterValue, Names(v, p, d), printer)
                                                 : nullptr;
}
void* DevCache_ReadOverlay(LPCWSTR v, LPCWSTR p, LPCWSTR d, HANDLE printer, DWORD itemBytes) {
  return SizeFits(kOverlayValue, itemBytes) ? DevValue_Read(kOverlayValue, Names(v, p, d), printer) : nullptr;
}
DWORD DevCache_WriteEncryptionInfo(LPCWSTR u, LPCWSTR dom, LPCWSTR v, LPCWSTR p, LPCWSTR d, const void* item,
                                   HANDLE printer, DWORD itemBytes) {
  return SizeFits(kEncryptionInfoValue, itemBytes)
             ? DevValue_Write(kEncryptionInfoValue, u, dom, Names(v, p, d), item, printer)
             : 0;
}
DWORD DevCache_WriteHeaderFooter(LPCWSTR u, LPCWSTR dom, LPCWSTR v, LPCWSTR p, LPCWSTR d, const void* item,
                                 HANDLE printer, DWORD itemBytes) {
  return SizeFits(kHeaderFooterValue, itemBytes) ? DevValue_Write(kHeaderFooterValue, u, dom, Names(v, p, d), item, printer)
                                                 : 0;
}
DWORD DevCache_WriteOverlay(LPCWSTR u, LPCWSTR dom, LPCWSTR v, LPCWSTR p, LPCWSTR d, const void* item, HANDLE printer,
                            DWORD itemBytes) {
  return SizeFits(kOverlayValue, itemBytes) ? DevValue_Write(kOverlayValue, u, dom, Names(v, p, d), item, printer) : 0;
}
