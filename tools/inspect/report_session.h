// What the reports of the back ends work in: the queue opened, this program's own copy of the
// model loaded (selections are read with it), and the library's default device settings; the
// stand-ins' call log since the start is printed when it ends.
#pragma once

#include "call_log_tail.h"
#include "device_settings.h"
#include "message_buffer.h"
#include "model_data_loader.h"
#include "vendor_name.h"

#include <win/module.h>
#include <win/spooler.h>
#include <win/text.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class BackEndReportSession {
 public:
  BackEndReportSession(HMODULE vldrproc, const std::u16string& modelPath, const std::u16string& queue) {
    using ResetFn = int(WINAPI*)(BYTE*, void*, void*);
    auto reset = win::GetProc<ResetFn>(vldrproc, "Prc_ResetDevDMode");
    if (!reset) {
      std::printf("Prc_ResetDevDMode: MISSING\n");
      return;
    }
    if (!OpenPrinterW(const_cast<WCHAR*>(queue.c_str()), &printer_, nullptr)) {
      std::printf("queue %s: cannot be opened\n", win::Utf16ToUtf8(queue).c_str());
      printer_ = nullptr;
      return;
    }
    log_ = std::make_unique<CallLogTail>();
    Msg_AllocBuffer();
    Vendor_SetBuiltInName();
    Mdl_LoadModelDataFrom(modelPath.c_str());
    reset(devmode_.data(), nullptr, nullptr);
  }
  ~BackEndReportSession() {
    if (!printer_) return;
    Mdl_ReleaseModelData();
    Msg_FreeBuffer();
    ClosePrinter(printer_);
    log_->Print();
  }
  BackEndReportSession(const BackEndReportSession&) = delete;
  BackEndReportSession& operator=(const BackEndReportSession&) = delete;

  bool ok() const { return printer_ != nullptr; }
  HANDLE printer() const { return printer_; }
  BYTE* settings() { return devmode_.data() + offsetof(DeviceDevmode, settings); }

 private:
  HANDLE printer_ = nullptr;
  std::unique_ptr<CallLogTail> log_;
  std::vector<BYTE> devmode_ = std::vector<BYTE>(kDeviceDevmodeSize);
};
