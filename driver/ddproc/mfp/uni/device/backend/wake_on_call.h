// Wake on call: before the print-start back ends talk to a printer that may sleep, they wake it,
// at most once per 3000 ms per queue (the last call's timeGetTime stamp is the queue's printer
// data "WakeOnCall", so every process of the machine sees it): by a Wake-on-LAN packet through
// the Bdc library, by the Tessera wake-up call, or both, as the model's "WakeOnCall" switch and
// the selected wireless-network options say. Also the two readers of enciphered printer data the
// wake-up needs: the stored MAC address and the SNMP read community.
#pragma once

#include <win/types.h>

// The interval within which a queue is not woken again.
constexpr DWORD kWakeIntervalMs = 3000;
// Results of Wake_WakeDevice.
constexpr LONG kWakeDone = 0;
constexpr LONG kWakeNotPossible = 15;

// One row of the wireless wake-up rules: the selected items of "OpWLAN", "OpWLAN_Mode" and
// "OpWLAN_ErpRet", the "ChkWakeUpDevice" setting and whether a MAC address is known, and what
// follows: send a Wake-on-LAN packet, call the Tessera wake-up.
struct WlanWakeRule {
  char wlan[32];
  char mode[32];
  char erpRet[32];
  LONG wakeUpSetting;
  LONG macKnown;
  DWORD sendWakeOnLan;
  DWORD callWakeUp;
};
static_assert(sizeof(WlanWakeRule) == 112);
constexpr DWORD kWlanWakeRuleCount = 29;
extern const WlanWakeRule kWlanWakeRules[kWlanWakeRuleCount];

// The result column of the first rule that matches the selections of `settings` (with the
// process-wide device-option table) and `macKnown`: the Wake-on-LAN column for the name
// "OpWLAN_ErpRet", the wake-up column for "ChkWakeUpDevice" (names compared exactly); 0 when no
// rule matches or the name is another.
DWORD Wlan_Lookup(const BYTE* settings, const char* name, DWORD macKnown);

// Tags of a stored "MacAddress": written from the Bdc network report (twelve hexadecimal digits)
// or by the driver's user interface (pairs of digits joined by '-').
constexpr char kMacTagBdc[] = "<BDC>";
constexpr char kMacTagUi[] = "<UI_>";
// The stored MAC address, deciphered, in the form `tag` asks for ("<BDC>": twelve digits,
// "<UI_>": pairs joined by '-', another text: the stored value whole) into `out` (zeroed first;
// at most capacity - 1 characters, always terminated). 1 when the output is not empty. A stored
// value longer than the cipher's room is refused.
DWORD Mac_ReadStored(HANDLE printer, char* out, DWORD capacity, const char* tag);
// The same over the stored bytes (no registry read): refused when longer than the cipher's room.
DWORD Mac_FromStored(HANDLE printer, const BYTE* stored, DWORD size, char* out, DWORD capacity, const char* tag);
// The conversion alone, over a deciphered value of `length` bytes.
DWORD Mac_Convert(const char* value, size_t length, char* out, DWORD capacity, const char* tag);
// The deciphered SNMP read community into `out` (at most capacity - 1 characters), "public" when
// there is none; a stored value longer than the cipher's room counts as none.
void Snmp_ReadCommunity(HANDLE printer, char* out, DWORD capacity);
void Snmp_CommunityFromStored(HANDLE printer, const BYTE* stored, DWORD size, char* out, DWORD capacity);

// 1 when a wake is due for a call at `now` after the stamp `last` (3000 ms or more later, counted
// across the wrap of the 32-bit clock).
DWORD Wake_IsDue(DWORD now, DWORD last);
// Wakes the queue's device: 0 when the queue was found ready (whether or not anything was sent;
// a USB queue is never woken), 15 when the pre-check fails or the device cannot be woken on this
// road (no Bdc library, an API version other than 5.0 or 5.21).
LONG Wake_WakeDevice(HANDLE printer, const BYTE* settings);

extern "C" VLDR_EXPORT LONG WINAPI Bidi_WakeOnCall(HANDLE printer, const WCHAR* printerName, const BYTE* settings);
