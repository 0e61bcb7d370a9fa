// Start-up and shut-down driven through DllMain, with a stand-in module as VLDRPROC's instance so
// that its folder is a temporary one: which resource modules load, the message buffer, the vendor
// name, and that detach leaves nothing behind.
#include "message_buffer.h"
#include "module_attach.h"
#include "module_handles.h"
#include "vendor_name.h"
#include "tessera/tessera_binding.h"
#include "vpd_fixture.h"

#include <win/memory.h>
#include <win/module.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using vpdtest::BinDir;
using vpdtest::TempFolder;
using vpdtest::Wide;

// A folder whose module HOST.DLL stands in for VLDRPROC: the start-up code looks for its siblings
// beside HOST.DLL.
class Host {
 public:
  explicit Host(bool withSiblings) {
    fs::copy_file(BinDir() / "VLDRMODS.DLL", folder_.path() / "HOST.DLL");
    if (withSiblings) {
      for (const char* name : {"VLDRMODS.DLL", "VLDRMODR.DLL"}) fs::copy_file(BinDir() / name, folder_.path() / name);
    }
    instance_ = LoadLibraryW(Wide(folder_.path() / "HOST.DLL").c_str());
    EXPECT_NE(instance_, nullptr);
  }
  ~Host() {
    if (instance_) FreeLibrary(instance_);
  }
  HINSTANCE instance() const { return instance_; }
  std::u16string Sibling(const char* name) const { return Wide(folder_.path() / name); }
  const fs::path& path() const { return folder_.path(); }

 private:
  TempFolder folder_;
  HINSTANCE instance_ = nullptr;
};

void ExpectDetached() {
  EXPECT_EQ(Mod_GetInstance(), nullptr);
  EXPECT_EQ(Mod_GetDialogModule(), nullptr);
  EXPECT_EQ(Mod_GetAnimationModule(), nullptr);
  EXPECT_EQ(Msg_GetBuffer(), nullptr);
  EXPECT_EQ(Tsra_GetModule(), nullptr);
}

