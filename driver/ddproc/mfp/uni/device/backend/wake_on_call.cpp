// Wake on call (wake_on_call.h).
#include "backend/wake_on_call.h"

#include "auth/user_auth_settings.h"
#include "credential_cipher.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "environment_queries.h"
#include "inquiry/device_inquiry.h"
#include "model_info.h"
#include "module_handles.h"
#include "precheck/comm_precheck.h"
#include "printer_data/printer_data_values.h"
#include "secret_wipe.h"
#include "tessera/tessera_binding.h"
#include "tessera/tessera_version.h"

#include <win/module.h>
#include <win/sync.h>

#include <cstring>

namespace {

// What the stored values may hold: the MAC address record and the community, enciphered, and the
// room their decipher has.
constexpr DWORD kMacStoredBytes = 74;
// One below the stored size above; Decipher refuses a record longer than this, so 74 stored bytes
// can be read but are not deciphered.
constexpr DWORD kMacPlainCapacity = 73;
constexpr DWORD kCommunityStoredBytes = 82;
constexpr DWORD kCommunityPlainCapacity = 81;
// Both tags, "<BDC>" and "<UI_>", have this length, so one constant serves the comparison and the
// skip to the address behind the tag.
constexpr size_t kTagLength = 5;
constexpr size_t kMacDigits = 12;
constexpr DWORD kAddressChars = 64;
// Room for the twelve digits of the "<BDC>" form, or the 17 characters with dashes, and the
// terminator.
constexpr DWORD kMacBufferBytes = 33;
constexpr DWORD kCommunityBufferBytes = 65;

// The deciphered value of stored bytes into `plain` (capacity + 2 bytes, zeroed); its length, 0
// when the value is empty, longer than the cipher's room or does not decipher.
size_t Decipher(HANDLE printer, const BYTE* stored, DWORD size, BYTE* plain, DWORD capacity) {
  // Must come before the copy: `plain` has only capacity + 2 bytes. An oversized value is refused
  // whole, since a cut cipher text would not give the stored text.
  if (!stored || size == 0 || size > capacity) return 0;
  std::memcpy(plain, stored, size);
  // Deciphers in place, so the cipher text in `plain` is overwritten by the plain text.
  const int r = DecryptCredential(printer, reinterpret_cast<char*>(plain), size, capacity);
  if (r <= 0) return 0;
  // Relies on the caller having zeroed `plain`; the two bytes beyond the capacity keep a
  // terminator behind a value that fills it.
  return std::strlen(reinterpret_cast<const char*>(plain));
}

// A printer-data value as stored: at most `storedBytes` (a longer value is not read at all).
template <typename Read>
DWORD ReadStored(HANDLE printer, Read read, BYTE* stored, DWORD storedBytes) {
  DWORD written = 0;
  // The count is used only when the read succeeds; a failed read becomes size 0, which Decipher
  // treats as no value.
  return read(printer, stored, storedBytes, &written) ? written : 0;
}

// The length test keeps memcmp inside a short value. The comparison is by case, so "<ui_>" is no
// tag.
bool HasTag(const char* value, size_t length, const char* tag) {
  return length >= kTagLength && std::memcmp(value, tag, kTagLength) == 0;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Appends a character while room for it and the terminator remains.
struct Output {
  // No terminator is ever written here, so the buffer must be zeroed before the first Put. With
  // capacity 7 six characters are kept and the rest are dropped silently.
  char* out;
  DWORD capacity;
  DWORD used = 0;
  void Put(char c) {
    if (used + 1 < capacity) out[used++] = c;
  }
  void Put(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) Put(text[i]);
  }
};

// Without a loaded model this is 0, which turns off both the packet and the wake-up call in
// Wake_WakeDevice.
LONG ModelWakeOnCall() { return g_ModelInfo ? static_cast<LONG>(g_ModelInfo->WakeOnCall) : 0; }

}  // namespace

