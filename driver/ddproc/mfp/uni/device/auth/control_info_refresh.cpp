// The job-control refresh over the "Middle Server Setting" values.
#include "auth/control_info_refresh.h"

#include "auth/control_info.h"
#include "auth/interim_form.h"
#include "auth/user_auth_settings.h"
#include "model_info.h"
#include "vendor_name.h"

#include <cstring>

namespace {

constexpr DWORD kPlaceMiddleServer = 4;
constexpr DWORD kPlaceDeviceAndExtServer = 6;
// "UpdateCount" stays a positive 32-bit number: the step past the largest one starts again at 1.
constexpr DWORD kUpdateCountLimit = 0x7FFFFFFF;

class RecordHolder {
 public:
  RecordHolder() : record_(Usr_AllocControlInfo()) {}
  ~RecordHolder() { Usr_FreeControlInfo(record_); }
  RecordHolder(const RecordHolder&) = delete;
  RecordHolder& operator=(const RecordHolder&) = delete;
  ControlInfoRecord* get() const { return record_; }

 private:
  ControlInfoRecord* record_;
};

// Stores the device's record and the values that count it; 1 when the record was written.
bool StoreNewRecord(HANDLE printer, DWORD renewal, const ControlInfoRecord* record) {
  const LPCWSTR vendor = VendorDisplayName;
  DWORD oldRenewal = 0, resetFlag = 0, updateCount = 0;
  const bool haveRenewal = Usr_ReadRenewalFlag(printer, vendor, &oldRenewal);
  Usr_ReadResetFlag(printer, vendor, &resetFlag);
  const bool haveCount = Usr_ReadUpdateCount(printer, vendor, &updateCount);
  if (!Usr_WriteControlInfo(printer, renewal, record)) return false;
  Usr_WriteRenewalFlag(printer, vendor, renewal);
  const bool changed = !haveCount || !haveRenewal || oldRenewal != renewal;
  if (changed) {
    DWORD next = (haveCount ? updateCount : 0) + 1;
    if (next == 0 || next >= kUpdateCountLimit) next = 1;
    Usr_WriteUpdateCount(printer, vendor, next);
  }
  if (changed || resetFlag == 0) {
    Usr_DeleteInterimUI(printer, vendor);
    Usr_DeleteInterimUITmp(printer, vendor);
    // A form that could not be built is tried again on the next refresh.
    if (Usr_RebuildInterimUI(printer, vendor, record)) Usr_WriteResetFlag(printer, vendor, 1);
  }
  return true;
}

void Refresh(TsraSession* session, HANDLE printer, DWORD obtained, DWORD allowed, DWORD exclusive) {
  const LPCWSTR vendor = VendorDisplayName;
  DWORD updateFlag = 1;
  Usr_ReadUpdateFlag(printer, vendor, &updateFlag);
  bool current = false, written = false;
  const DWORD place = Tsra_GetAuthPlaceCode(session);
  const bool qualifies =
      place == kPlaceMiddleServer || (place == kPlaceDeviceAndExtServer && exclusive == 0);
  if (obtained && g_ModelInfo && g_ModelInfo->InterimAuthenticSetting == 1 && allowed && updateFlag != 0 &&
      qualifies) {
    RecordHolder record;
    if (!record.get()) return;
    const DWORD renewal = Tsra_GetAuthRenewal(session);
    DWORD stored = 0;
    current = Usr_ReadControlInfo(printer, record.get()) && Usr_ReadRenewalFlag(printer, vendor, &stored) &&
              stored == renewal;
    if (!current && session->accessHandle) {
      std::memset(record.get(), 0, sizeof(ControlInfoRecord));
      if (Tsra_QueryMiddleServerSetting(session, record.get())) written = StoreNewRecord(printer, renewal, record.get());
    }
  }
  if (updateFlag == 2 && !current && !written) Usr_DeleteControlInfo(printer);
}

}  // namespace

DWORD Usr_RefreshControlInfo(TsraSession* session, TsraComContext* cache, HANDLE printer, DWORD allowed,
                             DWORD exclusive) {
  if (!session) return 0;
  TsraComContext own{};
  Tsra_InitComContext(&own);
  const DWORD obtained = Tsra_GetAuthCapabilityCached(cache ? cache : &own, session);
  Refresh(session, printer, obtained, allowed, exclusive);
  return obtained;
}

DWORD Usr_RefreshControlInfo(TsraSession* session, TsraComContext* cache, HANDLE printer, DWORD allowed,
                             const BYTE* capabilityRecord, DWORD exclusive) {
  if (!session) return 0;
  const DWORD obtained =
      capabilityRecord && Tsra_EnsureAccess(session) && Tsra_SetAuthCapabilityFromRecord(session, cache, capabilityRecord);
  Refresh(session, printer, obtained, allowed, exclusive);
  return obtained;
}
