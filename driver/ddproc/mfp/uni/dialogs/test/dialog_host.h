// The host of the dialog tests: a folder with a stand-in for VLDRPROC's own module and, unless
// told otherwise, VLDRUIMD.DLL; dialogs opened through the user-interface module stand-in as the
// property sheet opens them; helpers over the caller's DEVMODE bytes and the module's calls.
#pragma once

#include "caller_records.h"
#include "dialog_dispatcher.h"
#include "display_strings.h"
#include "model_data_loader.h"
#include "module_handles.h"
#include "vpd_fixture.h"

#include <win/module.h>
#include <plat/testing.h>
#include <plat/ui_testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace dialogtest {

namespace fs = std::filesystem;
namespace ui = plat::ui::testing;
using namespace test_callers;
using vpdtest::BinDir;
using vpdtest::TempFolder;
using vpdtest::Wide;

using OpenFn = INT_PTR(WINAPI*)(DWORD, FARPROC, HWND, LPARAM, BOOL);

constexpr size_t kDevmodeBytes = 8088;

inline BYTE* Working(Caller& c) { return Drv_GetWorkingDevmode(c.get()); }
inline std::vector<BYTE> Bytes(const BYTE* p) { return std::vector<BYTE>(p, p + kDevmodeBytes); }

inline bool CalledWith(const std::string& prefix) {
  for (const std::string& call : plat::testing::ModuleCalls())
    if (call.rfind(prefix, 0) == 0) return true;
  return false;
}
inline size_t CallsNamed(const std::string& name) {
  size_t n = 0;
  for (const std::string& call : plat::testing::ModuleCalls()) n += call.rfind(name + " ", 0) == 0 || call == name;
  return n;
}
inline std::string N(const void* p) { return std::to_string(reinterpret_cast<uintptr_t>(p)); }

// The calls every dialog's start makes into the module stand-in, in order, as it records them.
inline std::vector<std::string> StartCalls(HWND d, DisplayTable table, DWORD commonHint, const void* hintWindow,
                                           const void* context, DWORD hintId) {
  return {
      "ReplaceDlgDispStringCmnItem " + N(d) + " " + N(Mdl_DisplayTable(DisplayTable::Common)) + " " +
          std::to_string(commonHint) + " " + N(context),
      "ReplaceDlgDispString " + N(d) + " " + N(Mdl_DisplayTable(table)),
      "CreateToolWnd " + N(d),
      "StoreStopIconRectExp " + N(d),
      "DoConstraints 0 " + N(d) + " " + N(hintWindow) + " 0 -1 0",
      "DispHintControl " + N(d) + " " + N(context) + " " + std::to_string(hintId),
  };
}

// A folder with a stand-in for VLDRPROC's own module and, unless told otherwise, VLDRUIMD.DLL.
class DialogHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Mdl_LoadModelDataFrom(Wide(BinDir() / "VLDRPROC.VPD").c_str()); }
  static void TearDownTestSuite() { Mdl_ReleaseModelData(); }

  void SetUp() override {
    fs::copy_file(BinDir() / "VLDRMODS.DLL", folder_.path() / "VLDRPROC.DLL");
    self_ = LoadLibraryW(Wide(folder_.path() / "VLDRPROC.DLL").c_str());
    Mod_SetInstance(self_);
    WithModule(true);
    plat::testing::ClearModuleCalls();
    ui::ClearHelpCalls();
    ui::ClearMessageLog();
  }
  void TearDown() override {
    Mod_SetInstance(nullptr);
    FreeLibrary(self_);
    FreeLibrary(opener_);
  }
  void WithModule(bool present) {
    const fs::path uimd = folder_.path() / "VLDRUIMD.DLL";
    if (present && !fs::exists(uimd)) fs::copy_file(BinDir() / "VLDRUIMD.DLL", uimd);
    if (!present) fs::remove(uimd);
  }
  std::u16string ModulePath() const { return Wide(folder_.path() / "VLDRUIMD.DLL"); }

  // Opens the dialog as the property sheet would. The opener is the build's own copy of the
  // module, a file apart from the one the dialog loads from its folder, so that the dialog's load
  // alone decides whether that one is mapped.
  HWND Open(DWORD id, Caller& caller) {
    auto open = win::GetProc<OpenFn>(opener_, "UimdTest_OpenColorDialog");
    return reinterpret_cast<HWND>(open(id, reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&DDProc_DlgProc)),
                                       nullptr, reinterpret_cast<LPARAM>(caller.get()), FALSE));
  }
  HMODULE opener_ = LoadLibraryW(Wide(BinDir() / "VLDRUIMD.DLL").c_str());

  TempFolder folder_;
  HMODULE self_ = nullptr;
};

}  // namespace dialogtest
