// The printer handle of a DEVMODE operation: opened by the caller's printer name, else the
// record's own.
#include "queue_handle.h"

#include "private_devmode.h"

#include <win/spooler.h>

QueueHandle::QueueHandle(const BYTE* privateDevmode, const WCHAR* printerName) {
  if (printerName && *printerName && OpenPrinterW(printerName, &handle_, nullptr)) {
    opened_ = true;
    return;
  }
  handle_ = nullptr;
  if (privateDevmode)
    handle_ = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(Pdm_Get(privateDevmode, pdm::kPrinterHandle)));
}

QueueHandle::~QueueHandle() {
  if (opened_) ClosePrinter(handle_);
}