// The result columns are Wake-on-LAN and wake-up.
// Rows 18 to 28 repeat selections of earlier rows and so never decide; they are kept as the
// model family's rule table has them.
const WlanWakeRule kWlanWakeRules[kWlanWakeRuleCount] = {
    {"DisOpWLAN", "OpWLAN_Mode_NotUse", "OpWLAN_ErpRet_NotUse", 0, 0, 0, 0},   // 0
    {"DisOpWLAN", "OpWLAN_Mode_NotUse", "OpWLAN_ErpRet_NotUse", 0, 1, 0, 0},   // 1
    {"DisOpWLAN", "OpWLAN_Mode_NotUse", "OpWLAN_ErpRet_NotUse", 1, 0, 0, 1},   // 2
    {"DisOpWLAN", "OpWLAN_Mode_NotUse", "OpWLAN_ErpRet_NotUse", 1, 1, 0, 1},   // 3
    {"EnaOpWLAN", "OpWLAN_Mode_NotUse", "OpWLAN_ErpRet_NotUse", 1, 0, 0, 1},   // 4
    {"EnaOpWLAN", "OpWLAN_Mode_NotUse", "OpWLAN_ErpRet_NotUse", 1, 1, 0, 1},   // 5
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_NotUse", 0, 0, 0, 0},  // 6
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_NotUse", 0, 1, 0, 0},  // 7
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_NotUse", 1, 0, 0, 1},  // 8
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_NotUse", 1, 1, 0, 1},  // 9
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_MP", 0, 0, 0, 0},      // 10
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_MP", 0, 1, 0, 0},      // 11
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_MP", 1, 0, 0, 1},      // 12
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_MP", 1, 1, 1, 1},      // 13: the only Wake-on-LAN
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_Uni", 0, 0, 0, 0},     // 14
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_Uni", 0, 1, 0, 0},     // 15
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_Uni", 1, 0, 0, 1},     // 16
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_Uni", 1, 1, 0, 1},     // 17
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_NotUse", 0, 0, 0, 0},  // 18
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_NotUse", 0, 1, 0, 0},  // 19
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_NotUse", 1, 0, 0, 1},  // 20
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_NotUse", 1, 1, 0, 1},  // 21
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_MP", 0, 0, 0, 0},      // 22
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_MP", 0, 1, 0, 0},      // 23
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_MP", 1, 0, 0, 1},      // 24
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_MP", 1, 1, 0, 1},      // 25
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_Uni", 0, 1, 0, 0},     // 26
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_Uni", 1, 0, 0, 1},     // 27
    {"EnaOpWLAN", "OpWLAN_Mode_ErPOnly", "OpWLAN_ErpRet_Uni", 1, 1, 0, 1},     // 28
};

// Returns the Wake-on-LAN column for "OpWLAN_ErpRet" and the wake-up column for "ChkWakeUpDevice",
// taken from the first row that matches all five keys. `macKnown` must be exactly 0 or 1, as it is
// compared with the column and not tested for truth.
DWORD Wlan_Lookup(const BYTE* settings, const char* name, DWORD macKnown) {
  if (!settings || !name) return 0;
  const bool wakeOnLan = std::strcmp(name, "OpWLAN_ErpRet") == 0;
  if (!wakeOnLan && std::strcmp(name, "ChkWakeUpDevice") != 0) return 0;
  // The SHORT cast keeps the sign: a stored 0xFFFF becomes -1 and matches no row, as does 2.
  const LONG setting = static_cast<SHORT>(Pdm_Get(settings, dset::kChkWakeUpDevice));
  const DeviceOptionRecord* table = g_DeviceOptionTable;
  // Row order matters. On, ErP only, MP, setting 1 and a known MAC fit rows 13 and 25; row 13
  // answers 1 for Wake-on-LAN, while row 25 would answer 0.
  for (const WlanWakeRule& rule : kWlanWakeRules) {
    if (rule.wakeUpSetting != setting || static_cast<DWORD>(rule.macKnown) != macKnown) continue;
    if (!Opt_IsOptionSelected(settings, table, "OpWLAN", rule.wlan) ||
        !Opt_IsOptionSelected(settings, table, "OpWLAN_Mode", rule.mode) ||
        !Opt_IsOptionSelected(settings, table, "OpWLAN_ErpRet", rule.erpRet))
      continue;
    return wakeOnLan ? rule.sendWakeOnLan : rule.callWakeUp;
  }
  // A combination the table does not list, such as wireless off with ErP only, sends nothing.
  return 0;
}

