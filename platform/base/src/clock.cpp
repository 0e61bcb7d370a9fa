// Sleep and timeGetTime with their test controls: the real clock, or the virtual one of
// plat/clock_testing.h; timeGetTime can also be fixed by the setting TIMEGETTIME.
#include <win/sync.h>
#include <plat/clock_testing.h>
#include <plat/settings.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct ClockState {
  std::mutex m;
  bool active = false;
  uint64_t now = 0;
  DWORD sleeps = 0;
  uint64_t order = 0;  // keeps callbacks of one time in the order they were set
  std::map<std::pair<uint64_t, uint64_t>, std::function<void()>> due;
};

ClockState& State() {
  static ClockState& s = *new ClockState();
  return s;
}

// Takes out every callback whose time has come, in time order.
std::vector<std::function<void()>> TakeDue(ClockState& s) {
  std::vector<std::function<void()>> out;
  while (!s.due.empty() && s.due.begin()->first.first <= s.now) {
    out.push_back(std::move(s.due.begin()->second));
    s.due.erase(s.due.begin());
  }
  return out;
}

void RunDue() {
  ClockState& s = State();
  // A callback may set further callbacks or sleep itself: none is run under the lock.
  for (;;) {
    std::vector<std::function<void()>> ready;
    {
      std::lock_guard<std::mutex> g(s.m);
      if (!s.active) return;
      ready = TakeDue(s);
    }
    if (ready.empty()) return;
    for (auto& f : ready) f();
  }
}

}  // namespace

extern "C" void WINAPI Sleep(DWORD milliseconds) {
  ClockState& s = State();
  bool virtualClock;
  {
    std::lock_guard<std::mutex> g(s.m);
    virtualClock = s.active;
    if (virtualClock) {
      s.now += milliseconds;
      ++s.sleeps;
    }
  }
  if (virtualClock) {
    RunDue();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The multimedia timer: milliseconds in 32 bits, wrapping after about 49.7 days. Under a virtual
// clock it reads the virtual time; the setting TIMEGETTIME (decimal or 0x hexadecimal) fixes it,
// so that another process of a test reads the time the test chooses; else the tick count.
extern "C" DWORD WINAPI timeGetTime() {
  {
    ClockState& s = State();
    std::lock_guard<std::mutex> g(s.m);
    if (s.active) return static_cast<DWORD>(s.now);
  }
  if (auto fixed = plat::Setting("TIMEGETTIME")) {
    const std::string& text = *fixed;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    uint64_t value = 0;
    bool valid = !digits.empty() && digits.size() <= (hex ? 8u : 10u);
    for (char c : digits) {
      int d = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
            : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) { valid = false; break; }
      value = value * (hex ? 16 : 10) + static_cast<uint64_t>(d);
    }
    if (valid && value <= 0xFFFFFFFFu) return static_cast<DWORD>(value);
  }
  return GetTickCount();
}

namespace plat::testing {

VirtualClock::VirtualClock(DWORD start) {
  ClockState& s = State();
  std::lock_guard<std::mutex> g(s.m);
  s.active = true;
  s.now = start;
  s.sleeps = 0;
  s.due.clear();
}

VirtualClock::~VirtualClock() {
  ClockState& s = State();
  std::lock_guard<std::mutex> g(s.m);
  s.active = false;
  s.due.clear();
}

DWORD VirtualClock::Now() const { return VirtualNow(); }

DWORD VirtualClock::Sleeps() const {
  ClockState& s = State();
  std::lock_guard<std::mutex> g(s.m);
  return s.sleeps;
}

void VirtualClock::At(DWORD when, std::function<void()> callback) { AtVirtualTime(when, std::move(callback)); }

bool VirtualClockActive() {
  ClockState& s = State();
  std::lock_guard<std::mutex> g(s.m);
  return s.active;
}

DWORD VirtualNow() {
  ClockState& s = State();
  std::lock_guard<std::mutex> g(s.m);
  return s.active ? static_cast<DWORD>(s.now) : 0;
}

bool AtVirtualTime(DWORD when, std::function<void()> callback) {
  ClockState& s = State();
  std::lock_guard<std::mutex> g(s.m);
  if (!s.active) return false;
  s.due.emplace(std::make_pair(static_cast<uint64_t>(when), s.order++), std::move(callback));
  return true;
}

}  // namespace plat::testing
