// UsbStatusList: what a USB printer reported through its status job, one locked, zero-filled
// global block: the address of the first record (just behind the header), the record count,
// then the records {char key[256]; char value[256]} in the order of the keys in the reply.
// Only DDProc_DeletePrinterStatus_USB frees it; the exports that read it never change it.
#pragma once

#include <win/types.h>

#include <cstddef>

struct UsbStatusRecord {
  char key[256];
  char value[256];
};
struct UsbStatusList {
  UsbStatusRecord* records;
  DWORD count;
};
static_assert(sizeof(UsbStatusRecord) == 512 && sizeof(UsbStatusList) == 8 && offsetof(UsbStatusList, count) == 4);

// The section of the reply that holds the printer's status.
constexpr char kUsbStatusSection[] = "PrinterStatus";
// A reply above this size is not read: no port side answers with more than a page of text.
constexpr DWORD kMaxUsbReplyBytes = 1u << 20;

// Reads the "PrinterStatus" section of the INI reply at `path` into a new list; null when an
// allocation fails or the key names do not fit within the reply cap.
UsbStatusList* Usb_ReadStatusReply(const char* path);
// Exact (case-sensitive) comparison of a record's field with a text; the field ends at its NUL
// or at its end.
bool Usb_FieldIs(const char (&field)[256], const char* text);
// True when some record has exactly that key and exactly that value.
bool Usb_HasRecord(const UsbStatusList* list, const char* key, const char* value);
void Usb_FreeStatusList(UsbStatusList* list);
