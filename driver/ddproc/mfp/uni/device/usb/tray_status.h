// Input-tray descriptions from the USB status: for each of the caller's trays its size,
// orientation, media type, weight, colour and hole as item keys, from the reply keys of that tray.
#pragma once

#include "usb_status_list.h"

#include <win/types.h>

#include <cstddef>

// A caller's tray: its name in ("InTray1" … "InTray5", "InTrayManual", "InTrayLCT"), the item
// keys out, and a trailing 1.
struct UsbTrayStatus {
  char tray[32];
  char size[32];
  char orientation[32];
  char mediaType[32];
  char weight[32];
  char colour[32];
  char hole[32];
  DWORD filled;
};
static_assert(sizeof(UsbTrayStatus) == 228 && offsetof(UsbTrayStatus, filled) == 224);

enum TrayKey { kTraySize, kTrayDirection, kTrayType, kTrayWeight, kTrayColour, kTrayHole, kTraySecondSide, kTrayKeyCount };

struct TrayKeyRow {
  const char* tray;
  const char* keys[kTrayKeyCount];
};
struct ValuePair {
  const char* device;  // the printer's value, compared exactly
  const char* item;
};
// A media type given by the tray's type, with a colour and a second side when named.
struct MediaTypeRow {
  const char* type;
  const char* colour;      // null: any
  const char* secondSide;  // null: any
  const char* item;
};

const TrayKeyRow* Usb_TrayKeys(size_t* count);
const ValuePair* Usb_SizeValues(size_t* count);
const ValuePair* Usb_DirectionValues(size_t* count);
const MediaTypeRow* Usb_MediaTypes(size_t* count);

// Fills one caller tray from the list (defaults first, then what the reply says).
void Usb_FillTray(const UsbStatusList* list, UsbTrayStatus* tray);
