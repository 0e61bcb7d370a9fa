// VLDRPROC's start-up run with a stand-in module (HOST.DLL) as its instance, in a folder that
// holds the Tessera stand-in (or a variant of it), so that the attach steps bind VLDRNETC from
// there; detach runs when the host goes.
#pragma once

#include "bdc_fixture.h"
#include "module_attach.h"

#include <win/module.h>

#include <gtest/gtest.h>

namespace tsratest {

class TesseraHost {
 public:
  // `library`: the build's file copied in as VLDRNETC.DLL (none when null).
  explicit TesseraHost(const char* library = "VLDRNETC.DLL") : folder_("") {
    folder_.Copy("VLDRMODS.DLL", "HOST.DLL");
    if (library) folder_.Copy(library, "VLDRNETC.DLL");
    host_ = LoadLibraryW(bdctest::Wide(folder_.path() / "HOST.DLL").c_str());
    EXPECT_NE(host_, nullptr);
    DllMain(host_, DLL_PROCESS_ATTACH, nullptr);
  }
  ~TesseraHost() {
    Detach();
    if (host_) FreeLibrary(host_);
  }
  // Runs the detach steps (once).
  void Detach() {
    if (attached_) DllMain(host_, DLL_PROCESS_DETACH, nullptr);
    attached_ = false;
  }
  TesseraHost(const TesseraHost&) = delete;
  TesseraHost& operator=(const TesseraHost&) = delete;

  const bdctest::StandInFolder& folder() const { return folder_; }

 private:
  bdctest::StandInFolder folder_;
  HINSTANCE host_ = nullptr;
  bool attached_ = true;
};

}  // namespace tsratest
