// Seeding a test machine for the device services' tests: texts in the machine hive (monitor
// values, device entries) and queues on a port.
#pragma once

#include <win/error.h>
#include <win/registry.h>
#include <win/spooler.h>

#include <gtest/gtest.h>

#include <string>

namespace device_test {

inline void MachineText(const std::u16string& path, const char16_t* name, const std::u16string& value) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * 2));
  RegCloseKey(k);
}

// A queue of the TX-63Series driver on `port`; its PRINTER_ALL_ACCESS handle (null on failure).
inline HANDLE AddQueue(const char16_t* name, const char16_t* port, DWORD attributes = 0) {
  PRINTER_INFO_2W info{};
  info.pPrinterName = const_cast<LPWSTR>(name);
  info.pDriverName = const_cast<LPWSTR>(u"TX-63Series");
  info.pPortName = const_cast<LPWSTR>(port);
  info.Attributes = attributes;
  return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
}

}  // namespace device_test
