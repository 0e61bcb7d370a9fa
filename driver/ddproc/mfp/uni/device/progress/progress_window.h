// The communication progress window: a small topmost window with the printer's name, a message and
// an animation, shown while a back end talks to the device. It runs on a thread of its own (the
// only thread VLDRPROC makes), so that it keeps answering while the caller's thread waits on the
// device. Start and Stop nest; only the outermost pair makes and ends the thread.
#pragma once

#include <win/types.h>

#include <memory>

// Ids of the window's resources: the dialog template in VLDRMODS and its two controls.
constexpr int kProgressDialogTemplate = 211;
constexpr int kProgressAnimationPlace = 3166;  // placeholder whose rectangle the animation takes
constexpr int kProgressMessageText = 3167;
constexpr int kProgressAnimationControl = 12345;
constexpr DWORD kProgressMessageUnits = 291;   // message buffer, NUL included
constexpr DWORD kProgressNameUnits = 260;      // printer name, at most 259 characters

class ProgressWindow {
 public:
  // Reads the queue's name (GetPrinterW level 1) and, for a non-zero slot, its message text; the
  // animation is resource `animationId` of VLDRMODR.
  ProgressWindow(HANDLE printer, DWORD messageSlot, DWORD animationId);
  // Ends a running window whatever the nesting count.
  virtual ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  // The outermost Start makes the window thread and returns once the window is shown (or once
  // the thread found it could not be made); inner ones only count. `owner` is the window the
  // progress window centres on and gives the foreground back to at the end (null: the desktop).
  void Start(HWND owner);
  // The Stop that brings the count to 0 ends the thread and returns the foreground to the owner.
  void Stop();

  // State for tests and the main job's report.
  DWORD Nesting() const { return count_; }
  HANDLE WindowThread() const { return thread_; }
  HWND Dialog() const { return dialog_; }
  HWND AnimationControl() const { return animation_; }
  const char16_t* PrinterName() const { return printerName_.get(); }
  const char16_t* MessageText() const { return message_.get(); }

 private:
  static DWORD WINAPI ThreadMain(LPVOID self);
  static INT_PTR WINAPI DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  bool TagIntact() const;
  void InitDialog(HWND dialog);
  void CloseHandles();

  char tag_[4];
  std::unique_ptr<char16_t[]> printerName_;
  std::unique_ptr<char16_t[]> message_;
  DWORD animationId_ = 0;
  HWND owner_ = nullptr;
  HANDLE thread_ = nullptr;
  HANDLE ready_ = nullptr;
  HANDLE stop_ = nullptr;
  DWORD count_ = 0;
  HWND animation_ = nullptr;  // set by the window thread before it signals ready
  HWND dialog_ = nullptr;     // likewise
};