// Rewrites a tagged address into the form `tag` asks for, without the tag itself; a `tag` that is
// neither of the two, or null, copies the value as it stands. Returns 1 only if at least one
// character was written, so an untagged value asked for as "<BDC>" gives 0 and an empty string.
DWORD Mac_Convert(const char* value, size_t length, char* out, DWORD capacity, const char* tag) {
  if (!out || capacity == 0) return 0;
  // Clears first, so each later failure leaves an empty string and Output finds its terminator in
  // place.
  std::memset(out, 0, capacity);
  if (!value || length == 0) return 0;
  Output o{out, capacity};
  const bool bdc = HasTag(value, length, kMacTagBdc);
  const bool ui = HasTag(value, length, kMacTagUi);
  const char* body = value + kTagLength;
  // Clamped because the subtraction is unsigned and would become huge for a value shorter than a
  // tag.
  const size_t bodyLength = length >= kTagLength ? length - kTagLength : 0;
  if (tag && std::strcmp(tag, kMacTagBdc) == 0) {
    if (bdc) {
      o.Put(body, bodyLength);
    } else if (ui) {
      char digits[kMacDigits];
      size_t n = 0;
      // Separators of any kind are skipped and letter case is kept: "00-80-A1-b2-C3-D4" gives
      // "0080A1b2C3D4". Digits after the twelfth are ignored.
      for (size_t i = 0; i < bodyLength && n < kMacDigits; ++i)
        if (IsHexDigit(body[i])) digits[n++] = body[i];
      // All or nothing: ten digits give no address instead of a partial one.
      if (n == kMacDigits) o.Put(digits, n);
    }
  } else if (tag && std::strcmp(tag, kMacTagUi) == 0) {
    if (bdc) {
      for (size_t i = 0; i < bodyLength; ++i) {
        // The dash goes before each later pair, so "0080A1" becomes "00-80-A1". With capacity 7
        // the loop stops filling at "00-80-".
        if (i > 0 && i % 2 == 0) o.Put('-');
        o.Put(body[i]);
      }
      // A pair cut off by the capacity leaves no '-' at the end.
      if (o.used > 0 && out[o.used - 1] == '-') out[--o.used] = 0;
    } else if (ui) {
      o.Put(body, bodyLength);
    }
  } else {
    o.Put(value, length);
  }
  return o.used > 0 ? 1 : 0;
}

// A value that does not decipher has length 0, for which Mac_Convert clears `out` and returns 0.
DWORD Mac_FromStored(HANDLE printer, const BYTE* stored, DWORD size, char* out, DWORD capacity, const char* tag) {
  if (!out || capacity == 0) return 0;
  BYTE plain[kMacPlainCapacity + 2] = {};
  const size_t length = Decipher(printer, stored, size, plain, kMacPlainCapacity);
  const DWORD result = Mac_Convert(reinterpret_cast<const char*>(plain), length, out, capacity, tag);
  // The plain text is wiped after the conversion has used it and before the stack frame is given
  // up.
  device::SecureWipe(plain, sizeof plain);
  return result;
}

DWORD Mac_ReadStored(HANDLE printer, char* out, DWORD capacity, const char* tag) {
  if (!out || capacity == 0) return 0;
  BYTE stored[kMacStoredBytes] = {};
  const DWORD size = ReadStored(printer, Prn_ReadMacAddress, stored, sizeof stored);
  return Mac_FromStored(printer, stored, size, out, capacity, tag);
}

// Never reports failure: a missing, empty, oversized or undecipherable value yields "public".
// Either text is cut to capacity - 1 characters, so "s3cret-ro" with capacity 4 gives "s3c".
void Snmp_CommunityFromStored(HANDLE printer, const BYTE* stored, DWORD size, char* out, DWORD capacity) {
  if (!out || capacity == 0) return;
  std::memset(out, 0, capacity);
  BYTE plain[kCommunityPlainCapacity + 2] = {};
  const size_t length = Decipher(printer, stored, size, plain, kCommunityPlainCapacity);
  Output o{out, capacity};
  if (length) o.Put(reinterpret_cast<const char*>(plain), length);
  else o.Put("public", 6);
  device::SecureWipe(plain, sizeof plain);
}

