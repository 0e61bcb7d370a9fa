// A queue or transceiver opened with OpenPrinterW for a scope and closed when it ends.
#pragma once

#include <win/spooler.h>
#include <win/types.h>

class OpenedPrinter {
 public:
  explicit OpenedPrinter(const char16_t* name, PRINTER_DEFAULTSW* defaults = nullptr) {
    if (name && !OpenPrinterW(name, &h_, defaults)) h_ = nullptr;
  }
  ~OpenedPrinter() {
    if (h_) ClosePrinter(h_);
  }
  OpenedPrinter(const OpenedPrinter&) = delete;
  OpenedPrinter& operator=(const OpenedPrinter&) = delete;
  HANDLE get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  HANDLE h_ = nullptr;
};
