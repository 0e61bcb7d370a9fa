// Binding VLDRNETC at attach (all 25 entry points or none) and freeing it at detach, in-process
// and through VLDRPROC.DLL as its callers load it.
#include "tessera/tessera_binding.h"
#include "tessera/tessera_session.h"
#include "tessera_host.h"

#include <gtest/gtest.h>

namespace {

using tsratest::TesseraHost;

TEST(TesseraBinding, BoundAtAttachFreedAtDetach) {
  TesseraHost host;
  ASSERT_NE(Tsra_GetModule(), nullptr);
  TsraSession* s = Tsra_CreateSession();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->module, Tsra_GetModule());
  EXPECT_STREQ(s->errorText, "");
  Tsra_FreeSession(s);
  Tsra_FreeSession(nullptr);
  EXPECT_EQ(host.folder().Count("VLDRNETC", "load"), 1u);
  EXPECT_EQ(host.folder().Count("VLDRNETC", "unload"), 0u);
  host.Detach();
  EXPECT_EQ(Tsra_GetModule(), nullptr);
  EXPECT_EQ(Tsra_CreateSession(), nullptr);
  EXPECT_EQ(host.folder().Count("VLDRNETC", "unload"), 1u);
}

TEST(TesseraBinding, AnIncompleteOrMissingLibraryBindsNothing) {
  for (const char* library : {"VLDRNETC-SHORT.DLL", static_cast<const char*>(nullptr)}) {
    TesseraHost host(library);
    EXPECT_EQ(Tsra_GetModule(), nullptr);
    EXPECT_EQ(Tsra_CreateSession(), nullptr);
    // The wake-up is called without a session: unbound, it fails instead of calling nothing.
    EXPECT_EQ(Tsra_CallWakeUpDevice("127.0.0.1"), kTsraNotBound);
    const size_t loads = library ? 1 : 0;
    EXPECT_EQ(host.folder().Count("VLDRNETC", "load"), loads);
    EXPECT_EQ(host.folder().Count("VLDRNETC", "unload"), loads);
  }
}

TEST(TesseraBinding, TheDeliverableBindsBesideItself) {
  for (const char* library : {"VLDRNETC.DLL", "VLDRNETC-SHORT.DLL"}) {
    bdctest::StandInFolder folder("");
    folder.Copy("VLDRPROC.DLL", "VLDRPROC.DLL");
    folder.Copy(library, "VLDRNETC.DLL");
    HMODULE vldrproc = LoadLibraryW(bdctest::Wide(folder.path() / "VLDRPROC.DLL").c_str());
    ASSERT_NE(vldrproc, nullptr);
    const bool complete = std::string(library) == "VLDRNETC.DLL";
    EXPECT_EQ(folder.Count("VLDRNETC", "load"), 1u);
    EXPECT_EQ(folder.Count("VLDRNETC", "unload"), complete ? 0u : 1u) << library;
    FreeLibrary(vldrproc);
    EXPECT_EQ(folder.Count("VLDRNETC", "unload"), 1u) << library;
  }
}

}  // namespace