void Snmp_ReadCommunity(HANDLE printer, char* out, DWORD capacity) {
  BYTE stored[kCommunityStoredBytes] = {};
  const DWORD size = ReadStored(printer, Prn_ReadCommunityData, stored, sizeof stored);
  Snmp_CommunityFromStored(printer, stored, size, out, capacity);
  device::SecureWipe(stored, sizeof stored);
}

// Worked across the wrap: last 0xFFFFFF00 and now 2744 are 256 + 2744 = 3000 ms apart, which is
// due; now 2743 is not. A stamp ahead of the clock, 5000 against 4000, gives a huge difference and
// is due.
DWORD Wake_IsDue(DWORD now, DWORD last) {
  // Unsigned 32-bit subtraction counts across the wrap of the clock; equal stamps are 0 apart.
  return now - last >= kWakeIntervalMs ? 1 : 0;
}

// Does the sending for Bidi_WakeOnCall, without an interval check of its own. Each gate returns
// before anything is sent; kWakeDone does not mean that a packet or call went out, since the rules
// may select neither.
LONG Wake_WakeDevice(HANDLE printer, const BYTE* settings) {
  const HMODULE self = Mod_GetInstance();
  WCHAR name[260] = {};
  if (!Prn_GetPrinterName(printer, name, 260)) return kWakeNotPossible;
  DWORD usb = 0;
  char address[kAddressChars] = {};
  // Besides testing reachability this fills `usb` and `address`; the address is the one both sends
  // below use.
  if (Dev_PreCheck(1, self, name, settings, &usb, address, kAddressChars) != kPreCheckReachable)
    return kWakeNotPossible;
  // A USB queue counts as done, not as a failure, and gets neither send.
  if (usb) return kWakeDone;
  auto isEnableBdcLib = win::GetProc<DWORD(WINAPI*)()>(self, "DDProc_IsEnableBdcLib");
  if (!isEnableBdcLib || !isEnableBdcLib()) return kWakeNotPossible;
  if (!Tsra_IsVersion5(Tsra_GetApiVersion(g_ModelInfo, settings, g_DeviceOptionTable))) return kWakeNotPossible;

  char mac[kMacBufferBytes] = {};
  // Reduced to 0 or 1 because Wlan_Lookup compares it exactly.
  const DWORD macKnown = Mac_ReadStored(printer, mac, sizeof mac, kMacTagBdc) && mac[0] ? 1 : 0;
  // Both must agree: rule 13 matches and the model's value is 3. Any other model value leaves the
  // packet out, though the wake-up below may still be made.
  if (Wlan_Lookup(settings, "OpWLAN_ErpRet", macKnown) == 1 && ModelWakeOnCall() == 3) {
    char community[kCommunityBufferBytes] = {};
    Snmp_ReadCommunity(printer, community, sizeof community);
    Dev_GatedSendWakeOnLan(self, address, community, mac);
    device::SecureWipe(community, sizeof community);
  }
  // Decided separately from the packet, so one call can send both, the packet first. Here any
  // nonzero model value is enough.
  if (Wlan_Lookup(settings, "ChkWakeUpDevice", macKnown) == 1 && ModelWakeOnCall() != 0)
    Tsra_CallWakeUpDevice(address);
  return kWakeDone;
}

extern "C" VLDR_EXPORT LONG WINAPI Bidi_WakeOnCall(HANDLE printer, const WCHAR* printerName, const BYTE* settings) {
  // Without a name there is no stamp to read or write, so nothing is sent.
  if (!printerName) return kWakeDone;
  const DWORD now = timeGetTime();
  // Read before the stamp is rewritten below; the other order would make the difference 0 and no
  // call would be due.
  const DWORD last = Prn_ReadWakeOnCall(printerName);
  const DWORD due = Wake_IsDue(now, last);
  // The stamp is rewritten by every call, so a caller that calls more often than the interval
  // does not wake the device again until it pauses.
  Prn_WriteWakeOnCall(printerName, now);
  // A suppressed call also reports kWakeDone. The stamp is already written here, so after a failed
  // wake a retry within the interval does nothing: calls at 100000, 102000 and 104000 let only the
  // first through, if that one was due.
  if (!Mod_GetInstance() || !due) return kWakeDone;
  return Wake_WakeDevice(printer, settings);
}
