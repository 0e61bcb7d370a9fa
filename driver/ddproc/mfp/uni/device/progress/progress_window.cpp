// The progress window: construction from the queue and the message buffer, the nesting Start and
// Stop on the caller's thread, the window thread and its dialog procedure.
//
// The window thread blocks between messages (MsgWaitForMultipleObjects on the stop event and its
// queue) and the caller waits for it with blocking waits too, so neither burns a processor while
// the device talks. The ready event is signalled on every path of the thread, and Start waits for
// it or for the thread's end, so a window that cannot be made never holds up the caller.
#include "progress/progress_window.h"

#include "message_buffer.h"
#include "module_handles.h"

#include <win/commctrl.h>
#include <win/memory.h>
#include <win/spooler.h>
#include <win/sync.h>
#include <win/text.h>
#include <win/user.h>

#include <cstring>
#include <vector>

namespace {
constexpr char kTag[4] = {'Z', 'Q', 'W', 'D'};

// The queue's name through GetPrinterW level 1, at most 259 characters; null when unknown.
std::unique_ptr<char16_t[]> PrinterNameOf(HANDLE printer) {
  if (!printer) return nullptr;
  DWORD needed = 0;
  GetPrinterW(printer, 1, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_1W)) return nullptr;
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterW(printer, 1, buffer.data(), needed, &needed)) return nullptr;
  const auto* info = reinterpret_cast<const PRINTER_INFO_1W*>(buffer.data());
  if (!info->pName) return nullptr;
  auto name = std::make_unique<char16_t[]>(kProgressNameUnits);
  win::StrCopy(name.get(), kProgressNameUnits, info->pName);
  return name;
}
}  // namespace

ProgressWindow::ProgressWindow(HANDLE printer, DWORD messageSlot, DWORD animationId)
    : printerName_(PrinterNameOf(printer)), animationId_(animationId) {
  std::memcpy(tag_, kTag, sizeof tag_);
  if (messageSlot) {
    message_ = std::make_unique<char16_t[]>(kProgressMessageUnits);
    Msg_GetText(messageSlot, message_.get(), kProgressMessageUnits - 1);
  }
}

ProgressWindow::~ProgressWindow() {
  if (count_) count_ = 1;
  Stop();
  std::memset(tag_, 0, sizeof tag_);
}

bool ProgressWindow::TagIntact() const { return std::memcmp(tag_, kTag, sizeof tag_) == 0; }

void ProgressWindow::CloseHandles() {
  for (HANDLE* h : {&thread_, &ready_, &stop_}) {
    if (*h) CloseHandle(*h);
    *h = nullptr;
  }
}

void ProgressWindow::Start(HWND owner) {
  if (count_) {
    ++count_;
    return;
  }
  owner_ = owner;
  dialog_ = nullptr;
  animation_ = nullptr;
  ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (ready_ && stop_) thread_ = CreateThread(nullptr, 0, &ThreadMain, this, CREATE_SUSPENDED, nullptr);
  if (!thread_) {
    // Without the thread (or its events) there is no window; the count still pairs the Stops.
    CloseHandles();
    ++count_;
    return;
  }
  SetThreadPriority(thread_, GetThreadPriority(GetCurrentThread()));
  ResumeThread(thread_);
  const HANDLE shown[] = {ready_, thread_};
  WaitForMultipleObjects(2, shown, FALSE, INFINITE);
  ++count_;
}

void ProgressWindow::Stop() {
  if (count_ == 0) return;
  if (--count_ != 0) return;
  if (thread_) {
    SetEvent(stop_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandles();
    dialog_ = nullptr;
    animation_ = nullptr;
    if (owner_) SetForegroundWindow(owner_);
  }
  owner_ = nullptr;
}

DWORD WINAPI ProgressWindow::ThreadMain(LPVOID parameter) {
  auto* self = static_cast<ProgressWindow*>(parameter);
  HWND dialog = CreateDialogParamW(Mod_GetDialogModule(), MAKEINTRESOURCEW(kProgressDialogTemplate), nullptr,
                                   &DialogProc, reinterpret_cast<LPARAM>(self));
  if (dialog) {
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE));
    SetWindowLongW(dialog, GWL_EXSTYLE, static_cast<LONG>((exStyle & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW));
    ShowWindow(dialog, SW_SHOW);
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    self->dialog_ = dialog;
  }
  SetEvent(self->ready_);
  if (!dialog) return 0;
  while (self->TagIntact()) {
    const DWORD woke = MsgWaitForMultipleObjects(1, &self->stop_, FALSE, INFINITE, QS_ALLINPUT);
    if (woke != WAIT_OBJECT_0 + 1) break;  // the stop event, or a wait that cannot go on
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  DestroyWindow(dialog);
  return 1;
}

void ProgressWindow::InitDialog(HWND dialog) {
  // Centred over the owner (the desktop without one), size and Z order kept.
  RECT over{}, own{};
  GetWindowRect(owner_ ? owner_ : GetDesktopWindow(), &over);
  GetWindowRect(dialog, &own);
  const int left = over.left + (over.right - over.left) / 2 - (own.right - own.left) / 2;
  const int top = over.top + (over.bottom - over.top) / 2 - (own.bottom - own.top) / 2;
  SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

  // The animation takes the placeholder's rectangle, in the dialog's client coordinates.
  RECT place{};
  if (GetWindowRect(GetDlgItem(dialog, kProgressAnimationPlace), &place)) {
    POINT topLeft{place.left, place.top}, bottomRight{place.right, place.bottom};
    ScreenToClient(dialog, &topLeft);
    ScreenToClient(dialog, &bottomRight);
    HWND animation = CreateWindowExW(0, ANIMATE_CLASSW, nullptr, WS_CHILD | ACS_TRANSPARENT, topLeft.x, topLeft.y,
                                     bottomRight.x - topLeft.x, bottomRight.y - topLeft.y, dialog,
                                     reinterpret_cast<HMENU>(static_cast<uintptr_t>(kProgressAnimationControl)),
                                     Mod_GetInstance(), nullptr);
    if (animation) {
      SendMessageW(animation, ACM_OPENW, reinterpret_cast<WPARAM>(Mod_GetAnimationModule()),
                   reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(animationId_)));
      ShowWindow(animation, SW_SHOW);
      animation_ = animation;
    }
  }
  if (printerName_) SetWindowTextW(dialog, printerName_.get());
  if (message_) SetDlgItemTextW(dialog, kProgressMessageText, message_.get());
}

INT_PTR WINAPI ProgressWindow::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* self = reinterpret_cast<ProgressWindow*>(lParam);
      SetWindowLongW(dialog, GWL_USERDATA, static_cast<LONG>(lParam));
      if (self) self->InitDialog(dialog);
      return TRUE;
    }
    case WM_SHOWWINDOW: {
      auto* self = reinterpret_cast<ProgressWindow*>(static_cast<uintptr_t>(GetWindowLongW(dialog, GWL_USERDATA)));
      if (wParam && self && self->animation_)
        SendMessageW(self->animation_, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 0xFFFF));
      return 0;
    }
    default: return 0;
  }
}
