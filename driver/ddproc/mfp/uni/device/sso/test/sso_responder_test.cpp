// The exchange as the print-start back end drives it, against the simulated printer's single
// sign-on responder (VLDRNETC stand-in, [tessera.sso]): the token buffer out, the reply buffer
// in, and the printer's check of the stored signature.
#include "sso/sso_kerberos.h"
#include "tessera/tessera_interface.h"

#include <plat/sspi_testing.h>
#include <plat/testing.h>

#include <win/memory.h>
#include <win/module.h>
#include <win/sync.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include "krb5_realm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using kerberos::testing::TestRealm;
using VerifyMicFn = DWORD(WINAPI*)(const BYTE* mic, DWORD length);
using ErrorDetailFn = const char*(WINAPI*)(DWORD handle);

std::string BinDir() { return std::getenv("VLDR_BIN_DIR"); }

class SsoResponderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestRealm().running());
    ASSERT_TRUE(TestRealm().Renew());
    netc_ = LoadLibraryW(win::Utf8ToUtf16(BinDir() + "/VLDRNETC.DLL").c_str());
    ASSERT_NE(netc_, nullptr);
    sso_ = win::GetProc<TsraSingleSignOnFn>(netc_, "TSRAGetSingleSignOnInfo");
    verify_ = win::GetProc<VerifyMicFn>(netc_, "TestCtl_SsoVerifyMic");
    detail_ = win::GetProc<ErrorDetailFn>(netc_, "TSRAGetErrorDetail");
    ASSERT_TRUE(sso_ && verify_ && detail_);
    context_ = static_cast<SsoContext*>(GlobalAlloc(GPTR, sizeof(SsoContext)));
    ASSERT_NE(context_, nullptr);
  }
  void TearDown() override {
    Sso_ReleaseSecurityInterface(context_);
    GlobalFree(context_);
    if (netc_) FreeLibrary(netc_);
    std::remove(scenario_.c_str());
    const auto live = plat::testing::SspiLiveHandles();
    EXPECT_EQ(live.credentials + live.contexts + live.buffers, 0u);
  }
  void Scenario(const std::string& row) {
    std::ofstream(scenario_) << "[tessera.sso]\nrow " << row << "\n";
  }

  // Start, the device call with the token buffer, and the reply copied into the context as the
  // back end copies it; the library's result.
  LONG Exchange(const char* host) {
    EXPECT_TRUE(Sso_LoadSecurityInterface(context_));
    EXPECT_TRUE(Sso_StartKerberos(context_, "svc", host));
    std::vector<BYTE> token(kTsraSsoTokenBufferBytes);
    const WORD capacity = kTsraSsoTextBytes;
    std::memcpy(token.data(), &capacity, 2);
    DWORD size = capacity;
    EXPECT_EQ(Sso_Base64Encode(context_->firstToken, context_->firstTokenLength,
                               reinterpret_cast<char*>(token.data() + 2), &size),
              1u);
    std::vector<BYTE> reply(kTsraSsoReplyBufferBytes);
    DWORD replySize = kTsraSsoReplyBufferBytes;
    const LONG result = sso_(0x5001, token.data(), reply.data(), &replySize);
    if (result == 0) {
      EXPECT_TRUE(Sso_CopyDeviceReply(context_, reply.data(), kTsraSsoReplyBufferBytes));
    }
    return result;
  }

  // One scenario file per test process: CTest runs the cases of this program side by side.
  const std::string scenario_ = ::testing::TempDir() + "/sso-" + std::to_string(GetCurrentProcessId()) + ".printer";
  plat::testing::ScopedSetting printer_{"PRINTER", scenario_};
  plat::testing::ScopedSetting system_{"SYSTEM_DIR", BinDir() + "/system"};
  HMODULE netc_ = nullptr;
  TsraSingleSignOnFn sso_ = nullptr;
  VerifyMicFn verify_ = nullptr;
  ErrorDetailFn detail_ = nullptr;
  SsoContext* context_ = nullptr;
};

TEST_F(SsoResponderTest, PrinterVerifiesTheStoredSignature) {
  Scenario("context=0x12345A7B challenge=\"printer's challenge\"");
  ASSERT_EQ(Exchange("host"), 0);
  EXPECT_EQ(context_->contextId, 0x12345A7Bu);
  ASSERT_TRUE(Sso_FinishKerberos(context_, "svc", "host")) << plat::testing::SspiLastFailure();
  EXPECT_EQ(std::string(reinterpret_cast<char*>(context_->unsealed), context_->unsealedLength), "printer's challenge");
  BYTE mic[kSsoSignatureRoom];
  std::memcpy(mic, context_->signature, sizeof mic);
  mic[5] ^= 1;
  EXPECT_EQ(verify_(mic, sizeof mic), 0u);
  mic[5] ^= 1;
  EXPECT_EQ(verify_(mic, sizeof mic), 1u);
}

TEST_F(SsoResponderTest, PrinterThatRejectsTheToken) {
  Scenario("context=7 reject=1");
  EXPECT_EQ(Exchange("host"), kTsraDeviceError);
  EXPECT_STREQ(detail_(0x5001), "single sign-on refused by the device");
  EXPECT_EQ(verify_(context_->signature, kSsoSignatureRoom), 0u);
}

TEST_F(SsoResponderTest, PrinterWithoutTheServiceKeysRefuses) {
  // A keytab without the service's keys (the user's own): the ticket does not open.
  Scenario("context=7 keytab=\"" + TestRealm().Folder() + "/user.keytab\"");
  EXPECT_EQ(Exchange("host"), kTsraDeviceError);
  EXPECT_NE(std::string(detail_(0x5001)).find("gss_accept_sec_context"), std::string::npos) << detail_(0x5001);
}

}  // namespace
