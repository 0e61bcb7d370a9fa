// Hexadecimal helpers and the scoped test key settings.
#include "test_support.h"

#include "../cipher_keys.h"

#include <win/error.h>
#include <win/registry.h>
#include <win/spooler.h>
#include <win/text.h>

#include <gtest/gtest.h>

namespace device::testing {

// Converts between bytes and hex text, and sets up and tears down the key settings and printer
// queues that tests hold for a scope. FromHex reads two digits at a time, so "7f" gives 127; an
// odd last digit is dropped, and std::stoi throws on a pair that does not start with a hex digit.
std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::string ToHex(const uint8_t* data, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += d[data[i] >> 4];
    s += d[data[i] & 15];
  }
  return s;
}

ScopedTestKeys::ScopedTestKeys() {
  KeyFileStatus s = CipherKeys_LoadFile(win::Utf8ToUtf16(VLDR_TEST_KEYS).c_str());
  EXPECT_EQ(s.error, KeyFileError::kNone) << "line " << s.line << ": "
                                          << KeyFileErrorText(s.error);
}

ScopedTestKeys::~ScopedTestKeys() { CipherKeys_Unload(); }

// Each order entry names the source position: with kDesOrder, out[0] is record[7]. The order needs
// at least as many entries as the record has bytes.
std::vector<uint8_t> Ordered(const std::string& recordHex, const uint8_t* order) {
  std::vector<uint8_t> record = FromHex(recordHex), out(record.size());
  for (size_t i = 0; i < record.size(); ++i) out[i] = record[order[i]];
  return out;
}

std::vector<uint8_t> Counting(size_t n) {
  std::vector<uint8_t> v(n);
  // The value wraps after 255, so the 256th byte is 0.
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i + 1);
  return v;
}

TestQueue::TestQueue(const char16_t* name, const std::vector<uint8_t>& initData) {
  PRINTER_INFO_2W info{};
  info.pPrinterName = const_cast<LPWSTR>(name);
  info.pDriverName = const_cast<LPWSTR>(u"TX-63Series");
  info.pPortName = const_cast<LPWSTR>(u"IP_192.0.2.10");
  HANDLE admin = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  EXPECT_NE(admin, nullptr) << GetLastError();
  // The data is written through the creating handle before the handle for the tests is opened.
  if (!initData.empty()) {
    EXPECT_EQ(SetPrinterDataW(admin, u"InitDataBackup", REG_BINARY, initData.data(),
                              DWORD(initData.size())),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
  ClosePrinter(admin);
  EXPECT_TRUE(OpenPrinterW(name, &handle_, nullptr)) << GetLastError();
}

TestQueue::~TestQueue() {
  // The handle stays null when opening failed.
  if (handle_) ClosePrinter(handle_);
}

}  // namespace device::testing
