// The objects a wait can name (events, threads) and the one dispatcher that guards their states.
//
// As in the system's kernel, every waitable's state changes under one dispatcher lock and every
// change wakes the waiters, which test their condition again; so a wait may name objects of
// different services, and the window layer adds its message queues to a wait without polling.
#pragma once

#include <plat/handles.h>

#include <functional>

namespace plat {

class Waitable : public KernelObject {
 public:
  // Both are called with the dispatcher lock held: whether a wait would be satisfied now, and
  // taking the object once the wait is satisfied (an auto-reset event resets itself).
  virtual bool Signalled() const = 0;
  virtual void Acquire() {}
};

// Runs `change` under the dispatcher lock, then wakes every waiter.
PLATAPI void SignalWaiters(const std::function<void()>& change);

// Waits until one (`all` false) or every (`all` true) of the handles is signalled, or until
// `extra` holds (tested under the dispatcher lock; null for none), or `milliseconds` pass.
// Returns WAIT_OBJECT_0 + index of the object taken (the lowest signalled one), WAIT_OBJECT_0 +
// count when `extra` ended the wait, WAIT_TIMEOUT, or WAIT_FAILED with ERROR_INVALID_HANDLE when a
// handle is not a waitable object (ERROR_INVALID_PARAMETER for a count of 0 or above 64 without
// `extra`).
PLATAPI DWORD WaitForObjects(const HANDLE* handles, DWORD count, bool all, DWORD milliseconds,
                             const std::function<bool()>& extra);

}  // namespace plat
