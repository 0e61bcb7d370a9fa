// CombinationPairCounter: counts the pages of a two-pages-in-one combination job. It is armed
// only when the job ticket switches combination on with type "2In1"; armed, every second page
// completes a pair.
#pragma once

namespace xpslayout {

class CombinationPairCounter {
 public:
  // type: index in the combination type list (0 "2In1").
  CombinationPairCounter(int enabled, int type) : armed_(enabled == 1 && type == 0) {}
  virtual ~CombinationPairCounter() = default;

  // True on every second call while armed (the count goes 0, 1, then back to 0); always false
  // when not armed.
  bool CountPage() {
    if (!armed_) return false;
    count_ = (count_ + 1) % 2;
    return count_ == 0;
  }
  void Reset() {
    if (armed_) count_ = 0;
  }
  bool IsArmed() const { return armed_; }

 private:
  bool armed_;
  int count_ = 0;
};

}  // namespace xpslayout
