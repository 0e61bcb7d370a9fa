// VLDRPROC.DLL loaded as the driver's modules load it: a copy in a folder of its own, through
// LoadLibraryW of its absolute path. The resource modules VLDRMODS and VLDRMODR are loaded only
// from that folder, and unloading VLDRPROC unloads them and itself.
#include <win/module.h>
#include <win/sync.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path BinDir() { return fs::path(std::getenv("VLDR_BIN_DIR") ? std::getenv("VLDR_BIN_DIR") : "."); }
std::u16string Wide(const fs::path& p) { return win::Utf8ToUtf16(p.string()); }

class Folder {
 public:
  explicit Folder(const char* tag) {
    static int serial = 0;
    path_ = fs::temp_directory_path() /
            ("vldrproc-" + std::string(tag) + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  void Add(const char* name) const { fs::copy_file(BinDir() / name, path_ / name); }
  std::u16string operator/(const char* name) const { return Wide(path_ / name); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

bool Loaded(const std::u16string& path) { return GetModuleHandleW(path.c_str()) != nullptr; }

struct Placement {
  const char* what;
  bool siblingsBeside;
  bool siblingsInCurrentDirectory;
  bool modelDataBeside;
};

class Loading : public ::testing::TestWithParam<Placement> {};

INSTANTIATE_TEST_SUITE_P(
    Placements, Loading,
    ::testing::Values(Placement{"Alone", false, false, false},
                      Placement{"SiblingsInCurrentDirectory", false, true, false},
                      Placement{"SiblingsBeside", true, false, false},
                      Placement{"SiblingsAndModelDataBeside", true, false, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_P(Loading, AttachesAndDetachesCleanly) {
  const Placement& p = GetParam();
  Folder home("home"), current("cwd");
  home.Add("VLDRPROC.DLL");
  if (p.siblingsBeside) {
    home.Add("VLDRMODS.DLL");
    home.Add("VLDRMODR.DLL");
  }
  if (p.modelDataBeside) home.Add("VLDRPROC.VPD");
  if (p.siblingsInCurrentDirectory) {
    current.Add("VLDRMODS.DLL");
    current.Add("VLDRMODR.DLL");
  }
  const fs::path before = fs::current_path();
  fs::current_path(current.path());

  HMODULE proc = LoadLibraryW((home / "VLDRPROC.DLL").c_str());
  ASSERT_NE(proc, nullptr) << "attach must succeed whatever lies beside the library";
  EXPECT_EQ(Loaded(home / "VLDRMODS.DLL"), p.siblingsBeside);
  EXPECT_EQ(Loaded(home / "VLDRMODR.DLL"), p.siblingsBeside);
  EXPECT_FALSE(Loaded(current / "VLDRMODS.DLL"));
  EXPECT_FALSE(Loaded(current / "VLDRMODR.DLL"));

  auto setChildInfo = win::GetProc<LONG(WINAPI*)()>(proc, "SetChildInfo");
  ASSERT_NE(setChildInfo, nullptr);
  EXPECT_EQ(setChildInfo(), 0);
  EXPECT_EQ(GetProcAddress(proc, "DllMain"), nullptr) << "the entry point is not an export";

  EXPECT_TRUE(FreeLibrary(proc));
  EXPECT_FALSE(Loaded(home / "VLDRPROC.DLL")) << "the library really unloads";
  EXPECT_FALSE(Loaded(home / "VLDRMODS.DLL"));
  EXPECT_FALSE(Loaded(home / "VLDRMODR.DLL"));
  fs::current_path(before);
}

// A host may end without unloading the library: the detach then runs while the process ends, and
// the platform services it calls (memory, handles, modules, settings) must still stand.
TEST(Ending, AProcessThatEndsWithTheLibraryLoadedDetachesCleanly) {
  Folder home("ending");
  for (const char* name : {"VLDRPROC.DLL", "VLDRMODS.DLL", "VLDRMODR.DLL", "VLDRPROC.VPD"}) home.Add(name);
  const std::u16string path = home / "VLDRPROC.DLL";
  EXPECT_EXIT(
      {
        if (!LoadLibraryW(path.c_str())) std::_Exit(3);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
