// The option tests and environment queries.
#include "environment_queries.h"

#include "device_option_table.h"
#include "device_settings.h"
#include "fixed_settings.h"
#include "model_info.h"
#include "option_item.h"

#include <win/error.h>
#include <win/locale.h>
#include <win/registry.h>
#include <win/spooler.h>
#include <win/sync.h>
#include <win/text.h>

#include <cstring>
#include <vector>

namespace {

// Answers questions about a print job from four sources: the stored device settings, the print
// queue, the per-user registry and the user's locale. The secure-print tests are layered:
// Opt_IsSecurePrintFixed looks for the queue's fixed-settings record, then leaves the rest to
// Opt_IsSecurePrintFixedByOption, which asks Opt_IsOptionSelected. The two name readers share
// ReadLevel and supply the path parts from which Env_ReadUserPrinterDword builds its registry key.
// Nothing is kept between calls; a failed read shows in the return value or leaves a default.
constexpr size_t kNameChars = 260;

// A level of GetPrinterW or GetPrinterDriverW read with the two-call pattern.
template <typename Call>
bool ReadLevel(Call call, std::vector<BYTE>& buffer) {
  // The sizing call must fail with ERROR_INSUFFICIENT_BUFFER; success or another error counts as
  // failure. If the data grows before the second call, that call fails and so does the read.
  DWORD needed = 0;
  if (call(nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed == 0) return false;
  // The structure's string pointers point into this same buffer, so callers copy the name out
  // before the vector goes.
  buffer.assign(needed, 0);
  return call(buffer.data(), needed, &needed) != 0;
}

// Reads the leading decimal digits of a locale value, so "44" gives 44. A failed read gives 0 with
// *ok false, which tells it from a stored 0.
DWORD ReadNumber(LCTYPE type, bool* ok) {
  WCHAR text[16] = {};
  *ok = GetLocaleInfoW(GetUserDefaultLCID(), type, text, static_cast<int>(std::size(text))) > 0;
  DWORD v = 0;
  for (const WCHAR* p = text; *ok && *p >= u'0' && *p <= u'9'; ++p) v = v * 10 + static_cast<DWORD>(*p - u'0');
  return v;
}

}  // namespace

BOOL Opt_IsOptionSelected(const BYTE* settings, const DeviceOptionRecord* table, const char* option, const char* item) {
  if (!settings || !table || !option || !item) return FALSE;
  for (DWORD i = 0; table[i].name[0]; ++i) {
    if (i >= dset::kOptionSlotMax) break;  // no selection slot from the 65th option on
    if (std::strncmp(table[i].name, option, sizeof table[i].name) != 0 || !table[i].items) continue;
    // The slot holds the item's position, not its key: a stored 2 can match the third item alone,
    // and a position past the end of the list matches nothing.
    DWORD chosen = Pdm_Get(settings, Dev_OptionSlot(i));
    DWORD j = 0;
    for (const BYTE* it = table[i].items; it[option_field::kKey]; it += kDeviceOptionItemSize, ++j)
      if (j == chosen && std::strncmp(Opt_ItemKey(it), item, option_field::kKeyChars) == 0) return TRUE;
  }
  return FALSE;
}

// Model values other than 1 and 2 switch the test off, so a "TYPE3" read into FixSecurePrint gives
// FALSE here.
BOOL Opt_IsSecurePrintFixedByOption(const ModelInfo* model, const BYTE* settings, const DeviceOptionRecord* table) {
  if (!model || (model->FixSecurePrint != 1 && model->FixSecurePrint != 2)) return FALSE;
  if (Opt_IsOptionSelected(settings, table, "OpFixSecurePrint", "EnaOpFixSecurePrint")) return TRUE;
  return settings && Pdm_Get(settings, dset::kFixSecurePrint) != 0;
}

BOOL Opt_IsSecurePrintFixed(const ModelInfo* model, const BYTE* settings, const DeviceOptionRecord* table, HANDLE printer) {
  FixedSettingsRecord record;
  // A readable record adds a condition: it must also list "OutputMethod". Without a record the
  // option test decides alone.
  if (Fix_ReadFixedSettings(printer, &record))
    return Opt_IsSecurePrintFixedByOption(model, settings, table) && Fix_HasFixedSetting(&record, "OutputMethod");
  return Opt_IsSecurePrintFixedByOption(model, settings, table);
}

bool Prn_GetPrinterName(HANDLE printer, WCHAR* buffer, DWORD capacity) {
  if (!buffer || capacity == 0) return false;
  // On failure the earlier characters stay as they were; this terminator just keeps the buffer
  // bounded. Prn_GetDriverName clears its whole buffer instead.
  buffer[capacity - 1] = 0;
  std::vector<BYTE> info;
  if (!ReadLevel([&](LPBYTE b, DWORD n, LPDWORD needed) { return GetPrinterW(printer, 1, b, n, needed); }, info))
    return false;
  const auto* p = reinterpret_cast<const PRINTER_INFO_1W*>(info.data());
  if (!p->pName) return false;
  win::StrCopy(buffer, capacity, p->pName);
  return true;
}

bool Prn_GetDriverName(HANDLE printer, WCHAR* buffer, DWORD capacity) {
  if (!buffer || capacity == 0) return false;
  std::memset(buffer, 0, capacity * sizeof(WCHAR));
  std::vector<BYTE> info;
  if (!ReadLevel([&](LPBYTE b, DWORD n, LPDWORD needed) { return GetPrinterDriverW(printer, nullptr, 1, b, n, needed); },
                 info))
    return false;
  const auto* d = reinterpret_cast<const DRIVER_INFO_1W*>(info.data());
  if (!d->pName) return false;
  win::StrCopy(buffer, capacity, d->pName);
  return true;
}

BOOL Env_ReadExcelJobCtrl(const ModelInfo* model, HANDLE printer, DWORD* value, const WCHAR* vendorName) {
  if (!value) return FALSE;
  *value = model ? model->ExcelJobCtrl : 1;
  return Env_ReadUserPrinterDword(printer, vendorName, u"ExcelJobCtrl", value);
}

BOOL Env_ReadUserPrinterDword(HANDLE printer, const WCHAR* vendorName, const WCHAR* valueName, DWORD* value) {
  WCHAR printerName[kNameChars + 1] = {};
  WCHAR driverName[kNameChars + 1] = {};
  if (!value || !vendorName || !Prn_GetPrinterName(printer, printerName, kNameChars) ||
      !Prn_GetDriverName(printer, driverName, kNameChars))
    return FALSE;
  // A remote queue's name starts with its server: "\\srv\Office" becomes "srv\Office", whose
  // remaining backslash makes the key one level deeper.
  const WCHAR* bare = printerName;
  while (*bare == u'\\') ++bare;
  std::u16string path = win::FormatString(u"Software\\%s\\%s\\%s", vendorName, driverName, bare);
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
  // Reading into a local keeps the caller's default until status, type and size have all been
  // checked. A value longer than 4 bytes fails the query.
  DWORD type = 0, stored = 0, size = sizeof stored;
  LSTATUS status = RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<LPBYTE>(&stored), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof stored) return FALSE;
  *value = stored;
  return TRUE;
}

