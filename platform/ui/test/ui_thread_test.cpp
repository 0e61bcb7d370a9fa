// Windows of several threads: messages sent across threads run on the window's own thread,
// posted messages wake a thread waiting with MsgWaitForMultipleObjects, focus is per thread; the
// Z order and foreground calls; the animation control and its resources.
#include <win/commctrl.h>
#include <win/error.h>
#include <win/sync.h>
#include <win/user.h>
#include <plat/ui_resources.h>
#include <plat/ui_testing.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace {

namespace t = plat::ui::testing;

// Checks how windows behave when more than one thread is involved, then stacking, foreground calls
// and the animation control on a single thread. The helper thread makes its own window and
// alternates between waiting and draining its queue until an event tells it to stop. Its window
// procedure reports through two atomics that the test thread reads. The helper's ordinary fields
// rely on order instead: the window and the focus are read after Start has seen the ready event,
// the wake count after End has waited for the thread.
std::atomic<DWORD> g_handledOn{0};
std::atomic<int> g_posted{0};

// Answers the first test message with the recorded thread and 77, and counts the second.
// Everything else, including the text read from the other thread, gets default handling.
LRESULT WINAPI RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 1) {
    g_handledOn = GetCurrentThreadId();
    return 77;
  }
  if (message == WM_USER + 2) {
    ++g_posted;
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

struct LoopThread {
  // Both events are manual-reset, so they stay signalled once set, whether the other side is
  // already waiting or comes later.
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HWND window = nullptr;
  HWND focusSeen = nullptr;
  // Not atomic: the helper thread writes it, and the test reads it only after that thread has
  // ended.
  unsigned wakes = 0;
  HANDLE thread = nullptr;

  static DWORD WINAPI Run(LPVOID self) {
    auto* s = static_cast<LoopThread*>(self);
    // Created inside the thread, because a window belongs to the thread that creates it and its
    // messages are handled there.
    s->window = CreateWindowExW(0, u"Probe", u"probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongW(s->window, GWL_WNDPROC, static_cast<LONG>(reinterpret_cast<uintptr_t>(&RecordingProc)));
    MSG m;
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);  // the loop starts before `ready`
    s->focusSeen = GetFocus();
    SetEvent(s->ready);
    for (;;) {
      // The stop event is the only handle, so WAIT_OBJECT_0 means stop and WAIT_OBJECT_0 + 1 means
      // that messages have come in.
      const DWORD r = MsgWaitForMultipleObjects(1, &s->stop, FALSE, INFINITE, QS_ALLINPUT);
      if (r == WAIT_OBJECT_0) break;
      ++s->wakes;
      // The queue must be emptied on each wake, because the wait reports new input only; a message
      // seen but left behind would not wake it again.
      while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
      }
    }
    // Done here because a window can be destroyed only by the thread that owns it.
    DestroyWindow(s->window);
    return 1;
  }
  void Start() {
    thread = CreateThread(nullptr, 0, &Run, this, 0, nullptr);
    WaitForSingleObject(ready, 5000);
  }
  void End() {
    SetEvent(stop);
    // The thread must have ended before the handles are closed, since its loop waits on `stop`.
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    for (HANDLE h : {stop, ready, thread}) CloseHandle(h);
  }
};

TEST(UiThreads, SentMessagesRunOnTheWindowsThreadAndPostedOnesWakeItsLoop) {
  HWND mine = CreateWindowExW(0, u"Mine", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  SetFocus(mine);
  LoopThread loop;
  loop.Start();
  ASSERT_TRUE(IsWindow(loop.window));
  EXPECT_EQ(loop.focusSeen, nullptr);  // focus is the calling thread's own
  EXPECT_EQ(GetFocus(), mine);
  const DWORD owner = GetWindowThreadProcessId(loop.window, nullptr);
  EXPECT_NE(owner, GetCurrentThreadId());

  // SendMessageW returns only when the other thread has answered, so the recorded thread id can be
  // read straight away.
  EXPECT_EQ(SendMessageW(loop.window, WM_USER + 1, 0, 0), 77);
  EXPECT_EQ(g_handledOn.load(), owner);
  // A text read from this thread is answered by the window's thread.
  char16_t text[16] = {};
  // The count leaves out the terminator: "probe" has 5 characters.
  EXPECT_EQ(GetWindowTextW(loop.window, text, 16), 5);
  EXPECT_EQ(std::u16string(text), u"probe");
  EXPECT_EQ(t::Describe(loop.window).title, u"probe");

  g_posted = 0;
  ASSERT_TRUE(PostMessageW(loop.window, WM_USER + 2, 0, 0));
  ASSERT_TRUE(PostMessageW(loop.window, WM_USER + 2, 0, 0));
  SendMessageW(loop.window, WM_USER + 1, 0, 0);  // after the posted ones have been looked at
  // Posted messages are handled in the loop's own time, so this polls for them, up to 500 × 2 ms
  // or about a second.
  for (int i = 0; i < 500 && g_posted < 2; ++i) Sleep(2);
  EXPECT_EQ(g_posted.load(), 2);
  loop.End();
  // Two posts may be drained in one wake, so no more than one wake can be counted on.
  EXPECT_GE(loop.wakes, 1u);
  EXPECT_FALSE(IsWindow(loop.window));
  EXPECT_FALSE(PostMessageW(loop.window, WM_USER + 2, 0, 0));
  DestroyWindow(mine);
}

TEST(UiThreads, MsgWaitReportsObjectsInputAndTimeOut) {
  HANDLE e = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &e, FALSE, 10, QS_ALLINPUT), WAIT_TIMEOUT);
  // With no window given, the message goes into the calling thread's own queue.
  PostMessageW(nullptr, WM_USER + 3, 5, 6);
  // The result is one past the single handle, which stands for input; the event itself is still
  // unsignalled.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &e, FALSE, 1000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &e, FALSE, 10, QS_SENDMESSAGE), WAIT_TIMEOUT);  // not that kind
  MSG m{};
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  EXPECT_EQ(m.wParam, 5u);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  SetEvent(e);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &e, FALSE, 1000, QS_ALLINPUT), WAIT_OBJECT_0);
  CloseHandle(e);
}

