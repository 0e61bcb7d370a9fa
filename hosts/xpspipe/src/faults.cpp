// The countdowns of the fault plan.
#include "faults.h"

namespace xpspipe {

void FaultPlan::Arm(FaultPoint point, unsigned nth, HRESULT failure) {
  std::lock_guard<std::mutex> lock(mutex_);
  countdown_[static_cast<int>(point)] = nth;
  failure_[static_cast<int>(point)] = failure;
}

// Armed with nth 3, two checks pass and the third returns the failure; the countdown then rests at
// 0, which means disarmed, so later checks pass.
HRESULT FaultPlan::Check(FaultPoint point) {
  std::lock_guard<std::mutex> lock(mutex_);
  unsigned& left = countdown_[static_cast<int>(point)];
  if (left == 0) return S_OK;
  if (--left != 0) return S_OK;
  return failure_[static_cast<int>(point)];
}

}  // namespace xpspipe
