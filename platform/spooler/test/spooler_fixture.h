// A fresh machine hive per test and the helpers the spooler tests share.
#pragma once

#include <plat/registry_testing.h>
#include <win/error.h>
#include <win/spooler.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spool_test {

class Spooler : public ::testing::Test {
 protected:
  plat::testing::ScopedTempRoot root_;

  // Adds a queue and returns its PRINTER_ALL_ACCESS handle (closed by the caller).
  static HANDLE Add(const char16_t* name, const char16_t* driver = u"TX-63Series",
                    const char16_t* port = u"IP_192.0.2.10") {
    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<LPWSTR>(name);
    info.pDriverName = const_cast<LPWSTR>(driver);
    info.pPortName = const_cast<LPWSTR>(port);
    HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    EXPECT_NE(h, nullptr) << "AddPrinterW failed with " << GetLastError();
    return h;
  }
  static HANDLE Open(const char16_t* name, DWORD access = 0) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE h = nullptr;
    EXPECT_TRUE(OpenPrinterW(name, &h, access ? &defaults : nullptr)) << GetLastError();
    return h;
  }
  // A level of GetPrinterW read the way callers do: size query, then the read.
  static std::vector<BYTE> Info(HANDLE h, DWORD level) {
    DWORD needed = 0;
    SetLastError(0);
    EXPECT_FALSE(GetPrinterW(h, level, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::vector<BYTE> buf(needed);
    if (needed > 0) {
      DWORD again = 0;
      EXPECT_FALSE(GetPrinterW(h, level, buf.data(), needed - 1, &again));
      EXPECT_EQ(again, needed);
    }
    EXPECT_TRUE(GetPrinterW(h, level, buf.data(), needed, &needed));
    return buf;
  }
};

}  // namespace spool_test
