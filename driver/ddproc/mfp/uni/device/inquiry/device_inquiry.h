// The device inquiry of the bidirectional back ends: which device options are installed, which
// paper each tray holds and the device's custom paper names, written into a caller's
// DeviceSettings record, over the network (the acquisition exports) or over USB (the PJL status
// exports). Every export is reached by name through the module handle the caller gives (the
// library's own), exactly as an outside module would call it. Also the three gated single
// queries and the key look-up in an option-item list.
#pragma once

#include <win/types.h>

struct DeviceOptionRecord;
struct ModelInfo;

enum InquiryResult : DWORD {
  kInquiryDone = 0,
  kInquiryMissingArgument = 1,
  kInquiryMissingExport = 2,
  kInquiryPrinterNotOpened = 3,
  kInquiryForeignDevice = 9,
  kInquiryNoBdcLibrary = 10,
  kInquiryNoAnswer = 11,
  kInquiryNoMemory = 12,
  kInquiryUsbOptionsFailed = 13,
  kInquiryUsbTraysFailed = 14,
  kInquiryCommunicationFailed = 16,
};

// The six option-item lists that give tray values: size, orientation, media type, weight,
// colour, hole.
constexpr DWORD kTrayValueLists = 6;

struct InquiryRequest {
  DWORD flags;           // handed to the acquisition; 0x8000 also asks for the paper names
  DWORD skipModelTest;
  DWORD usb;             // 0: network road
  const char* address;
  HMODULE self;          // required
  LPCWSTR printerName;   // required
  DWORD optionsWanted;   // requires `table`
  DWORD traysWanted;     // requires `trayLists`
  ModelInfo* model;                  // required; its custom media names are rewritten
  const DeviceOptionRecord* table;
  const BYTE* const* trayLists;      // kTrayValueLists lists
  BYTE* settings;                    // the caller's DeviceSettings (required)
  DWORD* optionsChanged;
  DWORD* traysChanged;
  const char* community;
  DWORD* states;                     // renewal states or null
  DWORD tesseraArgument;
  DWORD form;                        // 1: extended
  DWORD* tesseraConf;
  BYTE* authCapability;
  DWORD* encryption;
  BYTE* paperRecords;                // room for 20 records of 280 bytes
};

DWORD Dev_InquireDevice(const InquiryRequest& request);
// The same with the 22 arguments in order.
DWORD Dev_InquireDevice(DWORD flags, DWORD skipModelTest, DWORD usb, const char* address, HMODULE self,
                        LPCWSTR printerName, DWORD optionsWanted, DWORD traysWanted, ModelInfo* model,
                        const DeviceOptionRecord* table, const BYTE* const* trayLists, BYTE* settings,
                        DWORD* optionsChanged, DWORD* traysChanged, const char* community, DWORD* states,
                        DWORD tesseraArgument, DWORD form, DWORD* tesseraConf, BYTE* authCapability,
                        DWORD* encryption, BYTE* paperRecords);

// Gated single queries: null or nothing when a name is missing, the device cannot be reached
// (MIB_IsAccessOK) or the Bdc library is not usable.
void* Dev_GatedGetTesseraConf(HMODULE self, const char* address, const char* community, DWORD argument);
void* Dev_GatedGetAuthCapability(HMODULE self, const char* address, const char* community);
void Dev_GatedSendWakeOnLan(HMODULE self, const char* address, const char* community, const void* request);

// The value of the first item keyed `key` (case-insensitive) of a size-prefixed option-item list;
// 1 when found.
DWORD Opt_FindItemValueByKey(const BYTE* list, const char* key, LONG* value);
