// The per-user DeviceInfo cache (device_cache.h).
#include "cache/device_cache.h"

#include "cache/user_key.h"
#include "locked_block.h"

#include <win/error.h>
#include <win/memory.h>
#include <win/text.h>

#include <cstring>

namespace {

constexpr char16_t kRenewalValue[] = u"RenewalInfo";
constexpr DWORD kCountBytes = 4;

// The key of `names`, closed at scope end. Readers open it without creating it: a key that is not
// there holds nothing cached.
enum class KeyUse { kRead, kWrite };
HKEY OpenKey(const DevCacheNames& names, KeyUse use) {
  if (use == KeyUse::kWrite) return DevCache_OpenKey(nullptr, nullptr, names);
  WCHAR path[kDevCacheKeyPathChars];
  HKEY key = nullptr;
  if (!DevCache_BuildKeyPath(names, path) || Reg_OpenUserKey(FALSE, path, &key) != ERROR_SUCCESS) return nullptr;
  return key;
}

class CacheKey {
 public:
  CacheKey(const DevCacheNames& names, KeyUse use) : key_(OpenKey(names, use)) {}
  ~CacheKey() {
    if (key_) RegCloseKey(key_);
  }
  CacheKey(const CacheKey&) = delete;
  CacheKey& operator=(const CacheKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_;
};

// A value's bytes: a read into a buffer that holds most values, and for a larger value the read
// again at its size. FALSE for a missing, empty or unreadable value.
constexpr DWORD kFirstReadBytes = 4096;
BOOL ReadValue(HKEY key, LPCWSTR name, std::vector<BYTE>* out) {
  if (!key) return FALSE;
  DWORD type = 0, size = kFirstReadBytes;
  out->resize(size);
  LSTATUS got = RegQueryValueExW(key, name, nullptr, &type, out->data(), &size);
  if (got == ERROR_MORE_DATA) {
    out->resize(size);
    got = RegQueryValueExW(key, name, nullptr, &type, out->data(), &size);
  }
  if (got != ERROR_SUCCESS || size == 0 || size > out->size()) return FALSE;
  out->resize(size);
  return TRUE;
}

BOOL WriteValue(HKEY key, LPCWSTR name, const std::vector<BYTE>& bytes) {
  return key && RegSetValueExW(key, name, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())) ==
                    ERROR_SUCCESS;
}

BOOL ReadRenewal(HKEY key, std::vector<RenewalRecord>* records) {
  std::vector<BYTE> value;
  if (!ReadValue(key, kRenewalValue, &value) || value.size() < kCountBytes) return FALSE;
  const size_t count = (value.size() - kCountBytes) / sizeof(RenewalRecord);
  records->resize(count);
  if (count) std::memcpy(records->data(), value.data() + kCountBytes, count * sizeof(RenewalRecord));
  return TRUE;
}

DWORD ReadDword(const BYTE* p) {
  DWORD v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

const DeviceItemDescriptor* Stored(DWORD item, DeviceItemKind kind) {
  const DeviceItemDescriptor* d = DevItem_Find(item);
  return d && d->valueName && d->kind == kind ? d : nullptr;
}

BOOL FixedOrListBytes(const DeviceItemDescriptor& d, const BYTE* v, DWORD n, DWORD* bytes) {
  return DevCache_ItemDataBytes(d, v, n, bytes);
}

}  // namespace

BOOL DevCache_BuildKeyPath(const DevCacheNames& names, WCHAR* path) {
  if (!path) return FALSE;
  path[0] = 0;
  if (!names.vendor || !names.printer || !names.driver) return FALSE;
  LPCWSTR bare = names.printer;
  while (*bare == u'\\') ++bare;
  const std::u16string text = win::FormatString(u"Software\\%s\\%s\\%s\\DeviceInfo", names.vendor, names.driver, bare);
  if (text.size() >= kDevCacheKeyPathChars) return FALSE;
  std::memcpy(path, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return TRUE;
}

HKEY DevCache_OpenKey(LPCWSTR user, LPCWSTR domain, const DevCacheNames& names) {
  WCHAR path[kDevCacheKeyPathChars];
  if (!DevCache_BuildKeyPath(names, path)) return nullptr;
  HKEY key = nullptr;
  const LSTATUS got = user && domain ? Reg_OpenAccountKeyAnyForm(user, domain, TRUE, path, &key)
                                     : Reg_OpenUserKey(TRUE, path, &key);
  return got == ERROR_SUCCESS ? key : nullptr;
}

BOOL DevCache_ReadRenewalInfo(const DevCacheNames& names, std::vector<RenewalRecord>* records) {
  if (!records) return FALSE;
  records->clear();
  CacheKey key(names, KeyUse::kRead);
  return ReadRenewal(key.get(), records);
}

DWORD DevCache_WriteRenewalInfo(const DevCacheNames& names, DWORD count, const RenewalRecord* records) {
  if (count == 0 || !records) return 0;
  DWORD bytes = 0;
  if (!win::CheckedMulAdd(count, sizeof(RenewalRecord), kCountBytes, &bytes)) return 0;
  std::vector<BYTE> value(bytes);
  std::memcpy(value.data(), &count, kCountBytes);
  std::memcpy(value.data() + kCountBytes, records, bytes - kCountBytes);
  CacheKey key(names, KeyUse::kWrite);
  return WriteValue(key.get(), kRenewalValue, value);
}

DWORD DevCache_GetRenewalList(const DevCacheNames& names, std::vector<RenewalRecord>* records) {
  return DevCache_ReadRenewalInfo(names, records) && !records->empty();
}

BOOL DevCache_SplitValue(const BYTE* value, DWORD size, DWORD dataBytes, RenewalList* snapshot) {
  if (!value || !snapshot || dataBytes > size || size - dataBytes < kCountBytes) return FALSE;
  const DWORD n = ReadDword(value + dataBytes);
  const DWORD room = size - dataBytes - kCountBytes;
  if (n > room / sizeof(RenewalRecord)) return FALSE;
  // Records are read in place; RenewalRecord has no alignment beyond 4 and values are copied
  // into byte vectors, whose data the allocator aligns.
  snapshot->records = reinterpret_cast<const RenewalRecord*>(value + dataBytes + kCountBytes);
  snapshot->count = n;
  return TRUE;
}

BOOL DevCache_ItemDataBytes(const DeviceItemDescriptor& item, const BYTE* value, DWORD size, DWORD* dataBytes) {
  if (!value || !dataBytes) return FALSE;
  if (item.kind == kItemFixed) {
    if (size < item.bytes) return FALSE;
    *dataBytes = item.bytes;
    return TRUE;
  }
  if (item.kind != kItemList || size < kCountBytes) return FALSE;
  const DWORD c = ReadDword(value);
  if (c > (size - kCountBytes) / item.bytes) return FALSE;
  *dataBytes = kCountBytes + c * item.bytes;
  return TRUE;
}

DWORD DevCache_IsSnapshotStale(RenewalList current, const BYTE* value, DWORD size, DWORD dataBytes, DWORD item) {
  if (!current.records || current.count == 0) return 1;
  RenewalList snapshot{};
  if (!DevCache_SplitValue(value, size, dataBytes, &snapshot)) return 1;
  return !Renewal_StampsEqualForItem(current, snapshot, item);
}

DWORD DevCache_IsItemStale(const DevCacheNames& names, const BYTE* value, DWORD size, DWORD dataBytes, DWORD item) {
  std::vector<RenewalRecord> current;
  if (!DevCache_ReadRenewalInfo(names, &current)) return 1;
  return DevCache_IsSnapshotStale({current.data(), static_cast<DWORD>(current.size())}, value, size, dataBytes, item);
}

DevCacheReader::DevCacheReader(const DevCacheNames& names) : key_(OpenKey(names, KeyUse::kRead)) {
  haveCurrent_ = ReadRenewal(key_, &current_);
}

DevCacheReader::~DevCacheReader() {
  if (key_) RegCloseKey(key_);
}

BOOL DevCacheReader::ReadCurrentValue(DWORD item, DevCacheDataBytesFn dataBytesOf, std::vector<BYTE>* value,
                                      DWORD* dataBytes) {
  const DeviceItemDescriptor* d = DevItem_Find(item);
  if (!d || !d->valueName || !dataBytesOf || !value || !dataBytes || !haveCurrent_) return FALSE;
  if (!ReadValue(key_, d->valueName, value)) return FALSE;
  const auto size = static_cast<DWORD>(value->size());
  if (!dataBytesOf(*d, value->data(), size, dataBytes)) return FALSE;
  return !DevCache_IsSnapshotStale({current_.data(), static_cast<DWORD>(current_.size())}, value->data(), size,
                                   *dataBytes, item);
}

BOOL DevCacheReader::ReadFixed(DWORD item, void* block) {
  const DeviceItemDescriptor* d = Stored(item, kItemFixed);
  std::vector<BYTE> value;
  DWORD bytes = 0;
  if (!d || !block || !ReadCurrentValue(item, FixedOrListBytes, &value, &bytes)) return FALSE;
  std::memcpy(block, value.data(), d->bytes);
  return TRUE;
}

BOOL DevCacheReader::ReadList(DWORD item, BdcList* list) {
  const DeviceItemDescriptor* d = Stored(item, kItemList);
  std::vector<BYTE> value;
  DWORD bytes = 0;
  if (!d || !list || !ReadCurrentValue(item, FixedOrListBytes, &value, &bytes)) return FALSE;
  const DWORD count = ReadDword(value.data());
  void* records = nullptr;
  if (count) {
    records = Mem_AllocLocked(bytes - kCountBytes);
    if (!records) return FALSE;
    std::memcpy(records, value.data() + kCountBytes, bytes - kCountBytes);
  }
  *list = {records, count};
  return TRUE;
}

BOOL DevCache_ReadCurrentValue(const DevCacheNames& names, DWORD item, DevCacheDataBytesFn dataBytesOf,
                               std::vector<BYTE>* value, DWORD* dataBytes) {
  return DevCacheReader(names).ReadCurrentValue(item, dataBytesOf, value, dataBytes);
}

DWORD DevCache_WriteValue(const DevCacheNames& names, DWORD item, const void* data, DWORD dataBytes) {
  const DeviceItemDescriptor* d = DevItem_Find(item);
  if (!d || !d->valueName || (!data && dataBytes)) return 0;
  CacheKey key(names, KeyUse::kWrite);
  std::vector<RenewalRecord> current;
  if (!ReadRenewal(key.get(), &current) || current.empty()) return 0;
  const auto n = static_cast<DWORD>(current.size());
  DWORD snapshotBytes = 0, total = 0;
  if (!win::CheckedMulAdd(n, sizeof(RenewalRecord), kCountBytes, &snapshotBytes) ||
      dataBytes > 0xFFFFFFFFu - snapshotBytes)
    return 0;
  total = dataBytes + snapshotBytes;
  std::vector<BYTE> value;
  try {
    value.resize(total);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (dataBytes) std::memcpy(value.data(), data, dataBytes);
  std::memcpy(value.data() + dataBytes, &n, kCountBytes);
  std::memcpy(value.data() + dataBytes + kCountBytes, current.data(), snapshotBytes - kCountBytes);
  return WriteValue(key.get(), d->valueName, value);
}

BOOL DevCache_ReadFixed(const DevCacheNames& names, DWORD item, void* block) {
  return DevCacheReader(names).ReadFixed(item, block);
}

DWORD DevCache_WriteFixed(const DevCacheNames& names, DWORD item, const void* block) {
  const DeviceItemDescriptor* d = Stored(item, kItemFixed);
  return d && block ? DevCache_WriteValue(names, item, block, d->bytes) : 0;
}

BOOL DevCache_ReadList(const DevCacheNames& names, DWORD item, BdcList* list) {
  return DevCacheReader(names).ReadList(item, list);
}

DWORD DevCache_WriteList(const DevCacheNames& names, DWORD item, DWORD count, const void* records) {
  const DeviceItemDescriptor* d = Stored(item, kItemList);
  DWORD listBytes = 0;
  if (!d || (count && !records) || !win::CheckedMulAdd(count, d->bytes, kCountBytes, &listBytes)) return 0;
  std::vector<BYTE> data;
  try {
    data.resize(listBytes);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::memcpy(data.data(), &count, kCountBytes);
  if (count) std::memcpy(data.data() + kCountBytes, records, listBytes - kCountBytes);
  return DevCache_WriteValue(names, item, data.data(), listBytes);
}
