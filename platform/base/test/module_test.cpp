// Modules: absolute paths only, file names, proc lookup.
#include <win/error.h>
#include <win/module.h>
#include <win/text.h>

#include <gtest/gtest.h>

namespace {

TEST(Modules, BareNamesAreNeverSearchedFor) {
  SetLastError(0);
  EXPECT_EQ(LoadLibraryW(u"libc.so.6"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(LoadLibraryW(u"/nonexistent/VLDRMODS.DLL"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(Modules, FileNameOfProgramAndShortBuffer) {
  char16_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(path[0], u'/');
  EXPECT_NE(std::u16string(path).find(u"base_test"), std::u16string::npos);
  char16_t small[5];
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(win::StrLen(small), 4u);
}

TEST(Modules, ModuleOfAnAddressNamesItsFile) {
  HMODULE self = win::ModuleFromAddress(reinterpret_cast<const void*>(&SetLastError));
  ASSERT_NE(self, nullptr);
  char16_t path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(self, path, MAX_PATH), 0u);
  EXPECT_NE(std::u16string(path).find(u"libvldr-base.so"), std::u16string::npos);
  EXPECT_NE(GetProcAddress(self, "GetLastError"), nullptr);
  EXPECT_EQ(GetProcAddress(self, "NoSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
}

}  // namespace
