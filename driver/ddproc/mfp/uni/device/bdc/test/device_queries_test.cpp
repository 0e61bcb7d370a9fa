// The single-query exports through VLDRPROC.DLL as its callers load it: copied into a folder
// beside the Bdc stand-in, found by name.
#include "bdc_fixture.h"

#include <win/error.h>
#include <win/memory.h>
#include <win/module.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace fs = std::filesystem;
using bdctest::StandInFolder;

using ProbeFn = DWORD(WINAPI*)();
using TesseraConfFn = void*(WINAPI*)(const char*, const char*, DWORD);
using BlockFn = void*(WINAPI*)(const char*, const char*);
using SendFn = DWORD(WINAPI*)(const char*, const char*, const void*);

// VLDRPROC.DLL loaded from `folder` (a sub-folder named drv, as installed drivers are).
class Library {
 public:
  explicit Library(const fs::path& folder) {
    fs::copy_file(bdctest::BinDir() / "VLDRPROC.DLL", folder / "VLDRPROC.DLL");
    module_ = LoadLibraryW(bdctest::Wide(folder / "VLDRPROC.DLL").c_str());
    EXPECT_NE(module_, nullptr);
  }
  ~Library() {
    if (module_) FreeLibrary(module_);
  }
  template <typename Fn>
  Fn Get(const char* name) const {
    return win::GetProc<Fn>(module_, name);
  }

 private:
  HMODULE module_ = nullptr;
};

TEST(DeviceQueries, AnswersInFreshGlobalBlocks) {
  StandInFolder folder;
  Library vldrproc(folder.path());
  EXPECT_EQ(vldrproc.Get<ProbeFn>("DDProc_IsEnableBdcLib")(), 1u);

  auto* conf = static_cast<DWORD*>(vldrproc.Get<TesseraConfFn>("DDProc_GetDevTesseraConf")("127.0.0.1", "public", 3));
  ASSERT_NE(conf, nullptr);
  EXPECT_EQ(GlobalSize(conf), 20u);
  EXPECT_EQ(conf[2], 1u);
  EXPECT_EQ(conf[3] & 0xFFFF, 50443u);
  EXPECT_EQ(GlobalFree(conf), nullptr);
  auto* auth = static_cast<DWORD*>(vldrproc.Get<BlockFn>("DDProc_GetDevAuthCapability")("127.0.0.1", "public"));
  ASSERT_NE(auth, nullptr);
  EXPECT_EQ(GlobalSize(auth), 744u);
  EXPECT_EQ(auth[1], 4u);
  EXPECT_EQ(GlobalFree(auth), nullptr);
  auto* enc = static_cast<DWORD*>(vldrproc.Get<BlockFn>("DDProc_GetDevEncryptionSetting")("127.0.0.1", nullptr));
  ASSERT_NE(enc, nullptr);
  EXPECT_EQ(GlobalSize(enc), 8u);
  EXPECT_EQ(enc[0], 2u);
  EXPECT_EQ(GlobalFree(enc), nullptr);
  EXPECT_EQ(folder.Count("VLDRBDCL", "load"), folder.Count("VLDRBDCL", "unload")) << "every conversation closed";
}

TEST(DeviceQueries, FailuresGiveNullAndMissingAddressGives87) {
  StandInFolder folder;
  Library vldrproc(folder.path());
  auto auth = vldrproc.Get<BlockFn>("DDProc_GetDevAuthCapability");
  auto send = vldrproc.Get<SendFn>("DDProc_SendWOL");
  folder.Scenario(std::string(bdctest::kPrinter) +
                  "[script]\nrow call=BdcGetDevAuthCapability result=1\nrow call=BdcSendWOL result=-1\n");
  const size_t live = win::LiveBlockCount();
  EXPECT_EQ(auth("127.0.0.1", "public"), nullptr);
  EXPECT_EQ(send("127.0.0.1", "public", "0080A1B2C3D4"), 1u) << "the send's own answer is not reported";
  EXPECT_EQ(win::LiveBlockCount(), live);
  auto sent = folder.Calls("BdcSendWOL");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(*sent[0].Find("request"), "0080A1B2C3D4");

  SetLastError(0);
  EXPECT_EQ(auth(nullptr, "public"), nullptr);
  EXPECT_EQ(GetLastError(), 87u);
  SetLastError(0);
  EXPECT_EQ(send(nullptr, "public", "0080A1B2C3D4"), 0u);
  EXPECT_EQ(GetLastError(), 87u);
  EXPECT_EQ(vldrproc.Get<TesseraConfFn>("DDProc_GetDevTesseraConf")(nullptr, "public", 0), nullptr);
}

TEST(DeviceQueries, WithoutTheLibraryNothingAnswers) {
  StandInFolder folder("");
  fs::create_directory(folder.path() / "drv");
  Library vldrproc(folder.path() / "drv");
  EXPECT_EQ(vldrproc.Get<ProbeFn>("DDProc_IsEnableBdcLib")(), 0u);
  EXPECT_EQ(vldrproc.Get<SendFn>("DDProc_SendWOL")("127.0.0.1", "public", "0080A1B2C3D4"), 0u);
  // Beside it in its folder named drv, the library is found.
  fs::copy_file(bdctest::BinDir() / "VLDRBDCL.DLL", folder.path() / "drv" / "VLDRBDCL.DLL");
  EXPECT_EQ(vldrproc.Get<ProbeFn>("DDProc_IsEnableBdcLib")(), 1u);
}

}  // namespace
