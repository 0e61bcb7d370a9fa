// What a device reports through the Bdc library, turned into the feature model's vocabulary:
// the model bits of its identifier, the option, finisher, storage and media-path bits of its
// records, the option item keys the rule sets give for them, the WLAN settings, the media names
// of each tray and the MAC address text. Every table is constant data; every record field read
// is bounded by its field.
#pragma once

#include "bdc/bdc_session.h"
#include "usb/option_rules.h"
#include "usb/tray_status.h"

#include <win/types.h>

// The caller's entries: an option name in, an item key out (OptionRequestItem, 64 bytes), and a
// tray name in, six media names and a value out (UsbTrayStatus, 228 bytes).
using OptionEntry = OptionRequestItem;
using TrayMediaEntry = UsbTrayStatus;

// The five values the rules test.
struct DeviceBits {
  DWORD model;
  DWORD option;
  DWORD finisher;
  DWORD storage;
  DWORD mediaPath;
};

// Model bits of a device name record (836 bytes): each of the model's identifiers that the
// record's identifier equals, arc for arc; 0 when it is none of them.
DWORD Tr_ModelBits(const BYTE* nameRecord);
DWORD Tr_OptionBits(BdcList options);
DWORD Tr_FinisherBits(BdcList finishers);
DWORD Tr_StorageFlag(BdcList memory);
DWORD Tr_MediaPathBits(const void* mediaPath);
DeviceBits Tr_DeviceBits(const BdcSession* session);

// The item key of the option named `option` (case-insensitive) for the bits; null when the option
// has no rule set or no rule holds.
const char* Tr_OptionValue(const char* option, const DeviceBits& bits);
// Fills each entry's value from the rules (empty when none).
void Tr_FillOptionEntries(OptionEntry* entries, DWORD count, const DeviceBits& bits);
// Replaces the values of the WLAN entries from the network records (an entry without a match
// keeps its value).
void Tr_FillWlanEntries(OptionEntry* entries, DWORD count, BdcList network);
// The MAC text of the first network record of the interface that carries it: "<BDC>" and its
// 12 digits into `text` of `capacity` bytes; FALSE when there is no such record, its digits are
// empty, or the text does not fit.
BOOL Tr_MacAddressText(BdcList network, char* text, DWORD capacity);
// Fills one tray-media entry from the input-tray records (defaults when no record names it).
void Tr_FillTrayMedia(TrayMediaEntry* entry, BdcList trays);

// The media name of a media code, null when the code is not in the table.
const char* Tr_MediaCodeName(DWORD code);