TEST(UiThreads, ZOrderForegroundAndTheDesktop) {
  HWND w = CreateWindowExW(WS_EX_APPWINDOW, u"Top", u"", WS_POPUP, 10, 20, 100, 50, nullptr, nullptr, nullptr, nullptr);
  // The two flags make the call ignore the zeros for position and size, so the window keeps left
  // 10 and right 10 + 100 = 110.
  ASSERT_TRUE(SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  RECT r{};
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right, 110);
  EXPECT_TRUE(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // SWP_NOZORDER makes the null second argument count for nothing, so the topmost bit survives the
  // move. The height of 50 is kept as well, giving a bottom edge of 400 + 50 = 450.
  ASSERT_TRUE(SetWindowPos(w, nullptr, 300, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.bottom, 450);
  EXPECT_TRUE(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
  SetWindowPos(w, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST);

  const unsigned live = t::LiveWindows();
  HWND desktop = GetDesktopWindow();
  EXPECT_EQ(GetDesktopWindow(), desktop);
  EXPECT_EQ(t::LiveWindows(), live);  // the desktop is not one of the layer's windows
  GetWindowRect(desktop, &r);
  EXPECT_EQ(r.right, 1920);
  EXPECT_EQ(r.bottom, 1080);

  t::ClearForegroundCalls();
  EXPECT_TRUE(SetForegroundWindow(w));
  EXPECT_EQ(GetForegroundWindow(), w);
  EXPECT_FALSE(SetForegroundWindow(reinterpret_cast<HWND>(0x7FFFFFF0)));
  // The refused call is recorded along with the successful one.
  ASSERT_EQ(t::ForegroundCalls().size(), 2u);
  EXPECT_EQ(t::ForegroundCalls()[0].window, w);
  EXPECT_EQ(t::ForegroundCalls()[0].thread, GetCurrentThreadId());
  t::ClearDestroyedWindows();
  DestroyWindow(w);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  ASSERT_EQ(t::DestroyedWindows().size(), 1u);
  // The record holds the class name in upper case, though the window was created with "Top".
  EXPECT_EQ(t::DestroyedWindows()[0].className, u"TOP");
}

std::vector<BYTE> Avi(DWORD frames) { return t::AviFile(frames); }

TEST(UiAnimation, OpensRegisteredResourcesAndRecordsPlaying) {
  HINSTANCE module = reinterpret_cast<HINSTANCE>(0x6100);
  const std::vector<BYTE> avi = Avi(12);
  ASSERT_TRUE(plat::ui::RegisterAnimationResource(module, 7, avi.data(), avi.size()));
  std::vector<BYTE> bad = avi;
  // Bytes 8 to 11 of a RIFF file name its form type, so this one no longer reads as AVI.
  bad[8] = 'X';
  EXPECT_FALSE(plat::ui::RegisterAnimationResource(module, 8, bad.data(), bad.size()));
  bad = avi;
  bad[16] = 0xFF;  // the list claims more than the file holds
  EXPECT_FALSE(plat::ui::RegisterAnimationResource(module, 8, bad.data(), bad.size()));
  // Cut off after 40 bytes. All three refused attempts use id 8, so the later attempt to open 8
  // must find nothing.
  EXPECT_FALSE(plat::ui::RegisterAnimationResource(module, 8, avi.data(), 40));

  HWND parent = CreateWindowExW(0, u"Host", u"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  HWND a = CreateWindowExW(0, ANIMATE_CLASSW, nullptr, WS_CHILD | ACS_TRANSPARENT, 5, 5, 50, 40, parent,
                           reinterpret_cast<HMENU>(12), nullptr, nullptr);
  // A repeat count of -1 means play until stopped, and the packed pair 0 and 0xFFFF means from the
  // first frame to the last.
  EXPECT_FALSE(SendMessageW(a, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF)));  // nothing opened
  EXPECT_FALSE(SendMessageW(a, ACM_OPENW, reinterpret_cast<WPARAM>(module), reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(8))));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  ASSERT_TRUE(SendMessageW(a, ACM_OPENW, reinterpret_cast<WPARAM>(module), reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(7))));
  t::AnimationRecord r = t::Animation(a);
  EXPECT_TRUE(r.opened);
  EXPECT_EQ(r.frames, 12u);
  EXPECT_EQ(r.module, module);
  // Opening alone does not start playback; it takes ACM_PLAY, as the control was made without the
  // autoplay style.
  EXPECT_FALSE(r.playing);
  ASSERT_TRUE(SendMessageW(a, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF)));
  r = t::Animation(a);
  EXPECT_TRUE(r.playing);
  EXPECT_EQ(r.repeat, -1);
  EXPECT_EQ(r.to, 0xFFFFu);
  EXPECT_TRUE(SendMessageW(a, ACM_ISPLAYING, 0, 0));
  SendMessageW(a, ACM_STOP, 0, 0);
  EXPECT_FALSE(t::Animation(a).playing);
  // A window that is not an animation control yields a record with nothing opened.
  EXPECT_FALSE(t::Animation(parent).opened);
  plat::ui::UnregisterResources(module);
  EXPECT_FALSE(SendMessageW(a, ACM_OPENW, reinterpret_cast<WPARAM>(module), reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(7))));
  // Destroying the parent takes the animation control with it, as it is a child window.
  DestroyWindow(parent);
}

}  // namespace
