// Binding the Bdc library (all 36 entry points or none), the probe and the paths it loads from.
#include "bdc/bdc_session.h"
#include "bdc_fixture.h"
#include "sibling_path.h"

#include <win/memory.h>
#include <win/module.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using bdctest::StandInFolder;

bool AllZero(const BdcApiTable& t) {
  const auto* b = reinterpret_cast<const unsigned char*>(&t);
  for (size_t i = 0; i < sizeof t; ++i) {
    if (b[i]) return false;
  }
  return true;
}

TEST(BdcBinding, NullTableGivesTheSizeAndLoadsNothing) {
  StandInFolder folder;
  std::u16string path = folder.folder() + u"/VLDRBDCL.DLL";
  EXPECT_EQ(Bdc_LoadLibrary(nullptr, path.c_str()), 184u);
  EXPECT_EQ(folder.Count("VLDRBDCL", "load"), 0u);
}

TEST(BdcBinding, AllEntryPointsOrNone) {
  const struct {
    const char* library;
    DWORD bound;
    size_t loads;
  } cases[] = {
      {"VLDRBDCL.DLL", 1, 1},
      {"VLDRBDCL-SHORT.DLL", 0, 1},  // lacks one name: loaded once, released once
      {"VLDRBDCL-BROKEN.DLL", 0, 0},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.library);
    StandInFolder folder(c.library);
    std::u16string path = folder.folder() + u"/VLDRBDCL.DLL";
    BdcApiTable table;
    std::memset(&table, 0xAB, sizeof table);
    EXPECT_EQ(Bdc_LoadLibrary(&table, path.c_str()), c.bound);
    if (c.bound) {
      EXPECT_NE(table.module, nullptr);
      EXPECT_NE(table.sendWOL, nullptr);
      for (DWORD word : table.reserved) EXPECT_EQ(word, 0u);
    } else {
      EXPECT_TRUE(AllZero(table));
    }
    Bdc_UnloadLibrary(&table);
    EXPECT_EQ(table.module, nullptr);
    Bdc_UnloadLibrary(&table);  // released once only
    EXPECT_EQ(folder.Count("VLDRBDCL", "load"), c.loads);
    EXPECT_EQ(folder.Count("VLDRBDCL", "unload"), c.loads);
  }
}

TEST(BdcBinding, IsLoadableNeedsItsGuard) {
  StandInFolder folder;
  std::u16string path = folder.folder() + u"/VLDRBDCL.DLL";
  int guard = 0;
  EXPECT_EQ(Bdc_IsLoadable(nullptr, path.c_str()), 0u);
  EXPECT_EQ(Bdc_IsLoadable(&guard, path.c_str()), 1u);
  EXPECT_EQ(Bdc_IsLoadable(&guard, (folder.folder() + u"/ABSENT.DLL").c_str()), 0u);
  EXPECT_EQ(folder.Count("VLDRBDCL", "unload"), 1u);
}

TEST(BdcPaths, LibraryPathTakesOneSeparator) {
  const struct {
    const char16_t* folder;
    const char16_t* path;
  } cases[] = {
      {u"/opt/drv", u"/opt/drv/VLDRBDCL.DLL"},
      {u"/opt/drv/", u"/opt/drv/VLDRBDCL.DLL"},
      {u"C:\\drv\\", u"C:\\drv\\VLDRBDCL.DLL"},
      {u"", u"/VLDRBDCL.DLL"},
  };
  for (const auto& c : cases) {
    WCHAR path[MAX_PATH];
    ASSERT_TRUE(Bdc_BuildLibraryPath(path, c.folder, u"VLDRBDCL.DLL"));
    EXPECT_EQ(std::u16string(path), c.path);
  }
  std::u16string longest(MAX_PATH - 1 - 13, u'd');  // folder, "/" and the name make 259
  WCHAR path[MAX_PATH];
  EXPECT_TRUE(Bdc_BuildLibraryPath(path, longest.c_str(), u"VLDRBDCL.DLL"));
  longest.push_back(u'd');
  EXPECT_FALSE(Bdc_BuildLibraryPath(path, longest.c_str(), u"VLDRBDCL.DLL"));
  EXPECT_EQ(path[0], 0);
}

