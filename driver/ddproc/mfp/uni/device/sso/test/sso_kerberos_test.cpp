// Single sign-on with Kerberos against the test realm's KDC, with the system folder's Secur32.dll
// and Crypt32.dll, and a device side on GSSAPI directly (its Base64 is OpenSSL's).
#include "sso/sso_kerberos.h"

#include <plat/settings.h>
#include <plat/sspi_testing.h>
#include <plat/testing.h>

#include <win/memory.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include "krb5_acceptor.h"
#include "krb5_realm.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using kerberos::Acceptor;
using kerberos::testing::TestRealm;

constexpr char kChallenge[] = "challenge of the device: 7f3a9c";
constexpr int32_t kAes256Sha384 = 20;

std::string SystemFolder() { return std::string(std::getenv("VLDR_BIN_DIR")) + "/system"; }

struct ContextDeleter {
  void operator()(SsoContext* c) const {
    Sso_ReleaseSecurityInterface(c);
    GlobalFree(c);
  }
};
using ContextPtr = std::unique_ptr<SsoContext, ContextDeleter>;

ContextPtr NewContext() { return ContextPtr(static_cast<SsoContext*>(GlobalAlloc(GPTR, sizeof(SsoContext)))); }

class SsoKerberosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestRealm().running()) << "the test realm is not running";
    ASSERT_TRUE(TestRealm().Renew());
    plat::testing::ClearSspiScript();
    context_ = NewContext();
    ASSERT_TRUE(context_);
  }
  void TearDown() override {
    context_.reset();
    plat::testing::ClearSspiScript();
    const auto live = plat::testing::SspiLiveHandles();
    EXPECT_EQ(live.credentials, 0u);
    EXPECT_EQ(live.contexts, 0u);
    EXPECT_EQ(live.buffers, 0u);
  }

  // The device's side: accepts the first token and answers with its reply and sealed challenge,
  // written into the context as the back end copies them.
  ::testing::AssertionResult DeviceAnswers(Acceptor& device, int32_t enctype = 0) {
    const std::string first(reinterpret_cast<const char*>(context_->firstToken), context_->firstTokenLength);
    std::string reply, sealed;
    if (!device.Accept(first, &reply, {}, enctype)) return ::testing::AssertionFailure() << device.error();
    if (!device.Seal(kChallenge, &sealed)) return ::testing::AssertionFailure() << device.error();
    Write(context_->replyToken, kerberos::Base64Encode(reply));
    Write(context_->sealedMessage, kerberos::Base64Encode(sealed));
    return ::testing::AssertionSuccess();
  }
  static void Write(char* field, const std::string& text) {
    ASSERT_LT(text.size(), kSsoTextBytes);
    std::memcpy(field, text.c_str(), text.size() + 1);
  }
  std::string Signature() const { return std::string(reinterpret_cast<const char*>(context_->signature), kSsoSignatureRoom); }

  plat::testing::ScopedSetting system_{"SYSTEM_DIR", SystemFolder()};
  ContextPtr context_;
};

TEST_F(SsoKerberosTest, ExchangeEndsWithTheDeviceVerifyingTheSignature) {
  ASSERT_TRUE(Sso_LoadSecurityInterface(context_.get()));
  EXPECT_EQ(context_->signatureRoom, kSsoSignatureRoom);
  ASSERT_TRUE(Sso_StartKerberos(context_.get(), "svc", "host")) << plat::testing::SspiLastFailure();
  EXPECT_GT(context_->firstTokenLength, 0u);
  EXPECT_EQ(plat::testing::SspiLiveHandles().contexts, 1u);

  Acceptor device;
  ASSERT_TRUE(DeviceAnswers(device));
  EXPECT_EQ(device.client(), "user@VLDR.TEST");
  EXPECT_EQ(device.service(), "svc/host@VLDR.TEST");
  ASSERT_TRUE(Sso_FinishKerberos(context_.get(), "svc", "host")) << plat::testing::SspiLastFailure();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(context_->unsealed), context_->unsealedLength), kChallenge);
  EXPECT_EQ(plat::testing::SspiLiveHandles().contexts, 0u) << "the context ends with the exchange";

  // The stored 37 bytes: the 28-byte signature token and zeros.
  const std::string mic = Signature();
  EXPECT_EQ(mic.find_first_not_of('\0', 28), std::string::npos);
  std::string altered = mic;
  altered[27] ^= 0x10;
  EXPECT_FALSE(device.VerifyMic(kChallenge, altered));
  EXPECT_TRUE(device.VerifyMic(kChallenge, mic)) << device.error();
}

