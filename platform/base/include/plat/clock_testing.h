// Test control of the layer's clock, the one place tests take over time.
//
// While a VirtualClock lives, Sleep returns at once and advances a virtual time by the time asked
// for, so code that waits and tries again runs its whole course in a test without waiting.
// Callbacks set for a virtual time run on the sleeping thread as soon as a Sleep reaches that
// time (in the order of their times, then of their setting), which lets a test make something
// happen "while" the code waits: a file appears, a peer answers late. timeGetTime reads the
// virtual time (in 32 bits, so a clock started near 0xFFFFFFFF wraps as the real one does). Only
// one VirtualClock may live at a time; the real clock comes back when it ends.
//
// Another process reads a fixed timeGetTime from the setting TIMEGETTIME (VLDR_TIMEGETTIME,
// decimal or 0x hexadecimal); GetTickCount is never taken over.
#pragma once

#include <win/types.h>

#include <functional>

namespace plat::testing {

class VirtualClock {
 public:
  PLATAPI explicit VirtualClock(DWORD start = 0);
  PLATAPI ~VirtualClock();
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;

  // The virtual time in milliseconds.
  PLATAPI DWORD Now() const;
  // How many times Sleep was called under this clock.
  PLATAPI DWORD Sleeps() const;
  // Runs `callback` once the virtual time reaches `when` (at once, on the next Sleep, when it
  // already has).
  PLATAPI void At(DWORD when, std::function<void()> callback);
};

// True while a VirtualClock lives (for stand-ins that act "later" only under a test's clock).
PLATAPI bool VirtualClockActive();
// The virtual time, 0 without a virtual clock.
PLATAPI DWORD VirtualNow();
// Runs `callback` at the virtual time `when` under a living VirtualClock; false without one.
PLATAPI bool AtVirtualTime(DWORD when, std::function<void()> callback);

}  // namespace plat::testing
