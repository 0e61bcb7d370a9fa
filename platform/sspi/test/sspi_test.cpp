// The Kerberos security package against a real KDC (the test realm) and an acceptor on GSSAPI
// directly: tickets, mutual authentication, unsealing, signatures, names and handle bookkeeping.
#include <plat/sspi.h>
#include <plat/sspi_testing.h>

#include <win/error.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include "krb5_acceptor.h"
#include "krb5_realm.h"
// Turns each entry of the included list into a compile-time check with the expression as its
// message, so a layout or constant that differs stops the build of this test.
#define VLDR_ABI(expr, value) static_assert((expr) == (value), #expr);
#include "win_abi.inc"
#undef VLDR_ABI

#include <cstring>
#include <string>
#include <vector>

namespace {

using kerberos::Acceptor;
using kerberos::testing::TestRealm;

// What each leg asks for. Because of ISC_REQ_ALLOCATE_MEMORY the tokens come back in package
// memory, which Leg must free.
constexpr ULONG kRequest = ISC_REQ_MUTUAL_AUTH | ISC_REQ_REPLAY_DETECT | ISC_REQ_SEQUENCE_DETECT |
                           ISC_REQ_CONFIDENTIALITY | ISC_REQ_INTEGRITY | ISC_REQ_ALLOCATE_MEMORY;
// The sum of 0x2, 0x4, 0x8, 0x10, 0x100 and 0x10000; a wrong constant in the header would show up
// here.
static_assert(kRequest == 0x1011E);

// Holds one credential and one context for a test and offers the steps of an exchange on them. A
// handle with dwUpper 0 counts as not yet obtained, which both Leg and TearDown rely on.
class SspiTest : public ::testing::Test {
 protected:
  // Tickets are renewed for each test because a test may have removed them, and scripts are
  // cleared so that none left over can answer a call of this one.
  void SetUp() override {
    ASSERT_TRUE(TestRealm().running()) << "the test realm is not running";
    ASSERT_TRUE(TestRealm().Renew());
    plat::testing::ClearSspiScript();
    t_ = plat::sspi::FunctionTable();
    ASSERT_NE(t_, nullptr);
  }
  // Frees what the test still holds and then requires that nothing is left alive, so each test
  // also checks for leaks. A test that frees a handle itself must zero the member, or it would be
  // freed again here.
  void TearDown() override {
    if (context_.dwUpper) t_->DeleteSecurityContext(&context_);
    if (credential_.dwUpper) t_->FreeCredentialsHandle(&credential_);
    plat::testing::ClearSspiScript();
    const auto live = plat::testing::SspiLiveHandles();
    EXPECT_EQ(live.credentials, 0u);
    EXPECT_EQ(live.contexts, 0u);
    EXPECT_EQ(live.buffers, 0u);
  }

  // Fills credential_. Calling it again without freeing the first handle would lose that handle
  // and fail the check in TearDown.
  SECURITY_STATUS Acquire() {
    return t_->AcquireCredentialsHandleW(nullptr, const_cast<SEC_WCHAR*>(MICROSOFT_KERBEROS_NAME_W),
                                         SECPKG_CRED_OUTBOUND, nullptr, nullptr, nullptr, nullptr, &credential_,
                                         nullptr);
  }

  // One leg: the peer's token in (none on the first), the package's token out.
  SECURITY_STATUS Leg(const std::u16string& target, const std::string* in, std::string* out, ULONG* attributes) {
    SecBuffer inBuffer{in ? static_cast<ULONG>(in->size()) : 0, SECBUFFER_TOKEN,
                       in ? const_cast<char*>(in->data()) : nullptr};
    SecBufferDesc inDesc{SECBUFFER_VERSION, 1, &inBuffer};
    // Empty on purpose: the package supplies the memory.
    SecBuffer outBuffer{0, SECBUFFER_TOKEN, nullptr};
    SecBufferDesc outDesc{SECBUFFER_VERSION, 1, &outBuffer};
    // Whether this is a first leg follows from context_, not from `in`, so a test can send a token
    // of its choice to an existing context.
    const bool first = context_.dwUpper == 0;
    const SECURITY_STATUS s = t_->InitializeSecurityContextW(
        &credential_, first ? nullptr : &context_, const_cast<SEC_WCHAR*>(target.c_str()), kRequest, 0,
        SECURITY_NETWORK_DREP, in ? &inDesc : nullptr, 0, &context_, &outDesc, attributes, nullptr);
    // Cleared even when the leg fails, so the caller cannot mistake an older token for a new one.
    if (out) out->clear();
    if (outBuffer.pvBuffer) {
      if (out) out->assign(static_cast<const char*>(outBuffer.pvBuffer), outBuffer.cbBuffer);
      // Freed whatever the status, and the result is checked: the pointer must be one the package
      // knows.
      EXPECT_EQ(t_->FreeContextBuffer(outBuffer.pvBuffer), SEC_E_OK);
    }
    return s;
  }