TEST_F(SsoKerberosTest, MissingSecurityLibrary) {
  plat::testing::ScopedSetting empty("SYSTEM_DIR", ::testing::TempDir());
  EXPECT_FALSE(Sso_LoadSecurityInterface(context_.get()));
  EXPECT_EQ(context_->table, nullptr);
  EXPECT_FALSE(Sso_StartKerberos(context_.get(), "svc", "host"));
  const BYTE data[3] = {1, 2, 3};
  char text[16] = "unchanged";
  DWORD size = sizeof text;
  EXPECT_EQ(Sso_Base64Encode(data, 3, text, &size), 0u);
  EXPECT_STREQ(text, "unchanged");
}

TEST_F(SsoKerberosTest, ServicePrincipalNames) {
  ASSERT_TRUE(Sso_LoadSecurityInterface(context_.get()));
  char16_t name[kSsoPrincipalChars];
  ASSERT_TRUE(Sso_BuildServicePrincipalName(context_.get(), "svc", "host", name));
  EXPECT_EQ(std::u16string(name), u"svc/host@VLDR.TEST");
  // Without the user's DNS-domain name: service and host only, for the default realm.
  plat::testing::ScriptSspiResult("GetUserNameExW", 1, 1332);
  ASSERT_TRUE(Sso_BuildServicePrincipalName(context_.get(), "svc", "host", name));
  EXPECT_EQ(std::u16string(name), u"svc/host");
  for (const char* bad : {"", "ho/st", "host@EVIL.TEST", "ho\\st", "ho st", "host\t", "host\n", "ho\x7Fst"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Sso_BuildServicePrincipalName(context_.get(), "svc", bad, name));
    EXPECT_FALSE(Sso_BuildServicePrincipalName(context_.get(), bad, "host", name));
  }
  const std::string longHost(800, 'h');
  EXPECT_FALSE(Sso_BuildServicePrincipalName(context_.get(), "svc", longHost.c_str(), name));
}

TEST_F(SsoKerberosTest, TwoPartNameStillGetsATicketOfTheDefaultRealm) {
  ASSERT_TRUE(Sso_LoadSecurityInterface(context_.get()));
  plat::testing::ScriptSspiResult("GetUserNameExW", 1, 1332);
  ASSERT_TRUE(Sso_StartKerberos(context_.get(), "svc", "host")) << plat::testing::SspiLastFailure();
  EXPECT_NE(TestRealm().Tickets().find("svc/host@VLDR.TEST"), std::string::npos) << TestRealm().Tickets();
}

TEST_F(SsoKerberosTest, RefusedNamesAskForNoTicket) {
  ASSERT_TRUE(Sso_LoadSecurityInterface(context_.get()));
  for (auto [service, host] : {std::pair{"svc", "host@EVIL.TEST"}, {"svc/host", "x"}, {"svc", "host\\x"}}) {
    SCOPED_TRACE(host);
    EXPECT_FALSE(Sso_StartKerberos(context_.get(), service, host));
  }
  const std::string tickets = TestRealm().Tickets();
  EXPECT_EQ(tickets.find("svc/"), std::string::npos) << tickets;
  EXPECT_EQ(tickets.find("EVIL"), std::string::npos) << tickets;
  EXPECT_EQ(plat::testing::SspiLiveHandles().credentials, 0u);
}

TEST_F(SsoKerberosTest, UnknownServiceFailsTheStart) {
  ASSERT_TRUE(Sso_LoadSecurityInterface(context_.get()));
  EXPECT_FALSE(Sso_StartKerberos(context_.get(), "svc", "unknown"));
  EXPECT_EQ(context_->firstTokenLength, 0u);
  const auto live = plat::testing::SspiLiveHandles();
  EXPECT_EQ(live.credentials, 0u);
  EXPECT_EQ(live.contexts, 0u);
}

