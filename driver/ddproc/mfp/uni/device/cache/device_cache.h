// The per-user DeviceInfo cache of a printer queue: the key
// <user hive>\Software\<vendor>\<driver>\<queue without leading backslashes>\DeviceInfo and its
// values. "RenewalInfo" holds the device's renewal list as last written; every item value holds
// its data and the snapshot of "RenewalInfo" taken when it was written (device_items.h). An
// item is read back only while its snapshot agrees with the current "RenewalInfo" for every
// category the item belongs to.
//
// Every value is outside input (the user may edit the key): counts are checked against the
// value's size, overflow-safe, and a value that does not hold what its counts say reads as not
// cached. Each function opens and closes the key itself; registry failures read as not cached
// and writes that fail report 0 and leave the previous value.
#pragma once

#include "bdc/bdc_session.h"
#include "cache/device_items.h"
#include "cache/renewal.h"

#include <win/registry.h>
#include <win/types.h>

#include <vector>

// Characters of the key path, terminator included; a longer path is not built.
constexpr DWORD kDevCacheKeyPathChars = 520;

// The names that identify a queue's DeviceInfo key.
struct DevCacheNames {
  LPCWSTR vendor;
  LPCWSTR printer;  // the queue name; leading backslashes are dropped
  LPCWSTR driver;
};

// The key path into `path` (kDevCacheKeyPathChars); FALSE when a name is null or it does not fit.
BOOL DevCache_BuildKeyPath(const DevCacheNames& names, WCHAR* path);
// Opens (creating it) the DeviceInfo key: under the named account's hive when both `user` and
// `domain` are given, else under the calling thread's user (Reg_OpenUserKey). Null on failure.
HKEY DevCache_OpenKey(LPCWSTR user, LPCWSTR domain, const DevCacheNames& names);

// The stored renewal list (count from the value size). FALSE when the value is missing, shorter
// than its count word, or unreadable; a 4-byte value gives TRUE and an empty list.
BOOL DevCache_ReadRenewalInfo(const DevCacheNames& names, std::vector<RenewalRecord>* records);
// Writes u32 count and the records; a zero count or null records writes nothing and gives 0.
DWORD DevCache_WriteRenewalInfo(const DevCacheNames& names, DWORD count, const RenewalRecord* records);
// 1 when the stored list has records.
DWORD DevCache_GetRenewalList(const DevCacheNames& names, std::vector<RenewalRecord>* records);

// Splits a stored value at `dataBytes`: the snapshot's count word and records must fit the
// value. FALSE when they do not.
BOOL DevCache_SplitValue(const BYTE* value, DWORD size, DWORD dataBytes, RenewalList* snapshot);
// The data size of a stored value of a fixed or list item (list: 4 + c x record size, checked
// against the value's size, overflow-safe); FALSE when it does not fit the value.
BOOL DevCache_ItemDataBytes(const DeviceItemDescriptor& item, const BYTE* value, DWORD size, DWORD* dataBytes);
// 1 (stale) when there is no current list or the value's snapshot, after `dataBytes`, differs
// from `current` for the item; 0 when current.
DWORD DevCache_IsSnapshotStale(RenewalList current, const BYTE* value, DWORD size, DWORD dataBytes, DWORD item);
// As above against the stored "RenewalInfo".
DWORD DevCache_IsItemStale(const DevCacheNames& names, const BYTE* value, DWORD size, DWORD dataBytes, DWORD item);

// The stored value of an item whose snapshot is current, whole (data then snapshot), and the
// size of its data. The data size comes from `dataBytesOf` (for enciphered items the layer that
// forms them knows it). FALSE when not cached.
using DevCacheDataBytesFn = BOOL (*)(const DeviceItemDescriptor& item, const BYTE* value, DWORD size, DWORD* dataBytes);
BOOL DevCache_ReadCurrentValue(const DevCacheNames& names, DWORD item, DevCacheDataBytesFn dataBytesOf,
                               std::vector<BYTE>* value, DWORD* dataBytes);
// Writes `data` followed by the current "RenewalInfo" as the item's value; 0 (nothing written)
// when there is no stored list with records, the item has no value, or the write fails.
DWORD DevCache_WriteValue(const DevCacheNames& names, DWORD item, const void* data, DWORD dataBytes);

// A reader for one request: the key opened once and the current "RenewalInfo" read once, then
// any number of items read against it (the acquisition reads its items after writing the
// device's list). Every read checks the item's snapshot as the free functions below do.
class DevCacheReader {
 public:
  explicit DevCacheReader(const DevCacheNames& names);
  ~DevCacheReader();
  DevCacheReader(const DevCacheReader&) = delete;
  DevCacheReader& operator=(const DevCacheReader&) = delete;

  BOOL ReadCurrentValue(DWORD item, DevCacheDataBytesFn dataBytesOf, std::vector<BYTE>* value, DWORD* dataBytes);
  BOOL ReadFixed(DWORD item, void* block);
  BOOL ReadList(DWORD item, BdcList* list);

 private:
  HKEY key_ = nullptr;
  bool haveCurrent_ = false;
  std::vector<RenewalRecord> current_;
};

// A fixed item into `block` (the item's size) when cached and current.
BOOL DevCache_ReadFixed(const DevCacheNames& names, DWORD item, void* block);
DWORD DevCache_WriteFixed(const DevCacheNames& names, DWORD item, const void* block);
// A list item when cached and current: `list->records` is a locked block (Mem_AllocLocked) the
// caller owns, null for a count of 0.
BOOL DevCache_ReadList(const DevCacheNames& names, DWORD item, BdcList* list);
DWORD DevCache_WriteList(const DevCacheNames& names, DWORD item, DWORD count, const void* records);
