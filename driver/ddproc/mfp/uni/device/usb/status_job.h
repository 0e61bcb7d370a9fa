// The status job of a USB printer: a PJL job that asks the printer for its option status and
// names the file the port side writes the answer into, then the wait for that file.
#pragma once

#include "usb_status_list.h"

#include <win/types.h>

#include <string>

// The job's bytes for a reply file path (ANSI): the universal exit, "@PJL INFO ZQOPTSTATUS",
// "@PJL COMMENT" with the quoted path, the universal exit again.
std::string Usb_StatusJobText(const char* replyPath);

constexpr char16_t kStatusJobDocument[] = u"Printer Configuration";
constexpr char16_t kStatusJobDatatype[] = u"XPS_PASS";
constexpr DWORD kReplyTries = 5;
constexpr DWORD kReplyWaitMs = 1000;

// Sends the status job on the queue and reads the reply; null when the job cannot be sent, no
// reply came within the tries, or the reply cannot be read. The reply file is deleted on every
// path once it was opened.
UsbStatusList* Usb_GetPrinterStatus(HANDLE printer);