  // Both legs against `acceptor`: true when the context is established.
  ::testing::AssertionResult Establish(const std::u16string& target, Acceptor& acceptor, ULONG* attributes,
                                       int32_t enctype = 0) {
    // Takes a fresh credential, so it must be used at most once in a test unless the handles are
    // freed and zeroed in between.
    if (Acquire() != SEC_E_OK) return ::testing::AssertionFailure() << "no credential";
    std::string first, reply;
    const SECURITY_STATUS s1 = Leg(target, nullptr, &first, attributes);
    if (s1 != SEC_I_CONTINUE_NEEDED)
      return ::testing::AssertionFailure() << "first leg " << std::hex << s1 << " " << plat::testing::SspiLastFailure();
    if (!acceptor.Accept(first, &reply, {}, enctype)) return ::testing::AssertionFailure() << acceptor.error();
    // The second leg only consumes the acceptor's reply, so its output is not asked for.
    const SECURITY_STATUS s2 = Leg(target, &reply, nullptr, attributes);
    if (s2 != SEC_E_OK)
      return ::testing::AssertionFailure() << "second leg " << std::hex << s2 << " " << plat::testing::SspiLastFailure();
    return ::testing::AssertionSuccess();
  }

  // DecryptMessage on a stream buffer holding `sealed` and an empty data buffer.
  SECURITY_STATUS Unseal(std::string sealed, std::string* plain) {
    // `sealed` is taken by value because DecryptMessage writes the plain text over it. The data
    // buffer ends up pointing into this copy, so the text is copied out before returning.
    SecBuffer b[2] = {{static_cast<ULONG>(sealed.size()), SECBUFFER_STREAM, sealed.data()}, {0, SECBUFFER_DATA, nullptr}};
    SecBufferDesc desc{SECBUFFER_VERSION, 2, b};
    // Starts at a value that success must replace, so a result that was never written does not
    // pass for 0.
    ULONG qop = 99;
    const SECURITY_STATUS s = t_->DecryptMessage(&context_, &desc, 0, &qop);
    if (s == SEC_E_OK) {
      EXPECT_EQ(qop, 0u) << "sealed, not only signed";
      plain->assign(static_cast<const char*>(b[1].pvBuffer), b[1].cbBuffer);
    }
    return s;
  }

  // Signs with a token buffer that claims `room` bytes and returns the signature at its real
  // length.
  SECURITY_STATUS Sign(const std::string& data, ULONG room, std::string* mic) {
    // The fill byte makes a write by a failed call visible. The 8 extra bytes keep the memory
    // non-empty even for a `room` of 0.
    std::vector<char> token(room + 8, '\x5A');
    std::string copy = data;
    SecBuffer b[2] = {{room, SECBUFFER_TOKEN, token.data()}, {static_cast<ULONG>(copy.size()), SECBUFFER_DATA, copy.data()}};
    SecBufferDesc desc{SECBUFFER_VERSION, 2, b};
    const SECURITY_STATUS s = t_->MakeSignature(&context_, 0, &desc, 0);
    if (s == SEC_E_OK) {
      mic->assign(token.data(), b[0].cbBuffer);
    } else {
      EXPECT_EQ(token[0], '\x5A') << "a failed signature leaves the buffer alone";
    }
    return s;
  }

