// The fixed-record queries: the answer is read into a zeroed record of its size and copied into
// the conversation only when the call succeeded (a negative result or "buffer too small" fails).
#include "bdc/bdc_queries.h"
#include "locked_block.h"

#include <cstring>

namespace {

bool Failed(LONG result) { return result < 0 || result == kBdcResultTooSmall; }

// Runs `call` (result of a device call into `out` with the reply word) and keeps the answer.
template <size_t N, typename Call>
DWORD FixedQuery(BdcSession* session, void* into, Call call) {
  BYTE out[N] = {};
  DWORD reply = session->replyInitial;
  if (Failed(call(&reply, out))) return 0;
  std::memcpy(into, out, N);
  session->reply = reply;
  return 1;
}

}  // namespace

DWORD Bdc_QueryLibVersion(BdcSession* s) {
  if (!s) return 0;
  BYTE out[kBdcLibVersionBytes] = {};
  DWORD reply = s->replyInitial;
  if (Bdc_Call<&BdcApiTable::getLibVersion>(s->table, &reply, static_cast<void*>(out)) < 0) return 0;
  std::memcpy(s->libVersion, out, sizeof out);
  s->reply = reply;
  return 1;
}

DWORD Bdc_QueryCommInfo(BdcSession* s, const char* address, const char* community, DWORD* rawResult) {
  if (!s || !address || !community) return 0;
  BYTE out[kBdcCommInfoBytes] = {};
  DWORD reply = s->replyInitial;
  LONG result = Bdc_Call<&BdcApiTable::getDevCommInfoEx>(s->table, address, community, &reply, static_cast<void*>(out));
  if (rawResult) *rawResult = static_cast<DWORD>(result);
  if (Failed(result)) return 0;
  std::memcpy(s->commInfo, out, sizeof out);
  std::memcpy(&s->request.commWord, out + kBdcCommInfoWordOffset, sizeof(DWORD));
  s->reply = reply;
  return 1;
}

DWORD Bdc_QueryName(BdcSession* s) {
  if (!s) return 0;
  return FixedQuery<kBdcNameRecordBytes>(s, s->name, [s](DWORD* reply, void* out) {
    return Bdc_Call<&BdcApiTable::getDevNameEx2>(s->table, static_cast<void*>(&s->request), kBdcQueryKind, reply, out);
  });
}

DWORD Bdc_QueryMediaPathInfo(BdcSession* s) {
  if (!s) return 0;
  // The block is allocated before the call, so that a failed allocation asks nothing.
  void* block = Mem_AllocLocked(kBdcMediaPathBytes);
  if (!block) return 0;
  DWORD reply = s->replyInitial;
  if (Failed(Bdc_Call<&BdcApiTable::getDevMediaPathInfo2>(s->table, static_cast<void*>(&s->request), &reply, block))) {
    Mem_FreeLocked(block);
    return 0;
  }
  Mem_FreeLocked(s->mediaPath);
  s->mediaPath = block;
  s->reply = reply;
  return 1;
}

DWORD Bdc_QueryTesseraConf(BdcSession* s, DWORD argument) {
  if (!s) return 0;
  return FixedQuery<kBdcTesseraConfBytes>(s, s->tesseraConf, [s, argument](DWORD* reply, void* out) {
    return Bdc_Call<&BdcApiTable::getDevTesseraConf>(s->table, static_cast<void*>(&s->request), argument, reply, out);
  });
}

DWORD Bdc_QueryAuthCapability(BdcSession* s) {
  if (!s) return 0;
  return FixedQuery<kBdcAuthCapabilityBytes>(s, s->authCapability, [s](DWORD* reply, void* out) {
    return Bdc_Call<&BdcApiTable::getDevAuthCapability>(s->table, static_cast<void*>(&s->request), reply, out);
  });
}

DWORD Bdc_QueryEncryptionSetting(BdcSession* s) {
  if (!s) return 0;
  return FixedQuery<kBdcEncryptionSettingBytes>(s, s->encryption, [s](DWORD* reply, void* out) {
    return Bdc_Call<&BdcApiTable::getDevEncryptionSetting>(s->table, static_cast<void*>(&s->request), reply, out);
  });
}

DWORD Bdc_SendWakeOnLan(BdcSession* s, const void* wakeRequest) {
  if (!s || !wakeRequest) return 0;
  return Bdc_Call<&BdcApiTable::sendWOL>(s->table, wakeRequest) < 0 ? 0 : 1;
}
