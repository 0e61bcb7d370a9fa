// Message queues, one per thread: posted messages, messages sent from other threads, the peek and
// dispatch calls and the wait that also wakes for input. The waits stand on the base layer's
// dispatcher (plat/waitable.h): a queue that gets input wakes the threads that wait, which test
// their own queue again, so a thread waiting for input or for its objects never spins.
#include "window_table.h"

#include <win/error.h>
#include <win/sync.h>
#include <plat/waitable.h>

#include <deque>
#include <map>
#include <mutex>

namespace plat::ui {
namespace {

struct SentCall {
  std::function<void()> call;
  bool done = false;  // guarded by the dispatcher lock
};

struct Queue {
  std::mutex m;  // guards the fields below; taken after the dispatcher lock, never before
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentCall>> sent;
  bool loop = false;   // the thread has looked at its queue: sent messages wait for it
  bool alive = true;
};

std::mutex g_queuesLock;
std::map<DWORD, std::shared_ptr<Queue>>& Queues() {
  static std::map<DWORD, std::shared_ptr<Queue>>& queues = *new std::map<DWORD, std::shared_ptr<Queue>>();
  return queues;
}

std::shared_ptr<Queue> QueueOf(DWORD thread) {
  std::lock_guard<std::mutex> g(g_queuesLock);
  auto it = Queues().find(thread);
  return it == Queues().end() ? nullptr : it->second;
}

// The calling thread's queue; when the thread ends, calls still waiting for it are answered (the
// senders go on with a result of 0) and the queue is withdrawn.
struct OwnQueue {
  std::shared_ptr<Queue> queue;
  DWORD thread = 0;
  ~OwnQueue() {
    if (!queue) return;
    std::deque<std::shared_ptr<SentCall>> left;
    {
      std::lock_guard<std::mutex> g(queue->m);
      queue->alive = false;
      left.swap(queue->sent);
    }
    plat::SignalWaiters([&] {
      for (auto& c : left) c->done = true;
    });
    std::lock_guard<std::mutex> g(g_queuesLock);
    Queues().erase(thread);
  }
};
thread_local OwnQueue t_queue;

Queue& Own() {
  if (!t_queue.queue) {
    t_queue.thread = GetCurrentThreadId();
    t_queue.queue = std::make_shared<Queue>();
    std::lock_guard<std::mutex> g(g_queuesLock);
    Queues()[t_queue.thread] = t_queue.queue;
  }
  return *t_queue.queue;
}

// Runs the calls other threads sent to this thread, in their order.
void RunSent() {
  Queue& q = Own();
  for (;;) {
    std::shared_ptr<SentCall> c;
    {
      std::lock_guard<std::mutex> g(q.m);
      if (q.sent.empty()) return;
      c = q.sent.front();
      q.sent.pop_front();
    }
    c->call();
    plat::SignalWaiters([&] { c->done = true; });
  }
}

bool HasInput(Queue& q, DWORD wake) {
  std::lock_guard<std::mutex> g(q.m);
  if ((wake & QS_SENDMESSAGE) && !q.sent.empty()) return true;
  return (wake & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) && !q.posted.empty();
}

}  // namespace

void EnsureQueue() { Own(); }

bool RunOnThread(DWORD thread, const std::function<void()>& call) {
  if (thread == GetCurrentThreadId()) return false;
  auto target = QueueOf(thread);
  auto c = std::make_shared<SentCall>();
  c->call = call;
  {
    if (!target) return false;
    std::lock_guard<std::mutex> g(target->m);
    if (!target->alive || !target->loop) return false;
    target->sent.push_back(c);
  }
  plat::SignalWaiters(nullptr);
  Queue& own = Own();
  for (;;) {
    plat::WaitForObjects(nullptr, 0, false, INFINITE, [&] { return c->done || HasInput(own, QS_SENDMESSAGE); });
    bool done = false;
    plat::SignalWaiters([&] { done = c->done; });
    if (done) return true;
    RunSent();  // the target may be sending to us meanwhile
  }
}

}  // namespace plat::ui

using namespace plat::ui;

BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Queue> q;
  if (!window) {
    Own();
    q = t_queue.queue;
  } else if (auto w = Find(window)) {
    q = QueueOf(w->thread);
  } else {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!q) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> g(q->m);
    if (!q->alive) {
      SetLastError(ERROR_INVALID_THREAD_ID);
      return FALSE;
    }
    q->posted.push_back({window, message, wParam, lParam, GetTickCount(), {0, 0}});
  }
  plat::SignalWaiters(nullptr);
  return TRUE;
}

BOOL WINAPI PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
  Queue& q = Own();
  {
    std::lock_guard<std::mutex> g(q.m);
    q.loop = true;
  }
  RunSent();
  std::lock_guard<std::mutex> g(q.m);
  for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
    if (window && it->hwnd != window) continue;
    if ((first || last) && (it->message < first || it->message > last)) continue;
    if (message) *message = *it;
    if (remove & PM_REMOVE) q.posted.erase(it);
    return TRUE;
  }
  return FALSE;
}

BOOL WINAPI TranslateMessage(const MSG*) { return FALSE; }

LRESULT WINAPI DispatchMessageW(const MSG* message) {
  if (!message || !message->hwnd) return 0;
  return SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
}

DWORD WINAPI MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                       DWORD wake) {
  Queue& q = Own();
  {
    std::lock_guard<std::mutex> g(q.m);
    q.loop = true;
  }
  return plat::WaitForObjects(handles, count, waitAll != FALSE, milliseconds, [&] { return HasInput(q, wake); });
}
