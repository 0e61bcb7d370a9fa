// Fault injection for tests of filters: the n-th write, close, part creation or ticket read
// from now on fails with a chosen HRESULT (a failed close leaves the part unclosed).
#pragma once

#include <win/hresult.h>

#include <mutex>

namespace xpspipe {

enum class FaultPoint { Write = 0, Close, CreatePart, TicketRead };

class FaultPlan {
 public:
  // nth = 1 fails the next call at that point; 0 disarms it.
  void Arm(FaultPoint point, unsigned nth, HRESULT failure);
  // S_OK, or the armed failure when this call is the chosen one.
  HRESULT Check(FaultPoint point);

 private:
  static constexpr int kPoints = 4;
  std::mutex mutex_;
  unsigned countdown_[kPoints] = {};
  HRESULT failure_[kPoints] = {};
};

}  // namespace xpspipe