// What the device sends back, spoiled in each way the finish must refuse.
TEST_F(SsoKerberosTest, BadDeviceAnswersFailTheFinish) {
  struct Case {
    const char* name;
    void (*spoil)(SsoContext*);
  };
  const Case cases[] = {
      {"empty reply token", [](SsoContext* c) { c->replyToken[0] = '\0'; }},
      {"altered reply token", [](SsoContext* c) { c->replyToken[40] = c->replyToken[40] == 'A' ? 'B' : 'A'; }},
      {"reply token not Base64", [](SsoContext* c) { c->replyToken[10] = '*'; }},
      {"altered sealed message", [](SsoContext* c) { c->sealedMessage[30] = c->sealedMessage[30] == 'A' ? 'B' : 'A'; }},
      {"empty sealed message", [](SsoContext* c) { c->sealedMessage[0] = '\0'; }},
      {"reply token filling its field without an end",
       [](SsoContext* c) { std::memset(c->replyToken, 'A', kSsoTextBytes); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    context_ = NewContext();
    ASSERT_TRUE(Sso_LoadSecurityInterface(context_.get()));
    ASSERT_TRUE(Sso_StartKerberos(context_.get(), "svc", "host"));
    Acceptor device;
    ASSERT_TRUE(DeviceAnswers(device));
    k.spoil(context_.get());
    EXPECT_FALSE(Sso_FinishKerberos(context_.get(), "svc", "host"));
    EXPECT_EQ(Signature(), std::string(kSsoSignatureRoom, '\0'));
    EXPECT_EQ(plat::testing::SspiLiveHandles().contexts, 0u);
  }
}

TEST_F(SsoKerberosTest, SecondLegMustCompleteWithMutualAuthentication) {
  for (bool continueNeeded : {true, false}) {
    SCOPED_TRACE(continueNeeded ? "continue needed" : "no mutual authentication");
    context_ = NewContext();
    ASSERT_TRUE(Sso_LoadSecurityInterface(context_.get()));
    ASSERT_TRUE(Sso_StartKerberos(context_.get(), "svc", "host"));
    Acceptor device;
    ASSERT_TRUE(DeviceAnswers(device));
    if (continueNeeded) {
      plat::testing::ScriptSspiResult("InitializeSecurityContextW", 1, SEC_I_CONTINUE_NEEDED);
    } else {
      plat::testing::ScriptSspiWithoutFlags(1, ISC_RET_MUTUAL_AUTH);
    }
    plat::testing::ScriptSspiResult("DecryptMessage", 1, SEC_E_INTERNAL_ERROR);  // must not be reached either
    EXPECT_FALSE(Sso_FinishKerberos(context_.get(), "svc", "host"));
    EXPECT_EQ(context_->unsealedLength, 0u) << "the message is not unsealed";
    plat::testing::ClearSspiScript();
  }
}

TEST_F(SsoKerberosTest, SignatureLargerThanItsRoomFails) {
  ASSERT_TRUE(Sso_LoadSecurityInterface(context_.get()));
  ASSERT_TRUE(Sso_StartKerberos(context_.get(), "svc", "big"));
  Acceptor device;
  ASSERT_TRUE(DeviceAnswers(device, kAes256Sha384));
  EXPECT_FALSE(Sso_FinishKerberos(context_.get(), "svc", "big"));
  EXPECT_EQ(context_->unsealedLength, sizeof kChallenge - 1) << "unsealed, then the 40-byte signature did not fit";
  EXPECT_EQ(Signature(), std::string(kSsoSignatureRoom, '\0'));
}

TEST_F(SsoKerberosTest, Base64TextMustFitWithItsTerminator) {
  // 17,999 bytes are 24,000 characters: they fit the field only without the terminator.
  for (const DWORD bytes : {17997u, 17998u, 17999u, 18000u}) {
    SCOPED_TRACE(bytes);
    std::string data(bytes, '\x42');
    std::string out(kSsoTextBytes, '#');
    DWORD size = kSsoTextBytes;
    const DWORD chars = 4 * ((bytes + 2) / 3);
    const bool fits = chars + 1 <= kSsoTextBytes;
    EXPECT_EQ(Sso_Base64Encode(reinterpret_cast<const BYTE*>(data.data()), bytes, out.data(), &size), fits ? 1u : 0u);
    if (fits) {
      EXPECT_EQ(size, chars);
      EXPECT_EQ(out[chars], '\0');
      EXPECT_EQ(out.find('\r'), std::string::npos);
      EXPECT_EQ(out.substr(0, chars), kerberos::Base64Encode(data));
    } else {
      EXPECT_EQ(size, kSsoTextBytes);
      EXPECT_EQ(out, std::string(kSsoTextBytes, '#'));
    }
  }
}

TEST_F(SsoKerberosTest, Base64DecodeFitsWholeOrFails) {
  const std::string text = kerberos::Base64Encode("0123456789");
  BYTE out[10];
  std::memset(out, 0xEE, sizeof out);
  DWORD size = 9;
  EXPECT_EQ(Sso_Base64Decode(text.c_str(), kSsoTextBytes, out, &size), 0u);
  EXPECT_EQ(size, 9u);
  EXPECT_EQ(out[0], 0xEE);
  size = 10;
  ASSERT_EQ(Sso_Base64Decode(text.c_str(), kSsoTextBytes, out, &size), 1u);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 10), "0123456789");
  // The length bounds a text without an end; the NUL ends one earlier.
  size = 10;
  EXPECT_EQ(Sso_Base64Decode("MDEy!!!!", 4, out, &size), 1u);
  EXPECT_EQ(size, 3u);
  size = 10;
  EXPECT_EQ(Sso_Base64Decode("MDEy\0!!!", 8, out, &size), 1u);
  size = 10;
  EXPECT_EQ(Sso_Base64Decode("MD Ey", 5, out, &size), 0u);
  EXPECT_EQ(size, 10u);
}