TEST(ModuleAttach, EmptyFolderAttachesWithNullResourceModules) {
  Host host(false);
  const size_t live = win::LiveBlockCount();
  ASSERT_TRUE(DllMain(host.instance(), DLL_PROCESS_ATTACH, nullptr));
  EXPECT_EQ(Mod_GetInstance(), host.instance());
  EXPECT_EQ(Mod_GetDialogModule(), nullptr);
  EXPECT_EQ(Mod_GetAnimationModule(), nullptr);
  Tsra_Lock();  // the lock exists and is re-entrant
  Tsra_Lock();
  Tsra_Unlock();
  Tsra_Unlock();
  EXPECT_EQ(std::u16string(VendorDisplayName), u"VELDRANE WORKS");

  HGLOBAL buffer = Msg_GetBuffer();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(GlobalSize(buffer), 580000u);
  EXPECT_NE(GlobalLock(buffer), buffer) << "the buffer is movable: its handle is not its address";
  auto* bytes = static_cast<const BYTE*>(GlobalLock(buffer));
  ASSERT_NE(bytes, nullptr);
  // Slot 999, the last one, spans bytes 579,420 to 579,999; every slot starts empty.
  for (DWORD i = 0; i < kMessageBufferBytes; ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(999u * kMessageSlotLength * 2, 579420u);
  GlobalUnlock(buffer);
  GlobalUnlock(buffer);

  // Thread notifications change nothing; the reason is taken as its low 16 bits.
  for (DWORD reason : {DWORD{DLL_THREAD_ATTACH}, DWORD{DLL_THREAD_DETACH}, DWORD{0x00050002u}}) {
    EXPECT_TRUE(DllMain(host.instance(), reason, nullptr));
    EXPECT_EQ(Msg_GetBuffer(), buffer);
  }
  EXPECT_TRUE(DllMain(host.instance(), 0x00070000u | DLL_PROCESS_DETACH, nullptr));
  ExpectDetached();
  EXPECT_EQ(win::LiveBlockCount(), live);
}

TEST(ModuleAttach, ResourceModulesLoadFromTheOwnFolderAndUnloadAtDetach) {
  Host host(true);
  const std::u16string mods = host.Sibling("VLDRMODS.DLL"), modr = host.Sibling("VLDRMODR.DLL");
  ASSERT_EQ(GetModuleHandleW(mods.c_str()), nullptr);
  ASSERT_TRUE(DllMain(host.instance(), DLL_PROCESS_ATTACH, nullptr));
  EXPECT_NE(Mod_GetDialogModule(), nullptr);
  EXPECT_NE(Mod_GetAnimationModule(), nullptr);
  EXPECT_EQ(Mod_GetDialogModule(), GetModuleHandleW(mods.c_str()));
  EXPECT_EQ(Mod_GetAnimationModule(), GetModuleHandleW(modr.c_str()));
  ASSERT_TRUE(DllMain(host.instance(), DLL_PROCESS_DETACH, nullptr));
  ExpectDetached();
  EXPECT_EQ(GetModuleHandleW(mods.c_str()), nullptr);
  EXPECT_EQ(GetModuleHandleW(modr.c_str()), nullptr);
}

// The current directory is never searched: stand-ins there stay unloaded.
TEST(ModuleAttach, ResourceModulesInTheCurrentDirectoryAreIgnored) {
  Host host(false);
  TempFolder elsewhere;
  for (const char* name : {"VLDRMODS.DLL", "VLDRMODR.DLL"}) fs::copy_file(BinDir() / name, elsewhere.path() / name);
  const fs::path before = fs::current_path();
  fs::current_path(elsewhere.path());
  ASSERT_TRUE(DllMain(host.instance(), DLL_PROCESS_ATTACH, nullptr));
  EXPECT_EQ(Mod_GetDialogModule(), nullptr);
  EXPECT_EQ(Mod_GetAnimationModule(), nullptr);
  EXPECT_EQ(GetModuleHandleW(Wide(elsewhere.path() / "VLDRMODS.DLL").c_str()), nullptr);
  DllMain(host.instance(), DLL_PROCESS_DETACH, nullptr);
  fs::current_path(before);
}

TEST(ModuleAttach, MissingMessageBufferDoesNotStopStartUp) {
  Host host(true);
  plat::testing::FailAllocationsFrom(kMessageBufferBytes);
  EXPECT_TRUE(DllMain(host.instance(), DLL_PROCESS_ATTACH, nullptr));
  plat::testing::FailAllocationsFrom(0);
  EXPECT_EQ(Msg_GetBuffer(), nullptr);
  EXPECT_NE(Mod_GetDialogModule(), nullptr) << "the later steps still run";
  EXPECT_EQ(std::u16string(VendorDisplayName), u"VELDRANE WORKS");
  EXPECT_TRUE(DllMain(host.instance(), DLL_PROCESS_DETACH, nullptr));
  ExpectDetached();
}

// The model data is looked for beside the module, whatever the module is called.
TEST(ModuleAttach, ModelDataIsOpenedBesideTheModule) {
  Host host(false);
  Mod_SetInstance(host.instance());
  EXPECT_EQ(Vpd_OpenModelDataFile(), nullptr);
  fs::copy_file(BinDir() / "VLDRPROC.VPD", host.path() / "VLDRPROC.VPD");
  VpdFileHolder file(Vpd_OpenModelDataFile());
  ASSERT_TRUE(file);
  EXPECT_EQ(std::u16string(file.get()->path), host.Sibling("VLDRPROC.VPD"));
  Mod_SetInstance(nullptr);
  // Attach opens it and closes it again: only the message buffer and the model tables outlive
  // attach, and detach releases them all.
  const size_t live = win::LiveBlockCount();
  ASSERT_TRUE(DllMain(host.instance(), DLL_PROCESS_ATTACH, nullptr));
  EXPECT_GT(win::LiveBlockCount(), live + 1);
  DllMain(host.instance(), DLL_PROCESS_DETACH, nullptr);
  EXPECT_EQ(win::LiveBlockCount(), live);
}

}  // namespace
