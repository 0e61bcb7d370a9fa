// The printer handle a DEVMODE operation works with.
//
// A private DEVMODE keeps a printer handle at byte 64, but a record restored from the queue's
// stored defaults or from a document carries a stale or foreign value there. When the caller
// names the printer, the queue is opened by that name for the call (and closed afterwards); the
// handle in the record is used only when no name is given.
#pragma once

#include <win/types.h>

class QueueHandle {
 public:
  QueueHandle(const BYTE* privateDevmode, const WCHAR* printerName);
  ~QueueHandle();
  QueueHandle(const QueueHandle&) = delete;
  QueueHandle& operator=(const QueueHandle&) = delete;
  HANDLE get() const { return handle_; }
  // A handle this object opened (not the record's).
  bool opened() const { return opened_; }

 private:
  HANDLE handle_ = nullptr;
  bool opened_ = false;
};
