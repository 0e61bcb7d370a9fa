// Modules: absolute paths or the system folder only, file names, proc lookup.
#include <win/error.h>
#include <win/module.h>
#include <win/sync.h>
#include <win/text.h>
#include <plat/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// These tests drive module loading, the system folder query, module file names, proc lookup and
// MulDiv through the Win32-style calls, and read the thread's last error right after a call that
// must fail. The load tests steer the lookup through the SYSTEM_DIR setting, held for one scope at
// a time. The system folder test also changes process-wide state, namely the current folder and an
// environment variable, and puts it back at its end.
TEST(Modules, BareNamesAreNeverSearchedFor) {
  plat::testing::ScopedSetting noSystem("SYSTEM_DIR", "");
  // Clearing the last error first means that the code checked after the load was set by the load
  // itself.
  SetLastError(0);
  EXPECT_EQ(LoadLibraryW(u"libc.so.6"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(LoadLibraryW(u"/nonexistent/VLDRMODS.DLL"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(LoadLibraryW(u"lib/libvldr-base.so"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

// A bare name resolves in the system folder and nowhere else: not in the current folder, not on
// LD_LIBRARY_PATH, even when a file of that name lies there.
TEST(Modules, BareNamesResolveInTheSystemFolderOnly) {
  // The asserts come before the folder and environment change, since a failing ASSERT leaves the
  // test at once and would skip the cleanup at the end. Everything after that point uses EXPECT.
  const char* binDir = std::getenv("VLDR_BIN_DIR");
  ASSERT_NE(binDir, nullptr);
  fs::path library = fs::path(binDir) / "libvldr-base.so";
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folders.
  fs::path scratch = fs::temp_directory_path() / ("vldr-sysdir-" + std::to_string(GetCurrentProcessId()));
  fs::remove_all(scratch);
  fs::create_directories(scratch / "system");
  fs::create_directories(scratch / "planted");
  fs::copy_file(library, scratch / "system" / "PRESENT.DLL");
  // Both files are copies of a real library, so a refused PLANTED.DLL cannot be blamed on a broken
  // file, only on where it lies.
  fs::copy_file(library, scratch / "planted" / "PLANTED.DLL");
  fs::path oldCwd = fs::current_path();
  fs::current_path(scratch / "planted");
  setenv("LD_LIBRARY_PATH", (scratch / "planted").c_str(), 1);

  {
    // The setting ends in a slash on purpose: the folder query below must return the path without
    // it.
    plat::testing::ScopedSetting system("SYSTEM_DIR", (scratch / "system").string() + "/");
    HMODULE present = LoadLibraryW(u"PRESENT.DLL");
    EXPECT_NE(present, nullptr);
    if (present) FreeLibrary(present);
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(u"PLANTED.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

    char16_t folder[MAX_PATH];
    UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    std::u16string expected = win::Utf8ToUtf16((scratch / "system").string());
    EXPECT_EQ(n, expected.size());
    EXPECT_EQ(std::u16string(folder), expected);  // no trailing separator
    char16_t small[4] = {u'x', 0, 0, 0};
    // A buffer that is too small gets the needed size with the terminator, one more than the
    // length returned on success, and its content stays as it was.
    EXPECT_EQ(GetSystemDirectoryW(small, 4), expected.size() + 1);
    EXPECT_EQ(small[0], u'x');
  }
  {
    plat::testing::ScopedSetting none("SYSTEM_DIR", "");
    char16_t folder[MAX_PATH];
    SetLastError(0);
    EXPECT_EQ(GetSystemDirectoryW(folder, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(LoadLibraryW(u"PRESENT.DLL"), nullptr);
  }
  unsetenv("LD_LIBRARY_PATH");
  // Leave the scratch folder before it is deleted, or the process would be left with a current
  // folder that no longer exists.
  fs::current_path(oldCwd);
  fs::remove_all(scratch);
}

TEST(Arithmetic, MulDivRoundsHalfAwayFromZeroAndReportsOverflow) {
  // The product needs a 64-bit intermediate: 2000000000 squared is far beyond 32 bits, yet
  // dividing by 2000000000 gives a result that fits. Overflow and a zero divisor both report -1,
  // which is also a possible true quotient.
  struct Case { int a, b, c, expected; } cases[] = {
      {10, 3, 4, 8},          // 7.5 rounds up
      {-10, 3, 4, -8},        // -7.5 rounds away from zero
      {10, -3, -4, 8},
      {7, 1, 2, 4},
      {5, 1, 3, 2},
      {0x40000000, 4, 2, -1},  // 2^31 does not fit
      {0x40000000, -4, 2, static_cast<int>(0x80000000u)},
      {1, 1, 0, -1},
      {2000000000, 2000000000, 2000000000, 2000000000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(Modules, FileNameOfProgramAndShortBuffer) {
  char16_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(path[0], u'/');
  EXPECT_NE(std::u16string(path).find(u"base_test"), std::u16string::npos);
  char16_t small[5];
  // A cut name returns the full capacity, 5, although only 4 characters and a terminator are
  // stored, so the last error is what tells of the cut.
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