// The read's result can be ignored because the default is already in place: no model and no
// registry value give 1.
DWORD Env_IsExcelJobCtrl(const ModelInfo* model, HANDLE printer, const WCHAR* vendorName) {
  DWORD value = 0;
  Env_ReadExcelJobCtrl(model, printer, &value, vendorName);
  return value;
}

int Env_GetOsVersionClass() {
  OSVERSIONINFOW v{};
  v.dwOSVersionInfoSize = sizeof v;
  if (!GetVersionExW(&v)) return -1;
  if (v.dwMajorVersion == 4) return v.dwPlatformId == VER_PLATFORM_WIN32_NT ? 0 : -1;
  if (v.dwMajorVersion < 4) return -1;
  // Minor versions 0, 1 and 2 become classes 1, 2 and 3; version 6.1 passes this line and gives 4.
  if (v.dwMajorVersion == 5 && v.dwMinorVersion <= 2) return static_cast<int>(v.dwMinorVersion) + 1;
  return 4;
}

DWORD Env_GetUserCountryCode() {
  bool ok = false;
  DWORD code = ReadNumber(LOCALE_ICOUNTRY, &ok);
  return ok ? code : 0;
}

bool Env_IsUsMeasure() {
  bool ok = false;
  // The call has to stand left of && so that ok is set before it is tested.
  return ReadNumber(LOCALE_IMEASURE, &ok) == 1 && ok;
}
