// The list rule, the two-call size pattern of every list query, driven by one table of the
// queries: the entry point, the record size, the conversation's slot and how the filling call's
// result is judged.
//
// Size call (null buffer): a negative result or a count of 0 fails; any other result, 1 included,
// goes on. The buffer of count x record size bytes (the product checked for overflow) is a locked,
// zero-initialised movable block. Filling call (same arguments and the buffer): a negative
// result fails, and so does 1 ("buffer too small") except where the table says otherwise. The
// count the filling call reports may have grown since the size call; only the records the buffer
// holds are kept, so the smaller of the two counts is stored.
#include "bdc/bdc_queries.h"
#include "locked_block.h"

#include <win/memory.h>

#include <cstring>

namespace {

enum class FillRule {
  kTooSmallFails,  // a filling result of 1 fails
  kNegativeFails,  // only a negative filling result fails
};

// Before storing: renewal records are cleaned, and a renewal list of no records is stored but
// reported as a failure.
enum class Renewal { kNo, kYes };

using ListCall = LONG (*)(BdcSession*, DWORD* count, DWORD* reply, void* buffer);

struct ListQuery {
  ListCall call;
  DWORD recordBytes;
  BdcList BdcSession::*slot;
  FillRule fill;
  Renewal renewal;
};

template <auto Slot>
LONG ListEntry(BdcSession* s, DWORD* count, DWORD* reply, void* buffer) {
  return Bdc_Call<Slot>(s->table, static_cast<void*>(&s->request), count, reply, buffer);
}

LONG InputTrayEntry(BdcSession* s, DWORD* count, DWORD* reply, void* buffer) {
  return Bdc_Call<&BdcApiTable::getDevInputTrayInfoEx2>(s->table, static_cast<void*>(&s->request), count,
                                                         kBdcQueryKind, reply, buffer);
}

enum Query { kFirmware, kMemory, kOptions, kInputTrays, kPaperNames, kOutputTrays, kFinishers, kRenewal, kNetwork };

constexpr ListQuery kQueries[] = {
    {ListEntry<&BdcApiTable::getDevFirmwareVersion>, kBdcFirmwareRecordBytes, &BdcSession::firmware,
     FillRule::kTooSmallFails, Renewal::kNo},
    {ListEntry<&BdcApiTable::getDevMemoryCapacity2>, kBdcMemoryRecordBytes, &BdcSession::memory,
     FillRule::kTooSmallFails, Renewal::kNo},
    {ListEntry<&BdcApiTable::getDevOptionInfo2>, kBdcOptionRecordBytes, &BdcSession::options,
     FillRule::kTooSmallFails, Renewal::kNo},
    {InputTrayEntry, kBdcInputTrayRecordBytes, &BdcSession::inputTrays, FillRule::kTooSmallFails, Renewal::kNo},
    {ListEntry<&BdcApiTable::getDevEntryPaperName2>, kBdcPaperNameRecordBytes, &BdcSession::paperNames,
     FillRule::kTooSmallFails, Renewal::kNo},
    {ListEntry<&BdcApiTable::getDevOutputTrayInfo>, kBdcOutputTrayRecordBytes, &BdcSession::outputTrays,
     FillRule::kTooSmallFails, Renewal::kNo},
    {ListEntry<&BdcApiTable::getDevFinisherInfo2>, kBdcFinisherRecordBytes, &BdcSession::finishers,
     FillRule::kTooSmallFails, Renewal::kNo},
    {ListEntry<&BdcApiTable::getDevRenewalInfo>, kBdcRenewalRecordBytes, &BdcSession::renewal,
     FillRule::kTooSmallFails, Renewal::kYes},
    {ListEntry<&BdcApiTable::getDevNetGeneralInfo>, kBdcNetworkRecordBytes, &BdcSession::network,
     FillRule::kNegativeFails, Renewal::kNo},
};

// Every byte after the first zero byte of a field is cleared; a field without one stays whole.
void ClearAfterTerminator(BYTE* field, size_t bytes) {
  void* zero = std::memchr(field, 0, bytes);
  if (!zero) return;
  BYTE* end = static_cast<BYTE*>(zero);
  std::memset(end, 0, static_cast<size_t>(field + bytes - end));
}

void CleanRenewalRecords(BYTE* records, DWORD count) {
  for (DWORD i = 0; i < count; ++i) {
    BYTE* record = records + size_t{i} * kBdcRenewalRecordBytes;
    ClearAfterTerminator(record + kRenewalNameOffset, kRenewalNameBytes);
    ClearAfterTerminator(record + kRenewalStampOffset, kRenewalStampBytes);
  }
}

DWORD RunListQuery(BdcSession* s, Query which) {
  if (!s) return 0;
  const ListQuery& q = kQueries[which];
  DWORD count = 0;
  DWORD reply = s->replyInitial;
  if (q.call(s, &count, &reply, nullptr) < 0 || count == 0) return 0;
  uint32_t bytes = 0;
  if (!win::CheckedMul(count, q.recordBytes, &bytes)) return 0;
  void* records = Mem_AllocLocked(bytes);
  if (!records) return 0;
  const DWORD allocated = count;
  LONG result = q.call(s, &count, &reply, records);
  if (result < 0 || (result == kBdcResultTooSmall && q.fill == FillRule::kTooSmallFails)) {
    Mem_FreeLocked(records);
    return 0;
  }
  if (count > allocated) count = allocated;
  if (q.renewal == Renewal::kYes) CleanRenewalRecords(static_cast<BYTE*>(records), count);
  BdcList& slot = s->*q.slot;
  Mem_FreeLocked(slot.records);
  slot.records = records;
  slot.count = count;
  s->reply = reply;
  return q.renewal == Renewal::kYes && count == 0 ? 0 : 1;
}

}  // namespace

DWORD Bdc_QueryFirmwareVersion(BdcSession* s) { return RunListQuery(s, kFirmware); }
DWORD Bdc_QueryMemoryCapacity(BdcSession* s) { return RunListQuery(s, kMemory); }
DWORD Bdc_QueryOptionInfo(BdcSession* s) { return RunListQuery(s, kOptions); }
DWORD Bdc_QueryInputTrayInfo(BdcSession* s) { return RunListQuery(s, kInputTrays); }
DWORD Bdc_QueryEntryPaperName(BdcSession* s) { return RunListQuery(s, kPaperNames); }
DWORD Bdc_QueryOutputTrayInfo(BdcSession* s) { return RunListQuery(s, kOutputTrays); }
DWORD Bdc_QueryFinisherInfo(BdcSession* s) { return RunListQuery(s, kFinishers); }
DWORD Bdc_QueryRenewalInfo(BdcSession* s) { return RunListQuery(s, kRenewal); }
DWORD Bdc_QueryNetGeneralInfo(BdcSession* s) { return RunListQuery(s, kNetwork); }
