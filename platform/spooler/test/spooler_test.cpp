// Queues, handles, queue information and printer data, with the results the callers rely on.
#include "spooler_fixture.h"

#include <plat/registry.h>
#include <win/registry.h>
#include <win/text.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using spool_test::Spooler;

std::u16string Text(LPCWSTR p) { return p ? std::u16string(p) : u"<null>"; }

TEST_F(Spooler, QueueInformationAtEveryLevel) {
  ClosePrinter(Add(u"TX-63"));
  HANDLE h = Open(u"tx-63");  // names ignore case; the stored name comes back
  auto l1 = Info(h, 1);
  auto* p1 = reinterpret_cast<PRINTER_INFO_1W*>(l1.data());
  EXPECT_EQ(Text(p1->pName), u"TX-63");
  EXPECT_EQ(Text(p1->pDescription), u"TX-63,TX-63Series,");
  auto l2 = Info(h, 2);
  auto* p2 = reinterpret_cast<PRINTER_INFO_2W*>(l2.data());
  EXPECT_EQ(p2->pServerName, nullptr);
  EXPECT_EQ(Text(p2->pPrinterName), u"TX-63");
  EXPECT_EQ(Text(p2->pDriverName), u"TX-63Series");
  EXPECT_EQ(Text(p2->pPortName), u"IP_192.0.2.10");
  EXPECT_EQ(p2->Attributes & PRINTER_ATTRIBUTE_LOCAL, PRINTER_ATTRIBUTE_LOCAL);
  EXPECT_EQ(p2->Status, 0u);
  // Strings lie inside the caller's buffer, after the record.
  auto* base = reinterpret_cast<const char16_t*>(l2.data());
  EXPECT_GE(p2->pPortName, base + sizeof(PRINTER_INFO_2W) / 2);
  EXPECT_LT(p2->pPortName, base + l2.size() / 2);
  auto l4 = Info(h, 4);
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_4W*>(l4.data())->pServerName, nullptr);
  auto l5 = Info(h, 5);
  EXPECT_EQ(Text(reinterpret_cast<PRINTER_INFO_5W*>(l5.data())->pPortName), u"IP_192.0.2.10");
  DWORD needed = 0;
  EXPECT_FALSE(GetPrinterW(h, 3, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  EXPECT_TRUE(ClosePrinter(h));
}

TEST_F(Spooler, ConnectionQueueNamesItsServer) {
  ClosePrinter(Add(u"\\\\printhost\\TX-63"));
  HANDLE h = Open(u"\\\\PRINTHOST\\tx-63");
  auto l2 = Info(h, 2);
  auto* p2 = reinterpret_cast<PRINTER_INFO_2W*>(l2.data());
  EXPECT_EQ(Text(p2->pServerName), u"\\\\printhost");
  EXPECT_EQ(Text(p2->pPrinterName), u"\\\\printhost\\TX-63");
  EXPECT_EQ(p2->Attributes & (PRINTER_ATTRIBUTE_NETWORK | PRINTER_ATTRIBUTE_LOCAL), PRINTER_ATTRIBUTE_NETWORK);
  auto l4 = Info(h, 4);
  EXPECT_EQ(Text(reinterpret_cast<PRINTER_INFO_4W*>(l4.data())->pServerName), u"\\\\printhost");
  ClosePrinter(h);
  EXPECT_FALSE(OpenPrinterW(u"TX-63", &h, nullptr));  // the local name is another queue
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
}

TEST_F(Spooler, AddingQueuesChecksWhatItIsGiven) {
  ClosePrinter(Add(u"TX-63"));
  const std::u16string tooLong(221, u'q');
  struct Case {
    const char16_t* name;
    const char16_t* driver;
    const char16_t* port;
    DWORD level;
    DWORD error;
  } cases[] = {
      {u"TX-63", u"D", u"P", 2, ERROR_PRINTER_ALREADY_EXISTS},
      {u"tx-63", u"D", u"P", 2, ERROR_PRINTER_ALREADY_EXISTS},
      {u"", u"D", u"P", 2, ERROR_INVALID_PRINTER_NAME},
      {nullptr, u"D", u"P", 2, ERROR_INVALID_PRINTER_NAME},
      {u"a\\b", u"D", u"P", 2, ERROR_INVALID_PRINTER_NAME},
      {u"a,XcvPort b", u"D", u"P", 2, ERROR_INVALID_PRINTER_NAME},
      {u"\\\\server", u"D", u"P", 2, ERROR_INVALID_PRINTER_NAME},
      {u"\\\\server\\q\\x", u"D", u"P", 2, ERROR_INVALID_PRINTER_NAME},
      {u"tab\tname", u"D", u"P", 2, ERROR_INVALID_PRINTER_NAME},
      {tooLong.c_str(), u"D", u"P", 2, ERROR_INVALID_PRINTER_NAME},
      {u"NoDriver", u"", u"P", 2, ERROR_UNKNOWN_PRINTER_DRIVER},
      {u"NoPort", u"D", nullptr, 2, ERROR_UNKNOWN_PORT},
      {u"Level1", u"D", u"P", 1, ERROR_INVALID_LEVEL},
  };
  for (const auto& c : cases) {
    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<LPWSTR>(c.name);
    info.pDriverName = const_cast<LPWSTR>(c.driver);
    info.pPortName = const_cast<LPWSTR>(c.port);
    SetLastError(0);
    EXPECT_EQ(AddPrinterW(nullptr, c.level, reinterpret_cast<LPBYTE>(&info)), nullptr);
    EXPECT_EQ(GetLastError(), c.error) << (c.name ? win::Utf16ToUtf8(c.name) : "<null>");
  }
  HANDLE h = nullptr;
  EXPECT_FALSE(OpenPrinterW(u"NoDriver", &h, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
}

TEST_F(Spooler, ClosedForgedAndForeignHandlesAreRefused) {
  HANDLE closed = Add(u"TX-63");
  ASSERT_TRUE(ClosePrinter(closed));
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr), ERROR_SUCCESS);
  for (HANDLE bad : {closed, reinterpret_cast<HANDLE>(0x7FF0), static_cast<HANDLE>(key),
                     static_cast<HANDLE>(nullptr)}) {
    DWORD needed = 0, returned = 0, type = 0;
    BYTE buf[64];
    SetLastError(0);
    EXPECT_FALSE(GetPrinterW(bad, 2, buf, sizeof buf, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(GetPrinterDriverW(bad, nullptr, 1, buf, sizeof buf, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(EnumFormsW(bad, 1, buf, sizeof buf, &needed, &returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetPrinterDataW(bad, u"IPAddress", &type, buf, sizeof buf, &needed),
              static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(SetPrinterDataW(bad, u"IPAddress", REG_BINARY, buf, 4), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(DeletePrinter(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(ClosePrinter(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
  RegCloseKey(key);
}

TEST_F(Spooler, DriverNameFirstReportsItsSize) {
  HANDLE h = Add(u"TX-63");
  DWORD needed = 0;
  SetLastError(0);
  EXPECT_FALSE(GetPrinterDriverW(h, nullptr, 1, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(needed, sizeof(DRIVER_INFO_1W) + sizeof(u"TX-63Series"));
  std::vector<BYTE> buf(needed);
  ASSERT_TRUE(GetPrinterDriverW(h, nullptr, 1, buf.data(), needed, &needed));
  EXPECT_EQ(Text(reinterpret_cast<DRIVER_INFO_1W*>(buf.data())->pName), u"TX-63Series");
  char16_t x86[] = u"Windows NT x86";
  EXPECT_TRUE(GetPrinterDriverW(h, x86, 1, buf.data(), needed, &needed));
  char16_t x64[] = u"Windows x64";
  EXPECT_FALSE(GetPrinterDriverW(h, x64, 1, buf.data(), needed, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ENVIRONMENT));
  EXPECT_FALSE(GetPrinterDriverW(h, nullptr, 2, buf.data(), needed, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  ClosePrinter(h);
}

TEST_F(Spooler, PrinterDataResults) {
  HANDLE h = Add(u"TX-63");
  const char16_t ip[] = u"192.0.2.10";
  const DWORD wake = 123456;
  std::vector<BYTE> devmode(8088, 0x5A);
  std::vector<BYTE> fixed452(452, 1), fixed453(453, 1);
  ASSERT_EQ(SetPrinterDataW(h, u"IPAddress", REG_SZ, reinterpret_cast<const BYTE*>(ip), sizeof ip), ERROR_SUCCESS);
  ASSERT_EQ(SetPrinterDataW(h, u"WakeOnCall", REG_DWORD, reinterpret_cast<const BYTE*>(&wake), 4), ERROR_SUCCESS);
  ASSERT_EQ(SetPrinterDataW(h, u"DefaultOEMDEV", REG_BINARY, devmode.data(), 8088), ERROR_SUCCESS);
  ASSERT_EQ(SetPrinterDataW(h, u"DD-FixSetting", REG_BINARY, fixed453.data(), 453), ERROR_SUCCESS);
  struct Case {
    const char16_t* name;
    DWORD size;
    bool buffer;
    DWORD rc;
    DWORD needed;
    DWORD type;
  } cases[] = {
      {u"IPAddress", 0, false, ERROR_MORE_DATA, sizeof ip, REG_SZ},  // size query
      {u"IPAddress", 4, true, ERROR_MORE_DATA, sizeof ip, REG_SZ},
      {u"ipaddress", sizeof ip, true, ERROR_SUCCESS, sizeof ip, REG_SZ},
      {u"WakeOnCall", 4, true, ERROR_SUCCESS, 4, REG_DWORD},
      {u"DefaultOEMDEV", 8088, true, ERROR_SUCCESS, 8088, REG_BINARY},
      {u"DD-FixSetting", 452, true, ERROR_MORE_DATA, 453, REG_BINARY},  // larger than the record
      {u"Missing", 64, true, ERROR_FILE_NOT_FOUND, 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<BYTE> out(9000, 0xEE);
    DWORD needed = 0, type = 0;
    EXPECT_EQ(GetPrinterDataW(h, c.name, &type, c.buffer ? out.data() : nullptr, c.size, &needed), c.rc)
        << win::Utf16ToUtf8(c.name);
    EXPECT_EQ(needed, c.needed) << win::Utf16ToUtf8(c.name);
    if (c.rc != ERROR_FILE_NOT_FOUND) {
      EXPECT_EQ(type, c.type);
    }
  }
  std::vector<BYTE> out(8088);
  DWORD needed = 0;
  ASSERT_EQ(GetPrinterDataW(h, u"DefaultOEMDEV", nullptr, out.data(), 8088, &needed), ERROR_SUCCESS);
  EXPECT_EQ(out, devmode);
  EXPECT_EQ(DeletePrinterDataW(h, u"WakeOnCall"), ERROR_SUCCESS);
  EXPECT_EQ(DeletePrinterDataW(h, u"WakeOnCall"), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetPrinterDataW(h, nullptr, nullptr, out.data(), 8088, &needed), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetPrinterDataW(h, u"IPAddress", nullptr, out.data(), 8088, nullptr), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  ClosePrinter(h);
}

TEST_F(Spooler, ChangingNeedsTheAdministerRight) {
  ClosePrinter(Add(u"TX-63"));
  HANDLE user = Open(u"TX-63");
  const DWORD v = 1;
  EXPECT_EQ(SetPrinterDataW(user, u"WakeOnCall", REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4),
            static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(DeletePrinterDataW(user, u"WakeOnCall"), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(DeletePrinter(user));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ClosePrinter(user);
  HANDLE admin = Open(u"TX-63", PRINTER_ALL_ACCESS);
  EXPECT_EQ(SetPrinterDataW(admin, u"WakeOnCall", REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4), ERROR_SUCCESS);
  ClosePrinter(admin);
}

TEST_F(Spooler, DeletedQueueTakesItsDataAlong) {
  HANDLE h = Add(u"TX-63");
  const DWORD v = 7;
  SetPrinterDataW(h, u"WakeOnCall", REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
  HANDLE reader = Open(u"TX-63");
  ASSERT_TRUE(DeletePrinter(h));
  DWORD needed = 0;
  BYTE buf[8];
  EXPECT_EQ(GetPrinterDataW(reader, u"WakeOnCall", nullptr, buf, 8, &needed),
            static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  EXPECT_FALSE(GetPrinterW(reader, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  EXPECT_TRUE(ClosePrinter(reader));
  EXPECT_TRUE(ClosePrinter(h));
  HANDLE again = Add(u"TX-63");
  EXPECT_EQ(GetPrinterDataW(again, u"WakeOnCall", nullptr, buf, 8, &needed),
            static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  ClosePrinter(again);
}

// With no queue at all the list is empty, not a short buffer, for every level.
TEST_F(Spooler, NoQueueIsAnEmptyList) {
  for (DWORD level : {1u, 2u, 4u, 5u}) {
    DWORD needed = 7, returned = 9;
    EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, level, nullptr, 0, &needed,
                              &returned))
        << level << ": error " << GetLastError();
    EXPECT_EQ(needed, 0u);
    EXPECT_EQ(returned, 0u);
  }
  DWORD needed = 0, returned = 0;
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 3, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
}

// An empty value is read back whole: its size query is already the answer.
TEST_F(Spooler, EmptyPrinterDataReadsBack) {
  HANDLE h = Add(u"TX-63");
  ASSERT_EQ(SetPrinterDataW(h, u"Nothing", REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  DWORD type = 0, needed = 9;
  EXPECT_EQ(GetPrinterDataW(h, u"Nothing", &type, nullptr, 0, &needed), ERROR_SUCCESS);
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(type, REG_BINARY);
  BYTE buffer[4];
  EXPECT_EQ(GetPrinterDataW(h, u"Nothing", &type, buffer, sizeof buffer, &needed), ERROR_SUCCESS);
  EXPECT_EQ(needed, 0u);
  ClosePrinter(h);
}

TEST_F(Spooler, EnumeratingQueuesAndTheirData) {
  ClosePrinter(Add(u"TX-63"));
  ClosePrinter(Add(u"TX-41", u"TX-41Series", u"USB001"));
  ClosePrinter(Add(u"\\\\printhost\\Shared"));
  struct Case {
    DWORD flags;
    std::vector<std::u16string> names;
  } cases[] = {
      {PRINTER_ENUM_LOCAL, {u"TX-41", u"TX-63"}},
      {PRINTER_ENUM_CONNECTIONS, {u"\\\\printhost\\Shared"}},
      {PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, {u"TX-41", u"TX-63", u"\\\\printhost\\Shared"}},
  };
  for (const auto& c : cases) {
    DWORD needed = 0, returned = 9;
    EXPECT_FALSE(EnumPrintersW(c.flags, nullptr, 4, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(returned, 0u);
    std::vector<BYTE> buf(needed);
    ASSERT_TRUE(EnumPrintersW(c.flags, nullptr, 4, buf.data(), needed, &needed, &returned));
    std::vector<std::u16string> got;
    auto* info = reinterpret_cast<PRINTER_INFO_4W*>(buf.data());
    for (DWORD i = 0; i < returned; ++i) got.emplace_back(info[i].pPrinterName);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.names);
  }
  HANDLE h = Open(u"TX-63", PRINTER_ALL_ACCESS);
  const DWORD v = 3;
  SetPrinterDataW(h, u"WakeOnCall", REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
  SetPrinterDataW(h, u"IPAddress", REG_SZ, reinterpret_cast<const BYTE*>(u"192.0.2.10"), 22);
  DWORD nameNeeded = 0, dataNeeded = 0, type = 0;
  EXPECT_EQ(EnumPrinterDataW(h, 0, nullptr, 0, &nameNeeded, &type, nullptr, 0, &dataNeeded),
            static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(nameNeeded, sizeof(u"WakeOnCall"));
  EXPECT_EQ(dataNeeded, 4u);
  char16_t name[32];
  BYTE data[32];
  ASSERT_EQ(EnumPrinterDataW(h, 1, name, sizeof name, &nameNeeded, &type, data, sizeof data, &dataNeeded),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"IPAddress");
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(EnumPrinterDataW(h, 2, name, sizeof name, &nameNeeded, &type, data, sizeof data, &dataNeeded),
            static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
  ClosePrinter(h);
}

TEST_F(Spooler, CorruptMachineHiveIsAnErrorNotAnEmptySpooler) {
  std::filesystem::create_directories(root_.Path() + "/registry");
  std::ofstream(plat::MachineHivePath(), std::ios::binary) << std::string(4096, '\x7F');
  HANDLE h = nullptr;
  EXPECT_FALSE(OpenPrinterW(u"TX-63", &h, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BADDB));
  DWORD needed = 0, returned = 0;
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BADDB));
}

}  // namespace
