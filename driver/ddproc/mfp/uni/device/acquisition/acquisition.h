// Device-information acquisition: the renewal step that sets the per-category states of a
// request and stores the device's stamps, the per-item rule that takes an item from the cache
// while its stamps hold and asks the device otherwise, and the paper-name output records.
#pragma once

#include "bdc/bdc_session.h"
#include "cache/device_cache.h"
#include "cache/renewal.h"

#include <win/types.h>

#include <memory>

constexpr DWORD kPaperOutputBytes = 400;
constexpr DWORD kMaxPaperRecords = 20;  // room the callers give for paper records

// The names of the queue's cache key, from a printer handle; `ok` is false when the driver name
// cannot be had.
struct QueueNames {
  WCHAR printer[MAX_PATH] = {};
  WCHAR driver[MAX_PATH] = {};
  bool ok = false;
  explicit QueueNames(HANDLE printer);
  DevCacheNames names() const;
};

// Queries the renewal list; when it has records, sets `states` from it and the stored list,
// and writes the merged list as the stored one. Returns whether the states were set (else they
// stay as they are, all kRenewalAskDevice at the start of a request).
bool Acq_RenewalStep(BdcSession* session, const DevCacheNames& names, DWORD states[kRenewalCategoryCount]);

// The cache of one request: its key names, and a reader made on first use (after the renewal
// step has written the device's list), so the key is opened and "RenewalInfo" read once.
class RequestCache {
 public:
  explicit RequestCache(const DevCacheNames& names) : names_(names) {}
  const DevCacheNames& names() const { return names_; }
  DevCacheReader& reader() {
    if (!reader_) reader_ = std::make_unique<DevCacheReader>(names_);
    return *reader_;
  }

 private:
  DevCacheNames names_;
  std::unique_ptr<DevCacheReader> reader_;
};

// How a failed device answer in the cache path counts.
enum class MissPolicy { kEndFlow, kSkip };
// The cached-item rule for one item: ask the device when the item's primary category says so
// (not stored); else take a current cached value (a list only into an empty slot); else ask the
// device and store the answer. FALSE when the flow must end. `answered` reports whether the
// conversation holds the item afterwards.
BOOL Acq_CachedItem(BdcSession* session, RequestCache& cache, const DWORD* states, DWORD item, DWORD argument,
                    MissPolicy policy, bool* answered);
// Asks the device for an item of the table (no cache); 1 on success.
DWORD Acq_AskDevice(BdcSession* session, DWORD item, DWORD argument);

// One 400-byte output record from a 280-byte paper record: the number in decimal, the wide name
// (cut to its field with the terminator), the media name of the code when the code has one.
void Acq_PaperOutput(const BYTE* record, BYTE* output);
