// Forms of the print server: the built-in forms first, then the added ones, with their checks.
#include "spooler_fixture.h"

#include <win/registry.h>
#include <win/text.h>

namespace {

using spool_test::Spooler;

std::vector<FORM_INFO_1W> Forms(HANDLE h, std::vector<BYTE>* storage) {
  DWORD needed = 0, returned = 0;
  SetLastError(0);
  EXPECT_FALSE(EnumFormsW(h, 1, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  storage->assign(needed, 0);
  EXPECT_TRUE(EnumFormsW(h, 1, storage->data(), needed, &needed, &returned));
  auto* f = reinterpret_cast<FORM_INFO_1W*>(storage->data());
  return std::vector<FORM_INFO_1W>(f, f + returned);
}

FORM_INFO_1W MakeForm(const char16_t* name, LONG cx, LONG cy) {
  return FORM_INFO_1W{FORM_USER, const_cast<LPWSTR>(name), SIZEL{cx, cy}, RECTL{0, 0, cx, cy}};
}

TEST_F(Spooler, BuiltinFormsComeFirstInPaperOrder) {
  HANDLE h = Add(u"TX-63");
  std::vector<BYTE> storage;
  auto forms = Forms(h, &storage);
  ASSERT_GE(forms.size(), 49u);
  EXPECT_EQ(std::u16string(forms[0].pName), u"Letter");
  EXPECT_EQ(forms[0].Flags, FORM_BUILTIN);
  EXPECT_EQ(std::u16string(forms[8].pName), u"A4");
  EXPECT_EQ(forms[8].Size.cx, 210000);
  EXPECT_EQ(forms[8].Size.cy, 297000);
  EXPECT_EQ(forms[8].ImageableArea.right, 210000);
  ClosePrinter(h);
}

TEST_F(Spooler, AddedFormsFollowInTheOrderAdded) {
  HANDLE h = Add(u"TX-63");
  std::vector<BYTE> storage;
  const size_t builtins = Forms(h, &storage).size();
  for (auto form : {MakeForm(u"Poster 330x1200", 330000, 1200000), MakeForm(u"Card 100", 100000, 100000)})
    ASSERT_TRUE(AddFormW(h, 1, reinterpret_cast<LPBYTE>(&form))) << GetLastError();
  auto forms = Forms(h, &storage);
  ASSERT_EQ(forms.size(), builtins + 2);
  EXPECT_EQ(std::u16string(forms[builtins].pName), u"Poster 330x1200");
  EXPECT_EQ(forms[builtins].Flags, FORM_USER);
  EXPECT_EQ(forms[builtins].Size.cy, 1200000);
  EXPECT_EQ(std::u16string(forms[builtins + 1].pName), u"Card 100");
  // The server's forms are seen through any handle, also the server's own.
  HANDLE server = nullptr;
  ASSERT_TRUE(OpenPrinterW(nullptr, &server, nullptr));
  EXPECT_EQ(Forms(server, &storage).size(), builtins + 2);
  ClosePrinter(server);
  ClosePrinter(h);
}

TEST_F(Spooler, FormChecks) {
  HANDLE h = Add(u"TX-63");
  const std::u16string longName(64, u'f');
  FORM_INFO_1W inverted = MakeForm(u"Inverted", 1000, 1000);
  inverted.ImageableArea = RECTL{500, 0, 100, 1000};
  FORM_INFO_1W outside = MakeForm(u"Outside", 1000, 1000);
  outside.ImageableArea.right = 2000;
  struct Case {
    FORM_INFO_1W form;
    DWORD error;
  } cases[] = {
      {MakeForm(u"a4", 210000, 297000), ERROR_FILE_EXISTS},
      {MakeForm(u"", 1000, 1000), ERROR_INVALID_PARAMETER},
      {MakeForm(longName.c_str(), 1000, 1000), ERROR_INVALID_PARAMETER},
      {MakeForm(u"Zero", 0, 1000), ERROR_INVALID_PARAMETER},
      {inverted, ERROR_INVALID_PARAMETER},
      {outside, ERROR_INVALID_PARAMETER},
  };
  for (auto& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(AddFormW(h, 1, reinterpret_cast<LPBYTE>(&c.form)));
    EXPECT_EQ(GetLastError(), c.error) << win::Utf16ToUtf8(c.form.pName);
  }
  FORM_INFO_1W ok = MakeForm(u"Mine", 1000, 1000);
  ASSERT_TRUE(AddFormW(h, 1, reinterpret_cast<LPBYTE>(&ok)));
  EXPECT_FALSE(AddFormW(h, 1, reinterpret_cast<LPBYTE>(&ok)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_FALSE(DeleteFormW(h, u"Letter"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(DeleteFormW(h, u"Nobody"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FORM_NAME));
  HANDLE user = Open(u"TX-63");
  EXPECT_FALSE(DeleteFormW(user, u"Mine"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ClosePrinter(user);
  EXPECT_TRUE(DeleteFormW(h, u"MINE"));
  ClosePrinter(h);
}

TEST_F(Spooler, StoredRecordsOfAnotherShapeAreSkipped) {
  HANDLE h = Add(u"TX-63");
  std::vector<BYTE> storage;
  const size_t builtins = Forms(h, &storage).size();
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Forms", 0, nullptr,
                            0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
  const BYTE shortRecord[20] = {};
  const BYTE longRecord[28] = {};
  const int32_t good[6] = {1000, 2000, 0, 0, 1000, 2000};
  RegSetValueExW(key, u"Short", 0, REG_BINARY, shortRecord, sizeof shortRecord);
  RegSetValueExW(key, u"Long", 0, REG_BINARY, longRecord, sizeof longRecord);
  RegSetValueExW(key, u"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(good), sizeof good);
  RegSetValueExW(key, u"Good", 0, REG_BINARY, reinterpret_cast<const BYTE*>(good), sizeof good);
  RegCloseKey(key);
  auto forms = Forms(h, &storage);
  ASSERT_EQ(forms.size(), builtins + 1);
  EXPECT_EQ(std::u16string(forms[builtins].pName), u"Good");
  EXPECT_EQ(forms[builtins].Size.cy, 2000);
  ClosePrinter(h);
}

}  // namespace