  PSecurityFunctionTableW t_ = nullptr;
  CredHandle credential_{};
  CtxtHandle context_{};
};

const std::u16string kTarget = u"svc/host@VLDR.TEST";
constexpr int32_t kAes256Sha384 = 20;  // aes256-cts-hmac-sha384-192

// The whole path in one go: exchange, granted attributes, unsealing a message from the acceptor,
// and a signature that the acceptor checks.
TEST_F(SspiTest, MutualExchangeUnsealsAndSignsWhatTheAcceptorVerifies) {
  Acceptor acceptor;
  ULONG attributes = 0;
  ASSERT_TRUE(Establish(kTarget, acceptor, &attributes));
  EXPECT_EQ(acceptor.client(), "user@VLDR.TEST");
  EXPECT_EQ(acceptor.service(), "svc/host@VLDR.TEST");
  const ULONG wanted = ISC_RET_MUTUAL_AUTH | ISC_RET_REPLAY_DETECT | ISC_RET_SEQUENCE_DETECT | ISC_RET_CONFIDENTIALITY |
                       ISC_RET_INTEGRITY;
  EXPECT_EQ(attributes & wanted, wanted);
  SecPkgContext_Flags flags{};
  ASSERT_EQ(t_->QueryContextAttributesW(&context_, SECPKG_ATTR_FLAGS, &flags), SEC_E_OK);
  EXPECT_EQ(flags.Flags & wanted, wanted);
  // A continuation of an established context is out of order.
  std::string again;
  EXPECT_EQ(Leg(kTarget, &again, nullptr, &attributes), SEC_E_OUT_OF_SEQUENCE);

  const std::string challenge = "device challenge 0123456789";
  std::string sealed, plain, mic;
  ASSERT_TRUE(acceptor.Seal(challenge, &sealed));
  EXPECT_EQ(sealed.find(challenge), std::string::npos) << "the message travels sealed";
  ASSERT_EQ(Unseal(sealed, &plain), SEC_E_OK) << plat::testing::SspiLastFailure();
  EXPECT_EQ(plain, challenge);

  // 37 is more room than needed, so this also checks that the length is set back to the 28 bytes
  // written.
  ASSERT_EQ(Sign(plain, 37, &mic), SEC_E_OK);
  EXPECT_EQ(mic.size(), 28u) << "aes256-cts-hmac-sha1-96: 16-byte header and a 12-byte checksum";
  // The signature is padded with 9 zero bytes to the full 37, and the acceptor is expected to cope
  // with the padding.
  std::string field = mic + std::string(37 - mic.size(), '\0');
  std::string altered = field;
  // Index 20 lies in the checksum, which takes bytes 16 to 27 after the header; a change in the
  // padding would prove nothing.
  altered[20] ^= 1;
  EXPECT_FALSE(acceptor.VerifyMic(challenge, altered));
  EXPECT_TRUE(acceptor.VerifyMic(challenge, field)) << acceptor.error();
  EXPECT_FALSE(acceptor.VerifyMic(challenge + "x", field));
}

// The name goes to the library without a realm, and the acceptor sees which service the ticket was
// issued for.
TEST_F(SspiTest, TargetWithoutRealmGetsTheDefaultRealm) {
  Acceptor acceptor;
  ULONG attributes = 0;
  ASSERT_TRUE(Establish(u"svc/host", acceptor, &attributes));
  EXPECT_EQ(acceptor.service(), "svc/host@VLDR.TEST");
}

// The failure comes from the KDC, before there is a token. The handle must stay zero, as a caller
// would otherwise try to continue or delete a context that does not exist.
TEST_F(SspiTest, UnknownServiceFailsTheFirstLegAndKeepsNoContext) {
  ASSERT_EQ(Acquire(), SEC_E_OK);
  std::string token;
  ULONG attributes = 0;
  EXPECT_EQ(Leg(u"svc/nowhere@VLDR.TEST", nullptr, &token, &attributes), SEC_E_TARGET_UNKNOWN);
  EXPECT_TRUE(token.empty());
  EXPECT_EQ(context_.dwUpper, 0u);
  EXPECT_EQ(plat::testing::SspiLiveHandles().contexts, 0u);
}

// Each kind of damage needs an exchange of its own, since a failed second leg spoils the context.
TEST_F(SspiTest, BadReplyTokensFailTheSecondLeg) {
  for (const char* kind : {"empty", "altered", "truncated"}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(Acquire(), SEC_E_OK);
    Acceptor acceptor;
    std::string first, reply;
    ULONG attributes = 0;
    ASSERT_EQ(Leg(kTarget, nullptr, &first, &attributes), SEC_I_CONTINUE_NEEDED);
    ASSERT_TRUE(acceptor.Accept(first, &reply)) << acceptor.error();
    if (std::string(kind) == "empty") reply.clear();
    if (std::string(kind) == "altered") reply[reply.size() - 5] ^= 0x40;
    if (std::string(kind) == "truncated") reply.resize(reply.size() / 2);
    const SECURITY_STATUS s = Leg(kTarget, &reply, nullptr, &attributes);
    // Failures are negative and SEC_I_CONTINUE_NEEDED is positive, so this rejects both success
    // and a request for another leg. The exact code depends on the damage and is not fixed here.
    EXPECT_LT(s, 0) << std::hex << s;
    // A failed second leg keeps the context, unlike a failed first one, so deleting it must still
    // succeed.
    EXPECT_EQ(t_->DeleteSecurityContext(&context_), SEC_E_OK);
    EXPECT_EQ(t_->FreeCredentialsHandle(&credential_), SEC_E_OK);
    // Zeroed so that the next round starts with a first leg and TearDown does not free the handles
    // again.
    context_ = {};
    credential_ = {};
  }
}

TEST_F(SspiTest, AlteredSealedMessageIsRefused) {
  Acceptor acceptor;
  ULONG attributes = 0;
  ASSERT_TRUE(Establish(kTarget, acceptor, &attributes));
  std::string sealed, plain;
  ASSERT_TRUE(acceptor.Seal("challenge", &sealed));
  // Changes a single bit near the end, leaving length and header as they were, so only the
  // integrity check can notice.
  sealed[sealed.size() - 3] ^= 1;
  EXPECT_EQ(Unseal(sealed, &plain), SEC_E_MESSAGE_ALTERED);
  // An empty stream is reported as incomplete, not as altered.
  EXPECT_EQ(Unseal("", &plain), SEC_E_INCOMPLETE_MESSAGE);
}

// With this encryption type a signature takes 16 + 24 = 40 bytes. It does not fit in 37 and must
// fail without touching the buffer, while 64 is enough and comes back as 40.
TEST_F(SspiTest, SignatureLargerThanItsBufferIsNeverCut) {
  Acceptor acceptor;
  ULONG attributes = 0;
  ASSERT_TRUE(Establish(u"svc/big@VLDR.TEST", acceptor, &attributes, kAes256Sha384));
  std::string mic;
  EXPECT_EQ(Sign("challenge", 37, &mic), SEC_E_BUFFER_TOO_SMALL);
  ASSERT_EQ(Sign("challenge", 64, &mic), SEC_E_OK);
  EXPECT_EQ(mic.size(), 40u) << "aes256-cts-hmac-sha384-192: a 24-byte checksum";
  EXPECT_TRUE(acceptor.VerifyMic("challenge", mic)) << acceptor.error();
}

TEST_F(SspiTest, ScriptedLegsAndAttributes) {
  {
    Acceptor acceptor;
    ULONG attributes = 0;
    // Counted from here, so the first leg runs as usual and the second, which really completes, is
    // reported as wanting another.
    plat::testing::ScriptSspiResult("InitializeSecurityContextW", 2, SEC_I_CONTINUE_NEEDED);
    ASSERT_EQ(Acquire(), SEC_E_OK);
    std::string first, reply;
    ASSERT_EQ(Leg(kTarget, nullptr, &first, &attributes), SEC_I_CONTINUE_NEEDED);
    ASSERT_TRUE(acceptor.Accept(first, &reply));
    EXPECT_EQ(Leg(kTarget, &reply, nullptr, &attributes), SEC_I_CONTINUE_NEEDED);
    // Not established: no message calls.
    std::string mic;
    EXPECT_EQ(Sign("x", 37, &mic), SEC_E_CONTEXT_EXPIRED);
    // Only the context is replaced. The credential stays in credential_ and serves the second
    // block, which does not call Acquire.
    EXPECT_EQ(t_->DeleteSecurityContext(&context_), SEC_E_OK);
    context_ = {};
  }
  {
    Acceptor acceptor;
    ULONG attributes = 0;
    // The second leg still succeeds, but mutual authentication is missing from its attributes. The
    // stored flags must show the same.
    plat::testing::ScriptSspiWithoutFlags(2, ISC_RET_MUTUAL_AUTH);
    std::string first, reply;
    ASSERT_EQ(Leg(kTarget, nullptr, &first, &attributes), SEC_I_CONTINUE_NEEDED);
    ASSERT_TRUE(acceptor.Accept(first, &reply));
    ASSERT_EQ(Leg(kTarget, &reply, nullptr, &attributes), SEC_E_OK);
    EXPECT_EQ(attributes & ISC_RET_MUTUAL_AUTH, 0u);
    SecPkgContext_Flags flags{};
    ASSERT_EQ(t_->QueryContextAttributesW(&context_, SECPKG_ATTR_FLAGS, &flags), SEC_E_OK);
    EXPECT_EQ(flags.Flags & ISC_RET_MUTUAL_AUTH, 0u);
  }
}

TEST_F(SspiTest, HandlesAreCheckedByKind) {
  ASSERT_EQ(Acquire(), SEC_E_OK);
  // A live credential handle in a context's place: its number exists, but its second word is of
  // the wrong kind.
  CtxtHandle asContext = credential_;
  SecPkgContext_Flags flags{};
  EXPECT_EQ(t_->QueryContextAttributesW(&asContext, SECPKG_ATTR_FLAGS, &flags), SEC_E_INVALID_HANDLE);
  EXPECT_EQ(t_->DeleteSecurityContext(&asContext), SEC_E_INVALID_HANDLE);
  // The reverse case: the right kind with a number that was never given out.
  CredHandle madeUp{12345, credential_.dwUpper};
  EXPECT_EQ(t_->FreeCredentialsHandle(&madeUp), SEC_E_INVALID_HANDLE);
  int notOurs = 0;
  EXPECT_EQ(t_->FreeContextBuffer(&notOurs), SEC_E_INVALID_HANDLE);
  CredHandle other{};
  EXPECT_EQ(t_->AcquireCredentialsHandleW(nullptr, const_cast<SEC_WCHAR*>(u"NTLM"), SECPKG_CRED_OUTBOUND, nullptr,
                                          nullptr, nullptr, nullptr, &other, nullptr),
            SEC_E_SECPKG_NOT_FOUND);
  // The lower-case name passes the package check, which ignores case, so the refusal is due to the
  // inbound direction alone.
  EXPECT_EQ(t_->AcquireCredentialsHandleW(nullptr, const_cast<SEC_WCHAR*>(u"kerberos"), SECPKG_CRED_INBOUND, nullptr,
                                          nullptr, nullptr, nullptr, &other, nullptr),
            SEC_E_UNSUPPORTED_FUNCTION);
  // None of the refused calls created or released a credential; the one from Acquire is still
  // there.
  EXPECT_EQ(plat::testing::SspiLiveHandles().credentials, 1u);
}

TEST_F(SspiTest, NoTicketMeansNoCredential) {
  // Removes the ticket that SetUp obtained, so the library finds no credential for either call
  // below.
  TestRealm().Forget();
  EXPECT_EQ(Acquire(), SEC_E_NO_CREDENTIALS);
  EXPECT_EQ(credential_.dwUpper, 0u);
  ULONG size = 64;
  char16_t name[64];
  EXPECT_FALSE(plat::sspi::GetUserNameEx(NameDnsDomain, name, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NONE_MAPPED));
}

TEST_F(SspiTest, UserNameInDnsDomainForm) {
  const std::u16string expected = u"VLDR.TEST\\user";
  // The usual two calls: the first with no buffer learns the size, 15 characters with the
  // terminator, and the second fills it and returns 14.
  ULONG size = 0;
  EXPECT_FALSE(plat::sspi::GetUserNameEx(NameDnsDomain, nullptr, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(size, expected.size() + 1);
  std::vector<char16_t> name(size);
  ASSERT_TRUE(plat::sspi::GetUserNameEx(NameDnsDomain, name.data(), &size));
  EXPECT_EQ(std::u16string(name.data()), expected);
  EXPECT_EQ(size, expected.size());

  size = 64;
  char16_t other[64];
  EXPECT_FALSE(plat::sspi::GetUserNameEx(NameSamCompatible, other, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NONE_MAPPED));
  // Used up by the next call, so the one after it gives the real name again. The two failures
  // leave `size` at 64, which is why it need not be set again.
  plat::testing::ScriptSspiResult("GetUserNameExW", 1, ERROR_NONE_MAPPED);
  EXPECT_FALSE(plat::sspi::GetUserNameEx(NameDnsDomain, other, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NONE_MAPPED));
  EXPECT_TRUE(plat::sspi::GetUserNameEx(NameDnsDomain, other, &size));
}

}  // namespace