TEST_F(SsoKerberosTest, DeviceReplyIsCopiedWithinItsFields) {
  std::vector<BYTE> reply(48004, 0);
  const DWORD id = 0xA1B2C3D4;
  std::memcpy(reply.data(), &id, 4);
  std::memcpy(reply.data() + 4, "dG9rZW4=", 8);
  std::memcpy(reply.data() + 24004, "c2VhbGVk", 8);
  std::memset(context_->replyToken, 'x', kSsoTextBytes);
  ASSERT_TRUE(Sso_CopyDeviceReply(context_.get(), reply.data(), 48004));
  EXPECT_EQ(context_->contextId, id);
  EXPECT_STREQ(context_->replyToken, "dG9rZW4=");
  EXPECT_EQ(context_->replyToken[kSsoTextBytes - 1], '\0') << "the rest of the field is cleared";
  EXPECT_STREQ(context_->sealedMessage, "c2VhbGVk");
  // A text that fills its field has no end; a short reply has no room for its layout.
  std::memset(reply.data() + 24004, 'A', 24000);
  context_->contextId = 0;
  EXPECT_FALSE(Sso_CopyDeviceReply(context_.get(), reply.data(), 48004));
  EXPECT_FALSE(Sso_CopyDeviceReply(context_.get(), reply.data(), 48003));
  EXPECT_EQ(context_->contextId, 0u);
}

TEST(SsoBase64Lines, BreaksAfterEverySixtyFourCharacters) {
  const std::string text(200, 'A');
  const std::string lines = Sso_BreakBase64Lines(text.c_str(), text.size());
  EXPECT_EQ(lines.size(), 206u);
  for (size_t at : {64u, 130u, 196u}) EXPECT_EQ(lines.substr(at, 2), "\r\n") << at;
  EXPECT_EQ(Sso_BreakBase64Lines(text.c_str(), 64), std::string(64, 'A'));
  EXPECT_EQ(Sso_BreakBase64Lines(text.c_str(), 65), std::string(64, 'A') + "\r\nA");
}

}  // namespace
