// USB queues and queue state (usb_queue.h). Device sets, keys and buffers are released on every
// path by their holders.
#include "usb_queue.h"

#include "../system_module.h"

#include <win/error.h>
#include <win/registry.h>
#include <win/setupapi.h>
#include <win/spooler.h>
#include <win/text.h>

#include <vector>

namespace {

constexpr char16_t kUsbEnumerator[] = u"USBPRINT";
constexpr DWORD kMaxValueNameChars = 260;
constexpr DWORD kMaxPortBytes = 520;
constexpr DWORD kMaxPropertyBytes = 4096;

class DeviceSet {
 public:
  DeviceSet() : set_(SetupDiGetClassDevsW(nullptr, nullptr, nullptr, DIGCF_ALLCLASSES)) {}
  ~DeviceSet() {
    if (set_ != INVALID_HANDLE_VALUE) SetupDiDestroyDeviceInfoList(set_);
  }
  DeviceSet(const DeviceSet&) = delete;
  DeviceSet& operator=(const DeviceSet&) = delete;
  HDEVINFO get() const { return set_; }

 private:
  HDEVINFO set_;
};

// The device's enumerator name, the buffer grown while the call asks for more.
std::u16string Enumerator(HDEVINFO set, SP_DEVINFO_DATA* device) {
  std::vector<BYTE> buffer(64);
  for (;;) {
    DWORD required = 0;
    if (SetupDiGetDeviceRegistryPropertyW(set, device, SPDRP_ENUMERATOR_NAME, nullptr, buffer.data(),
                                          static_cast<DWORD>(buffer.size()), &required)) {
      buffer.resize(buffer.size() + 2, 0);
      return reinterpret_cast<const char16_t*>(buffer.data());
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || required <= buffer.size() || required > kMaxPropertyBytes)
      return {};
    buffer.assign(required, 0);
  }
}

// True when the hardware key holds a REG_SZ "PortName" equal to `port`.
bool NamesPort(HKEY key, const char16_t* port) {
  for (DWORD i = 0;; ++i) {
    char16_t name[kMaxValueNameChars + 1];
    DWORD nameChars = kMaxValueNameChars + 1, type = 0;
    char16_t data[kMaxPortBytes / 2 + 1] = {};
    DWORD dataBytes = kMaxPortBytes;
    const LSTATUS rc = RegEnumValueW(key, i, name, &nameChars, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataBytes);
    if (rc == ERROR_MORE_DATA) continue;
    if (rc != ERROR_SUCCESS) return false;
    if (type == REG_SZ && win::StrEqualNoCase(name, u"PortName") && win::StrEqualNoCase(data, port)) return true;
  }
}

}  // namespace

DWORD Usb_IsUsbPort(const char16_t* port) {
  const OsVersion os = Os_GetVersion();
  if (!port || !os.IsNt() || os.major < 5) return 0;
  DeviceSet set;
  if (set.get() == INVALID_HANDLE_VALUE) return 0;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD i = 0; SetupDiEnumDeviceInfo(set.get(), i, &device); ++i) {
    if (!win::StrEqualNoCase(Enumerator(set.get(), &device).c_str(), kUsbEnumerator)) continue;
    HKEY key = SetupDiOpenDevRegKey(set.get(), &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE)) continue;
    const bool match = NamesPort(key, port);
    RegCloseKey(key);
    if (match) return 1;
  }
  return 0;
}

DWORD Usb_IsUsbQueue(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterW(printer, 5, nullptr, 0, &needed);
  if (needed == 0) return 0;
  std::vector<BYTE> info(needed);
  if (!GetPrinterW(printer, 5, info.data(), needed, &needed)) return 0;
  return Usb_IsUsbPort(reinterpret_cast<const PRINTER_INFO_5W*>(info.data())->pPortName);
}

DWORD Prn_GetQueueState(HANDLE printer, DWORD* status, DWORD* attributes, DWORD* hasJobs) {
  if (!status || !attributes || !hasJobs) return 0;
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  if (needed == 0) return 0;
  std::vector<BYTE> info(needed);
  if (!GetPrinterW(printer, 2, info.data(), needed, &needed)) return 0;
  const auto* p = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
  *status = p->Status;
  *attributes = p->Attributes;
  DWORD returned = 0;
  needed = 0;
  *hasJobs = !EnumJobsW(printer, 0, 1, 1, nullptr, 0, &needed, &returned) && GetLastError() == ERROR_INSUFFICIENT_BUFFER;
  return 1;
}