TEST(BdcPaths, ModuleFolderEndsAtTheLastSeparator) {
  const struct {
    const char16_t* module;
    DWORD capacity;
    const char16_t* folder;  // null: refused
  } cases[] = {
      {u"/opt/drv/VLDRPROC.DLL", MAX_PATH, u"/opt/drv"},
      {u"/opt/drv/libvldrproc-renamed.so", MAX_PATH, u"/opt/drv"},
      {u"C:\\drv\\VLDRPROC.DLL", MAX_PATH, u"C:\\drv"},
      {u"/VLDRPROC.DLL", MAX_PATH, u"/"},
      {u"VLDRPROC.DLL", MAX_PATH, nullptr},
      {u"/opt/drv/VLDRPROC.DLL", 9, u"/opt/drv"},
      {u"/opt/drv/VLDRPROC.DLL", 8, nullptr},  // never cut
  };
  for (const auto& c : cases) {
    WCHAR folder[MAX_PATH] = {u'x'};
    EXPECT_EQ(Mod_ModuleFolderFrom(folder, c.capacity, c.module), c.folder ? TRUE : FALSE)
        << win::Utf16ToUtf8(c.module);
    EXPECT_EQ(std::u16string(folder), c.folder ? c.folder : u"");
  }
}

// Copies the system folder without one of its libraries.
class SystemFolder {
 public:
  explicit SystemFolder(const char* without)
      : setting_("SYSTEM_DIR", folder_.path().string()) {
    for (const char* name : {"KERNEL32.DLL", "WS2_32.DLL", "WSOCK32.DLL"}) {
      if (std::strcmp(name, without) != 0) fs::copy_file(bdctest::BinDir() / "system" / name, folder_.path() / name);
    }
  }

 private:
  bdctest::TempFolder folder_;
  plat::testing::ScopedSetting setting_;
};

TEST(BdcProbe, BindsAndChecksTheSystemLibraries) {
  StandInFolder folder;
  EXPECT_EQ(Bdc_ProbeLibrary(folder.folder().c_str(), u"VLDRBDCL.DLL"), 1u);
  EXPECT_EQ(folder.Count("VLDRBDCL", "unload"), 1u) << "nothing stays bound";
  for (const char* missing : {"KERNEL32.DLL", "WS2_32.DLL", "WSOCK32.DLL"}) {
    SystemFolder system(missing);
    EXPECT_EQ(Bdc_ProbeLibrary(folder.folder().c_str(), u"VLDRBDCL.DLL"), 0u) << missing;
  }
  StandInFolder shortLibrary("VLDRBDCL-SHORT.DLL");
  EXPECT_EQ(Bdc_ProbeLibrary(shortLibrary.folder().c_str(), u"VLDRBDCL.DLL"), 0u);
}

TEST(BdcProbe, APlantedLibraryNeverLoads) {
  StandInFolder planted;  // VLDRBDCL.DLL in the current folder and on LD_LIBRARY_PATH
  StandInFolder empty("");
  const fs::path before = fs::current_path();
  const char* oldPath = std::getenv("LD_LIBRARY_PATH");
  std::string saved = oldPath ? oldPath : "";
  fs::current_path(planted.path());
  setenv("LD_LIBRARY_PATH", planted.path().c_str(), 1);
  EXPECT_EQ(Bdc_ProbeLibrary(empty.folder().c_str(), u"VLDRBDCL.DLL"), 0u);
  EXPECT_EQ(Bdc_OpenSession("127.0.0.1", nullptr, "public", empty.folder().c_str(), u"VLDRBDCL.DLL"), nullptr);
  HMODULE bare = LoadLibraryW(u"VLDRBDCL.DLL");
  EXPECT_EQ(bare, nullptr);
  if (bare) FreeLibrary(bare);
  fs::current_path(before);
  if (oldPath) setenv("LD_LIBRARY_PATH", saved.c_str(), 1); else unsetenv("LD_LIBRARY_PATH");
  EXPECT_EQ(empty.Count("VLDRBDCL", "load"), 0u);
}

}  // namespace
