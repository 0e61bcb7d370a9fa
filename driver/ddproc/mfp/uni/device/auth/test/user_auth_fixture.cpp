#include "user_auth_fixture.h"

#include <win/error.h>

namespace authtest {

void QueueFixture::AddQueue(const char16_t* name) {
  queue_ = name;
  PRINTER_INFO_2W info{};
  info.pPrinterName = const_cast<LPWSTR>(name);
  info.pDriverName = const_cast<LPWSTR>(kDriver);
  info.pPortName = const_cast<LPWSTR>(u"IP_127.0.0.1");
  printer_ = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(printer_, nullptr);
}

void QueueFixture::TearDown() {
  if (printer_) ClosePrinter(printer_);
}

std::u16string QueueFixture::KeyPath(const std::u16string& sub) const {
  std::u16string bare = queue_;
  while (!bare.empty() && bare[0] == u'\\') bare.erase(0, 1);
  std::u16string path = std::u16string(u"Software\\") + kVendor + u"\\" + kDriver + u"\\" + bare;
  return sub.empty() ? path : path + u"\\" + sub;
}

void QueueFixture::Set(HKEY root, const std::u16string& sub, const char16_t* name, DWORD type, const void* data,
                       DWORD size) const {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(root, KeyPath(sub).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(key);
}

std::string QueueFixture::Get(HKEY root, const std::u16string& sub, const char16_t* name, DWORD* type,
                              bool* found) const {
  if (found) *found = false;
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, KeyPath(sub).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  DWORD t = 0, size = 0;
  std::string bytes;
  if (RegQueryValueExW(key, name, nullptr, &t, nullptr, &size) == ERROR_SUCCESS) {
    bytes.resize(size);
    RegQueryValueExW(key, name, nullptr, &t, reinterpret_cast<BYTE*>(bytes.data()), &size);
    if (found) *found = true;
    if (type) *type = t;
  }
  RegCloseKey(key);
  return bytes;
}

bool QueueFixture::Has(const std::u16string& sub, const char16_t* name) const {
  bool found = false;
  Get(HKEY_CURRENT_USER, sub, name, nullptr, &found);
  return found;
}

}  // namespace authtest
